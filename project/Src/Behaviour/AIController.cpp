/*
 * Runs a puppy's behaviour as a state machine and walks it between waypoints. setState only queues
 * a state. update swaps the queued state in, calling the old state's exit and the new one's enter,
 * then calls execute every tick. selectRandomWaypoint needs a map and a mover that
 * attachMoveController has built. It marks its target taken, frees the waypoint it leaves, and
 * starts the mover on a two-point path. isIdle reports when that path is finished.
 */
#include "Behaviour/AIController.h"

#include "Behaviour/AIState.h"
#include "Behaviour/PuppyActor.h"

#include <Tolvane/Foundation/Random.h>

namespace Tolvane {

AIController::AIController() : currentState(nullptr), pendingState(nullptr), currentWaypoint(-1)
{
    walkPoints.reserve(2);
}

AIController::~AIController() {}

void AIController::setState(AIState* state)
{
    // The switch waits for the next update, so a state may call this from its own execute or exit.
    pendingState = state;
}

namespace {

// The controller's own shared pointer; a controller nobody holds by one (outside the
// contract) gets a pointer that does not own it.
AIControllerPtr sharedSelf(AIController* c)
{
    AIControllerPtr self = boost::static_pointer_cast<AIController>(c->weak_from_this().lock());
    if (!self) {
        self.reset(c, [](AIController*) {});
    }
    return self;
}

} // namespace

bool AIController::update(uint32_t now)
{
    if (pendingState != nullptr) {
        if (currentState != nullptr) {
            currentState->exit(sharedSelf(this));
        }
        // Read again: an exit that called setState has replaced it.
        currentState = pendingState;
        pendingState = nullptr;
        // A queued null ends the current state, and nothing executes on this tick.
        if (currentState == nullptr) {
            return true;
        }
        currentState->enter(sharedSelf(this));
    }
    if (currentState != nullptr) {
        currentState->execute(sharedSelf(this), now);
    }
    return true;
}

void AIController::setWaypointMap(WaypointMapPtr m)
{
    map = m;
}

void AIController::attachMoveController()
{
    PuppyActor* puppy = typeCast<PuppyActor>(object);
    if (puppy == nullptr) {
        return;
    }
    // The mover is built once and kept through detach, so later attaches reuse the same one.
    if (!mover) {
        mover.reset(new MoveController(puppy->bezierPath, puppy->puppyGod));
    }
    puppy->addController(mover);
    mover->setSpeed(tFixed(WALK_SPEED));
}

void AIController::detachMoveController()
{
    if (object == nullptr || !mover) {
        return;
    }
    mover->stop();
    object->removeController(mover);
}

// Walks at random from start's neighbours, passing over taken waypoints, until it reaches a free
// one. The walk is capped at ten steps per waypoint, so 8 waypoints allow 80 steps. Past the cap
// or at a dead end, it returns start's first free direct neighbour, or -1 if there is none.
int32_t AIController::walkFrom(int32_t start)
{
    std::vector<WaypointMap::Waypoint>& w = map->waypoints;
    const std::size_t limit = 10 * w.size();
    const std::vector<int32_t>& first = w[static_cast<std::size_t>(start)].links;
    int32_t at = first[static_cast<std::size_t>(Random::next() % static_cast<int>(first.size()))];
    for (std::size_t steps = 0; w[static_cast<std::size_t>(at)].taken; ++steps) {
        const std::vector<int32_t>& links = w[static_cast<std::size_t>(at)].links;
        if (links.empty() || steps >= limit) {
            // A dead end or a walk that goes on too long: the first free neighbour.
            for (int32_t next : first) {
                if (!w[static_cast<std::size_t>(next)].taken) {
                    return next;
                }
            }
            return -1;
        }
        at = links[static_cast<std::size_t>(Random::next() % static_cast<int>(links.size()))];
    }
    return at;
}

bool AIController::selectRandomWaypoint()
{
    if (!map || !mover) {
        return false;
    }
    std::vector<WaypointMap::Waypoint>& w = map->waypoints;
    const int n = static_cast<int>(w.size());
    if (n == 0) {
        return false;
    }
    if (currentWaypoint >= n) {
        currentWaypoint = -1; // the map was replaced by a smaller one
    }
    int32_t chosen = -1;
    if (currentWaypoint == -1) {
        // Checked first so that the retry loop below is sure to end.
        bool anyFree = false;
        for (const WaypointMap::Waypoint& p : w) {
            anyFree = anyFree || !p.taken;
        }
        if (!anyFree) {
            return false;
        }
        do {
            chosen = Random::next() % n;
        } while (w[static_cast<std::size_t>(chosen)].taken);
    } else {
        WaypointMap::Waypoint& start = w[static_cast<std::size_t>(currentWaypoint)];
        // Freed so the walk may pass through it. Each failure path below marks it taken again, so
        // the puppy keeps its claim.
        start.taken = false;
        bool freeLink = false;
        for (int32_t next : start.links) {
            freeLink = freeLink || !w[static_cast<std::size_t>(next)].taken;
        }
        if (!freeLink) {
            start.taken = true;
            return false;
        }
        chosen = walkFrom(currentWaypoint);
        if (chosen < 0) {
            start.taken = true;
            return false;
        }
    }
    // Claimed before the move starts, so other controllers sharing this map skip it.
    WaypointMap::Waypoint& target = w[static_cast<std::size_t>(chosen)];
    target.taken = true;
    currentWaypoint = chosen;
    const Vector3<tFixed> p = target.position;
    walkPoints.clear();
    // The path ends with a stop offset by APPROACH_RAW in y and then the waypoint itself, so the
    // last stretch runs along y.
    walkPoints.push_back(Vector3<tFixed>(p.x, p.y + tFixed::fromRaw(APPROACH_RAW), p.z));
    walkPoints.push_back(p);
    mover->setPath(walkPoints, false, true);
    mover->play();
    return true;
}

bool AIController::isIdle() const
{
    // Without a mover, the controller counts as idle.
    return !mover || !mover->active;
}

Vector3<tFixed> AIController::getCurrentWaypoint() const
{
    // With no map, no waypoint or an out-of-range index, the result is the origin.
    if (!map || currentWaypoint < 0 || currentWaypoint >= map->getNumWaypoints()) {
        return Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0));
    }
    return map->waypoints[static_cast<std::size_t>(currentWaypoint)].position;
}

} // namespace Tolvane
