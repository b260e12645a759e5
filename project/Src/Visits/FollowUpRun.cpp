/*
 * Both puppies loop "run" and are sent toward (150, 0, 0) at speed 75 by movers from newMover.
 * Only the player's mover has an arrival radius of 10 and an arrival callback, which raises step
 * from 1 to 2 for finished(2).
 */
#include "Visits/FollowUpRun.h"

namespace Tolvane {

FollowUpRun::~FollowUpRun() {}

void FollowUpRun::init(const Zuq::Value&)
{
    friendPuppy->addAnimation("run");
    playerPuppy->addAnimation("run");
}

bool FollowUpRun::update(unsigned)
{
    if (step == 0) {
        const Vector3<tFixed> target(tFixed(150), tFixed(0), tFixed(0));
        push(playerPuppy, "run", 0);
        push(friendPuppy, "run", 0);
        MoveControllerPtr mover = newMover(playerPuppy, target, false);
        // If newMover returns an empty pointer, no arrival callback is set, and this class never
        // raises step past 1.
        if (mover) {
            mover->setArrivalRadius(tFixed(10));
            mover->setSpeed(tFixed(75));
            onArrival(mover, &FollowUpRun::playerMoveCallback);
            mover->play();
        }
        // The friend's mover is created with true as its last argument and the player's with
        // false, and the friend's has no arrival callback.
        MoveControllerPtr other = newMover(friendPuppy, target, true);
        if (other) {
            other->setSpeed(tFixed(75));
            other->play();
        }
        step = 1;
        return false;
    }
    return finished(2);
}

void FollowUpRun::playerMoveCallback(const ObjectPtr)
{
    ++step;
}

} // namespace Tolvane
