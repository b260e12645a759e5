#ifndef SNORVEL_WAYPOINTMAP_H
#define SNORVEL_WAYPOINTMAP_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Tolvane {

// Ground positions with one-way links, shared by the AI controllers that roam on
// them.  A waypoint some controller has picked as its destination is taken.
class WaypointMap : public Object {
    TOLVANE_RTTI(WaypointMap, Object)
public:
    struct Waypoint {
        Vector3<tFixed> position;
        std::vector<int32_t> links; // in the order added; a two-way link is two entries
        bool taken;
    };

    WaypointMap();
    ~WaypointMap() override;

    // Appends a free waypoint without links; returns its index.
    int32_t addWaypoint(Vector3<tFixed> position);
    // Appends b to a's links and, when bothWays, a to b's.  Refused (nothing added)
    // when either index is outside the map.
    void addWaypointConnection(int a, int b, bool bothWays);
    // The index must be valid.
    Waypoint& getWaypoint(int index);
    int getNumWaypoints() const { return static_cast<int>(waypoints.size()); }

    std::vector<Waypoint> waypoints;
};

typedef boost::shared_ptr<WaypointMap> WaypointMapPtr;

} // namespace Tolvane

#endif
