/*
 * Both puppies laugh once, with clips picked by drawLaughs. Each pop on the player's puppy raises
 * step through puppyCallback, and every call after the first hands step to finished(2).
 */
#include "Visits/FollowUpLaugh.h"

namespace Tolvane {

FollowUpLaugh::~FollowUpLaugh() {}

void FollowUpLaugh::init(const Zuq::Value&)
{
    for (const PuppyPtr& puppy : {friendPuppy, playerPuppy}) {
        puppy->addAnimation("giggle");
        puppy->addAnimation("laugh1");
        puppy->addAnimation("laugh2");
    }
}

bool FollowUpLaugh::update(unsigned)
{
    if (step == 0) {
        std::string friendLaugh, playerLaugh;
        drawLaughs(friendLaugh, playerLaugh);
        subscribe(playerPuppy, &FollowUpLaugh::puppyCallback);
        push(playerPuppy, playerLaugh, 1);
        push(friendPuppy, friendLaugh, 1);
        step = 1;
        return false;
    }
    return finished(2);
}

void FollowUpLaugh::puppyCallback(const AnimationArgs& args)
{
    // Only pops count, so other animation events on the player's puppy leave step unchanged.
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
