/*
 * Keeps waypoints in a vector, and each waypoint's index is its identity. addWaypoint appends and
 * returns the new index, connections push indices into links after a range check, and getWaypoint
 * indexes without any check.
 */
#include "Behaviour/WaypointMap.h"

namespace Tolvane {

WaypointMap::WaypointMap() {}

WaypointMap::~WaypointMap() {}

int32_t WaypointMap::addWaypoint(Vector3<tFixed> position)
{
    Waypoint w;
    w.position = position;
    w.taken = false;
    waypoints.push_back(w);
    // The size after the push, minus one, so the first waypoint is 0.
    return static_cast<int32_t>(waypoints.size() - 1);
}

void WaypointMap::addWaypointConnection(int a, int b, bool bothWays)
{
    const int n = getNumWaypoints();
    if (a < 0 || a >= n || b < 0 || b >= n) {
        return;
    }
    waypoints[static_cast<std::size_t>(a)].links.push_back(b);
    if (bothWays) {
        waypoints[static_cast<std::size_t>(b)].links.push_back(a);
    }
}

WaypointMap::Waypoint& WaypointMap::getWaypoint(int index)
{
    return waypoints[static_cast<std::size_t>(index)];
}

} // namespace Tolvane
