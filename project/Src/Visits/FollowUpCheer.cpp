/*
 * Plays the player's sit-up bark as a stack of three clips on step 0. Then it waits, through one
 * animation subscription, for "from_situp" to pop, and returns finished(2) on every later update.
 */
#include "Visits/FollowUpCheer.h"

namespace Tolvane {

FollowUpCheer::~FollowUpCheer() {}

void FollowUpCheer::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("to_situp");
    playerPuppy->addAnimation("situp_bark");
    playerPuppy->addAnimation("from_situp");
}

bool FollowUpCheer::update(unsigned)
{
    // Runs once. The clips are pushed last-first, so "to_situp" is on top and plays first, as in
    // the dig scenes.
    if (step == 0) {
        push(playerPuppy, "from_situp", 1, tFixed(0));
        push(playerPuppy, "situp_bark", 1, tFixed(0));
        push(playerPuppy, "to_situp", 1);
        subscribe(playerPuppy, &FollowUpCheer::playerAnimationCallback);
        step = 1;
        return false;
    }
    return finished(2);
}

void FollowUpCheer::playerAnimationCallback(const AnimationArgs& args)
{
    if (popped(args, "from_situp")) {
        ++step;
    }
}

} // namespace Tolvane
