/*
 * The friend performs a trick picked by drawTrick, and its pop raises step from 1 to 2. The
 * player's puppy then gets the three sit-up animations. Only the pop of "from_situp" raises step
 * from 3 to 4 for finished(4).
 */
#include "Visits/FollowUpTrick.h"

namespace Tolvane {

FollowUpTrick::~FollowUpTrick() {}

void FollowUpTrick::init(const Zuq::Value&)
{
    trick = drawTrick();
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(trick));
    playerPuppy->addAnimation("to_situp");
    playerPuppy->addAnimation("situp_bark");
    playerPuppy->addAnimation("from_situp");
}

bool FollowUpTrick::update(unsigned)
{
    switch (step) {
    case 0:
        subscribe(friendPuppy, &FollowUpTrick::puppyCallback);
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(trick));
        step = 1;
        return false;
    case 2:
        // The three animations are pushed in the reverse order of to_situp, situp_bark and
        // from_situp.
        push(playerPuppy, "from_situp", 1);
        push(playerPuppy, "situp_bark", 1);
        push(playerPuppy, "to_situp", 1);
        subscribe(playerPuppy, &FollowUpTrick::playerCallback);
        step = 3;
        return false;
    default:
        return finished(4);
    }
}

void FollowUpTrick::puppyCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

void FollowUpTrick::playerCallback(const AnimationArgs& args)
{
    // Pops of to_situp and situp_bark are ignored, so the step waits for the last sit-up
    // animation.
    if (popped(args, "from_situp")) {
        ++step;
    }
}

} // namespace Tolvane
