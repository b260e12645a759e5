#ifndef SNORVEL_MOVECONTROLLER_H
#define SNORVEL_MOVECONTROLLER_H

#include "Behaviour/BezierPath.h"

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Spatial.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Tolvane {

class PuppyBezierPathController;
class PuppyGod;

// Walks its node over the ground (x-y, z up) to one point or through a list,
// turning at a limited rate (straight mode) or along Bézier legs built by a
// follower (Bézier mode), optionally turning to a look-at point at the end, then
// pauses and raises arrivalEvent.  Headings are degrees from +x toward +y.
class MoveController : public Controller {
    TOLVANE_RTTI(MoveController, Controller)
public:
    // Straight mode.
    MoveController();
    // Bézier mode: a follower on the path, colliding through god (may be null).
    MoveController(BezierPathPtr path, PuppyGod* god);
    ~MoveController() override;

    bool update(uint32_t now) override;

    void setSpeed(tFixed speed);
    void setTurnRate(tFixed rate) { turnRate = rate; }
    void setArrivalRadius(tFixed radius) { arrivalRadius = radius; }
    // Sets the heading and turns the node to it at once.
    void setAngle(tFixed angle);
    void setLookAt(Vector3<tFixed> point);
    // Arm a walk; neither starts the controller (callers restart() or play()).
    void setDestination(Vector3<tFixed> point, bool takeHeading);
    // An empty list changes nothing.
    void setPath(std::vector<Vector3<tFixed>> points, bool takeHeading, bool run);

    float getNextAngle(Vector3<tFixed> target, Vector3<tFixed> position, float heading, tFixed dt) const;
    Vector3<tFixed> getNextPos(float heading) const;

    // Straight-mode walk from the node's position with a fixed step (ms); the node
    // does not move.  Stops after MAX_SIMULATION_STEPS steps with what it has.
    std::vector<Vector3<tFixed>> simulatePath(std::vector<Vector3<tFixed>> points, tFixed step, uint32_t& reachedIndex,
                                              bool takeHeading);

    // Rotation about +z by the given angle in degrees: (cos(a/2), 0, 0, sin(a/2)),
    // the half angle through single-precision radians.
    static Quaternion<tFixed> rotationForAngle(tFixed degrees);
    // The node's local rotation for a heading (heading + 90 about +z).
    static Quaternion<tFixed> rotationForHeading(tFixed heading);
    // A heading read back from a node's local rotation.
    static tFixed headingFromRotation(const Quaternion<tFixed>& rotation);

    bool updateNormalPathing(uint32_t now);
    bool updateBezierPathing(uint32_t now);

    static const int32_t MAX_SIMULATION_STEPS = 100000;

    Event<void, const ObjectPtr> arrivalEvent;
    boost::shared_ptr<PuppyBezierPathController> follower;
    Vector3<tFixed> currentTarget;
    Vector3<tFixed> lookAtPoint;
    tFixed turnRate;
    tFixed heading;
    tFixed arrivalRadius;
    tFixed speed;
    bool lookAtPending;
    bool done;
    std::vector<Vector3<tFixed>> points;
    int32_t pointIndex;

protected:
    // The node through its own shared pointer; empty when there is none or it is
    // not a spatial.
    SpatialPtr getNode() const;
    // The look-at turn of a finished walk, or the finish itself.
    void stepFinished(const SpatialPtr& node, tFixed dt);
    void finish(const SpatialPtr& node);
    void startWalk(bool takeHeading);

private:
    void init();
};

typedef boost::shared_ptr<MoveController> MoveControllerPtr;

} // namespace Tolvane

#endif
