/*
 * Has both puppies sniff and then walk to (200, 20, 0), but tracks only the player. The player's
 * sniff pop moves step 1 to 2 and its mover's arrival moves 3 to 4; the friend's sniff and walk
 * run on their own. update returns finished(4) from every step other than 0 and 2.
 */
#include "Visits/FollowUpFindSmell.h"

namespace Tolvane {

FollowUpFindSmell::~FollowUpFindSmell()
{
    playerMover.reset();
    friendMover.reset();
}

void FollowUpFindSmell::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("sniff");
    playerPuppy->addAnimation("walk");
    friendPuppy->addAnimation("sniff");
    friendPuppy->addAnimation("walk");
}

bool FollowUpFindSmell::update(unsigned)
{
    switch (step) {
    case 0:
        // Only the player is subscribed, so the friend's sniff pop never advances the step.
        subscribe(playerPuppy, &FollowUpFindSmell::puppyAnimationCallback);
        push(playerPuppy, "sniff", 1);
        push(friendPuppy, "sniff", 1);
        step = 1;
        return false;
    case 2: {
        const Vector3<tFixed> target(tFixed(200), tFixed(20), tFixed(0));
        push(playerPuppy, "walk", 0);
        push(friendPuppy, "walk", 0);
        // Both movers head for the same point, but only the player's arrival is registered, so the
        // scene can end while the friend is still walking.
        playerMover = newMover(playerPuppy, target, false);
        onArrival(playerMover, &FollowUpFindSmell::puppyMoveCallback);
        if (playerMover) {
            playerMover->play();
        }
        friendMover = newMover(friendPuppy, target, false);
        if (friendMover) {
            friendMover->play();
        }
        step = 3;
        return false;
    }
    default:
        return finished(4);
    }
}

void FollowUpFindSmell::puppyAnimationCallback(const AnimationArgs& args)
{
    if (popped(args, "sniff")) {
        ++step;
    }
}

void FollowUpFindSmell::puppyMoveCallback(const ObjectPtr)
{
    ++step;
}

} // namespace Tolvane
