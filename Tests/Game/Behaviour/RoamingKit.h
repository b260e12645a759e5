#ifndef SNORVEL_TESTS_ROAMINGKIT_H
#define SNORVEL_TESTS_ROAMINGKIT_H

// A park puppy for the waypoint and roaming-state tests: a fake puppy that also
// notes every push whose blend or speed is not the roaming states' 0.2 s and 1.0,
// with its AI controller on a shared waypoint map.

#include "Behaviour/AIController.h"
#include "Behaviour/PuppyIdleAIState.h"
#include "Behaviour/WaypointMap.h"

#include "FakePuppy.h"

namespace Tolvane {

class RoamingPuppy : public FakePuppy {
public:
    void pushAnimation(const std::string& name, int loops, tFixed blend, float speed) override
    {
        if (blend.raw() != PuppyIdleAIState::BLEND_RAW || speed != 1.0f) {
            ++oddPushes;
        }
        FakePuppy::pushAnimation(name, loops, blend, speed);
    }
    int oddPushes = 0;
};

struct Roamer {
    explicit Roamer(WaypointMapPtr map, tFixed x = tFixed(0), tFixed y = tFixed(0))
        : puppy(new RoamingPuppy()), ai(new AIController())
    {
        puppy->addController(ai);
        ai->setWaypointMap(map);
        puppy->place(x, y, tFixed(90));
    }

    // One frame of the puppy's controllers.
    void frame(uint32_t now)
    {
        puppy->updateControllers(now);
        puppy->refreshWorld();
    }

    boost::shared_ptr<RoamingPuppy> puppy;
    AIControllerPtr ai;
};

// Nine waypoints 100 apart, linked to their grid neighbours both ways.
inline WaypointMapPtr gridMap()
{
    WaypointMapPtr map(new WaypointMap());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            map->addWaypoint(Vector3<tFixed>(tFixed(100 * column), tFixed(100 * row), tFixed(0)));
        }
    }
    for (int i = 0; i < 9; ++i) {
        if (i % 3 < 2) {
            map->addWaypointConnection(i, i + 1, true);
        }
        if (i < 6) {
            map->addWaypointConnection(i, i + 3, true);
        }
    }
    return map;
}

} // namespace Tolvane

#endif
