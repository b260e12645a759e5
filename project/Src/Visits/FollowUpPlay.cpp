/*
 * The player's puppy barks while the friend play-bows. Each pop on the player's puppy raises step
 * through puppyCallback, and every call after step 0 hands step to finished(2).
 */
#include "Visits/FollowUpPlay.h"

namespace Tolvane {

FollowUpPlay::~FollowUpPlay() {}

void FollowUpPlay::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("bark");
    friendPuppy->addAnimation("playbow");
}

bool FollowUpPlay::update(unsigned)
{
    if (step == 0) {
        subscribe(playerPuppy, &FollowUpPlay::puppyCallback);
        push(playerPuppy, "bark", 4);
        push(friendPuppy, "playbow", 1);
        step = 1;
        return false;
    }
    return finished(2);
}

void FollowUpPlay::puppyCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
