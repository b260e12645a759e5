#ifndef SNORVEL_PUPPYACTOR_H
#define SNORVEL_PUPPYACTOR_H

#include "Behaviour/BezierPath.h"

#include <Tolvane/Scene/Node.h>

namespace Tolvane {

class PuppyGod;
class SceneManager;

// What the puppy behaviour needs of a puppy.  The puppy node derives from it, so
// behaviour code and its tests work on any puppy-like node.
class PuppyActor : public Node {
    TOLVANE_RTTI(PuppyActor, Node)
public:
    PuppyActor();
    ~PuppyActor() override;

    // 0 small, 1 medium, 2 large.
    virtual int getSize() const = 0;
    // The hook that would load the collision marker; it loads none.
    virtual void loadCollisionMarker(SceneManager& scenes);

    // The path the movement follows; made by the puppy.
    BezierPathPtr bezierPath;
    // Marker showing the collision circle; empty unless a loader fills it.
    SpatialPtr collisionMarker;
    // The manager the puppy is registered with (not owned); null when none.
    PuppyGod* puppyGod;
};

typedef boost::shared_ptr<PuppyActor> PuppyActorPtr;

} // namespace Tolvane

#endif
