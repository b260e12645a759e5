#ifndef SNORVEL_AICONTROLLER_H
#define SNORVEL_AICONTROLLER_H

#include "Behaviour/MoveController.h"
#include "Behaviour/WaypointMap.h"

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Tolvane {

class AIState;

// Runs one AIState at a time for the puppy it is attached to and offers the states
// their services: a Bézier-mode mover on the puppy's own path, and walks to random
// free waypoints of a shared map.
class AIController : public Controller {
    TOLVANE_RTTI(AIController, Controller)
public:
    AIController();
    ~AIController() override;

    // Recorded only; the switch happens in the next update.  A later call before
    // that update replaces it.  Null records nothing that update acts on.
    void setState(AIState* state);
    // The pending switch (exit, enter) and the current state's step; always true.
    // Independent of play and pause.
    bool update(uint32_t now) override;

    void setWaypointMap(WaypointMapPtr map);
    // Makes the mover once (Bézier mode, the puppy's path and manager), attaches it
    // to the puppy and sets its speed to 100.  Only on a puppy.
    void attachMoveController();
    // Stops the mover and takes it off the object; it is kept for the next attach.
    void detachMoveController();
    // Picks the next waypoint and starts the walk there; false when no walk starts.
    bool selectRandomWaypoint();
    // The mover is paused or stopped (also true when there is no mover).
    bool isIdle() const;
    // The current waypoint's position; (0, 0, 0) without a map or a waypoint.
    Vector3<tFixed> getCurrentWaypoint() const;

    static const int32_t WALK_SPEED = 100;
    static const int32_t APPROACH_RAW = 20 << 16; // the walk comes in from +y

    AIState* currentState; // not owned
    AIState* pendingState; // not owned
    MoveControllerPtr mover;
    WaypointMapPtr map;
    int32_t currentWaypoint;

private:
    // The waypoint a random walk from the start reaches, or -1.
    int32_t walkFrom(int32_t start);
    // Reused for the two points of each walk.
    std::vector<Vector3<tFixed>> walkPoints;
};

typedef boost::shared_ptr<AIController> AIControllerPtr;

} // namespace Tolvane

#endif
