/*
 * Walks the player to a point 35 units from the friend on the player's own side, then plays
 * "nuzzle_loop" with a count of 2. moveArrivalCallback pops the walk and moves step 1 to 2. The
 * nuzzle's pop moves 3 to 4, and update returns finished(4) from every step other than 0 and 2.
 */
#include "Visits/FollowUpComfort.h"

namespace Tolvane {

FollowUpComfort::~FollowUpComfort() {}

void FollowUpComfort::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("walk");
    playerPuppy->addAnimation("nuzzle_loop");
}

Vector3<tFixed> FollowUpComfort::comfortPoint(Vector3<tFixed> player, Vector3<tFixed> friendPlace)
{
    // Example: player at (100,0,0) and friend at (40,0,0) give unit (1,0,0); times 35, added to
    // the friend, that makes (75,0,0).
    const Vector3<tFixed> d = scaled(unit(player - friendPlace), tFixed(35));
    return friendPlace + d;
}

bool FollowUpComfort::update(unsigned)
{
    switch (step) {
    case 0: {
        const Vector3<tFixed> target =
            comfortPoint(playerPuppy->worldTransform.translation, friendPuppy->worldTransform.translation);
        MoveControllerPtr mover = newMover(playerPuppy, target, false);
        onArrival(mover, &FollowUpComfort::moveArrivalCallback);
        mover->play();
        push(playerPuppy, "walk", 0);
        step = 1;
        return false;
    }
    case 2:
        // Subscribed before the nuzzle is pushed, so that clip's pop reaches puppyAniCallback.
        subscribe(playerPuppy, &FollowUpComfort::puppyAniCallback);
        push(playerPuppy, "nuzzle_loop", 2);
        step = 3;
        return false;
    default:
        return finished(4);
    }
}

void FollowUpComfort::moveArrivalCallback(const ObjectPtr)
{
    // The walk is popped on arrival, so step 2 starts the nuzzle from a stack without the walk.
    pop(playerPuppy);
    ++step;
}

void FollowUpComfort::puppyAniCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
