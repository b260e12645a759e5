/*
 * Both puppies loop "walk" and are sent toward (150, 0, 0) by movers from newMover, with the
 * mover's own speed. The player's mover alone has an arrival radius of 10 and an arrival callback,
 * which raises step to 2 for finished(2).
 */
#include "Visits/FollowUpWalk.h"

namespace Tolvane {

FollowUpWalk::~FollowUpWalk() {}

void FollowUpWalk::init(const Zuq::Value&)
{
    friendPuppy->addAnimation("walk");
    playerPuppy->addAnimation("walk");
}

bool FollowUpWalk::update(unsigned)
{
    if (step == 0) {
        const Vector3<tFixed> target(tFixed(150), tFixed(0), tFixed(0));
        push(playerPuppy, "walk", 0);
        push(friendPuppy, "walk", 0);
        MoveControllerPtr mover = newMover(playerPuppy, target, false);
        // An empty mover leaves no arrival callback, and step then stays at 1 as far as this class
        // goes.
        if (mover) {
            mover->setArrivalRadius(tFixed(10));
            onArrival(mover, &FollowUpWalk::playerMoveCallback);
            mover->play();
        }
        MoveControllerPtr other = newMover(friendPuppy, target, true);
        if (other) {
            other->play();
        }
        step = 1;
        return false;
    }
    return finished(2);
}

void FollowUpWalk::playerMoveCallback(const ObjectPtr)
{
    ++step;
}

} // namespace Tolvane
