#ifndef SNORVEL_PUPPYBEZIERPATHCONTROLLER_H
#define SNORVEL_PUPPYBEZIERPATHCONTROLLER_H

#include "Behaviour/BezierPath.h"

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Spatial.h>

#include <tFixed.h>

namespace Tolvane {

class PuppyGod;

// Moves one node along a Bézier leg toward a target: each leg leaves in the
// direction the node faces.  Never attached to an object; its mover drives it
// through update(now, elapsed).
class PuppyBezierPathController : public Controller {
    TOLVANE_RTTI(PuppyBezierPathController, Controller)
public:
    PuppyBezierPathController(BezierPathPtr path, PuppyGod* god);
    ~PuppyBezierPathController() override;

    // Rebuilds the path as one curve from the node to the target.
    void newPath(Spatial* node, const Vector2<tFixed>& target);
    void newPath(Spatial* node, const Vector3<tFixed>& target);
    // Advances the node; false only without a node.
    bool update(const unsigned int& now, const unsigned int& elapsed);
    using Controller::update;
    void aimAtNextCheckPoint();

    void moveBackAlongPath();
    void snapPathToCircle(const Vector2<tFixed>& centre, const tFixed& radius);
    void snapPathToCircle(const Vector3<tFixed>& centre, const tFixed& radius);
    void adjustPathAroundCircle(const Vector2<tFixed>& centre, const tFixed& radius);
    void adjustPathAroundCircle(const Vector3<tFixed>& centre, const tFixed& radius);

    static const int32_t COLLIDED_SPEED_RAW = 0x6666; // 0.4
    static const int32_t MIN_LENGTH_PRODUCT_RAW = 656;

    Event<void, const ObjectPtr> pathDoneEvent;
    Spatial* node; // not owned
    PuppyGod* god; // not owned
    BezierPathPtr path;
    tFixed speed;
    Vector2<tFixed> currentPosition;
    Vector2<tFixed> checkPoint;
    Vector2<tFixed> direction;
    tFixed distance;
    tFixed lastStep;
    bool collided;

private:
    void placeNode(const Vector2<tFixed>& p, tFixed z);
};

typedef boost::shared_ptr<PuppyBezierPathController> PuppyBezierPathControllerPtr;

} // namespace Tolvane

#endif
