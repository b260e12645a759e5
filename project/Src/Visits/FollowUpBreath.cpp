/*
 * Plays a shared deep breath. The first update starts "deepbreath" on both puppies and listens to
 * the player's puppy, and each popped animation advances step. Later updates return finished(2).
 */
#include "Visits/FollowUpBreath.h"

namespace Tolvane {

FollowUpBreath::~FollowUpBreath() {}

void FollowUpBreath::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("deepbreath");
    friendPuppy->addAnimation("deepbreath");
}

bool FollowUpBreath::update(unsigned)
{
    if (step == 0) {
        subscribe(playerPuppy, &FollowUpBreath::puppyCallback);
        push(playerPuppy, "deepbreath", 1);
        push(friendPuppy, "deepbreath", 1);
        step = 1;
        return false;
    }
    return finished(2);
}

void FollowUpBreath::puppyCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
