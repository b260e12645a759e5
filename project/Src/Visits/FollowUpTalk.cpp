/*
 * The puppies bark in turns. Step 0 subscribes both puppies and starts the player's bark. Each pop
 * on either side adds one to barkCount, and update moves to step 2 once that count passes 2.
 */
#include "Visits/FollowUpTalk.h"

#include <Tolvane/Framework/AudioPlayer.h>

namespace Tolvane {

FollowUpTalk::~FollowUpTalk() {}

void FollowUpTalk::init(const Zuq::Value&)
{
    barkCount = 0;
    friendPuppy->addAnimation("bark");
    playerPuppy->addAnimation("bark");
}

bool FollowUpTalk::update(unsigned)
{
    switch (step) {
    case 0:
        subscribe(playerPuppy, &FollowUpTalk::playerCallback);
        subscribe(friendPuppy, &FollowUpTalk::npcCallback);
        push(playerPuppy, "bark", 4);
        step = 1;
        return false;
    case 1:
        // Trace: the player pops and the count goes to 1 as the friend starts; the friend pops,
        // the count goes to 2 and the player barks again; the player pops a second time and the
        // count reaches 3, which ends the scene here.
        if (barkCount > 2) {
            step = 2;
        }
        return false;
    default:
        return finished(2);
    }
}

void FollowUpTalk::playerCallback(const AnimationArgs& args)
{
    if (!popped(args)) {
        return;
    }
    // Only the player's first pop hands over to the friend and plays the friend's bark sound, so
    // the player's second pop only counts.
    if (barkCount == 0) {
        if (audioPlayer != nullptr) {
            audioPlayer->playWav(friendPuppy->getAnimationAudioFile(static_cast<PuppyAnimSeqType>(20)), false);
        }
        push(friendPuppy, "bark", 4);
    }
    ++barkCount;
}

void FollowUpTalk::npcCallback(const AnimationArgs& args)
{
    if (!popped(args)) {
        return;
    }
    push(playerPuppy, "bark", 4);
    ++barkCount;
}

} // namespace Tolvane
