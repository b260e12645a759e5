/*
 * A trick picked by drawTrick in init is played as an animation sequence, first by the player's
 * puppy and then by the friend. After that the player dances and the friend play-bows. Even steps
 * start something; a pop seen by puppyCallback raises each odd waiting step to the next even step.
 */
#include "Visits/FollowUpTeachTrick.h"

namespace Tolvane {

FollowUpTeachTrick::~FollowUpTeachTrick() {}

void FollowUpTeachTrick::init(const Zuq::Value&)
{
    trick = drawTrick();
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(trick));
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(trick));
    playerPuppy->addAnimation("dance");
    friendPuppy->addAnimation("playbow");
}

bool FollowUpTeachTrick::update(unsigned)
{
    switch (step) {
    case 0:
        subscribe(playerPuppy, &FollowUpTeachTrick::puppyCallback);
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(trick));
        step = 1;
        return false;
    case 2:
        // From here the friend's pop raises step from 3 to 4.
        subscribe(friendPuppy, &FollowUpTeachTrick::puppyCallback);
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(trick));
        step = 3;
        return false;
    case 4:
        friendPuppy->setEyeMood(static_cast<PuppyEyeEmotions::Type>(0));
        push(playerPuppy, "dance", 2);
        push(friendPuppy, "playbow", 1);
        step = 5;
        return false;
    default:
        // Odd waiting steps 1, 3 and 5 also come through here, as well as step 6 and above.
        return finished(6);
    }
}

void FollowUpTeachTrick::puppyCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
