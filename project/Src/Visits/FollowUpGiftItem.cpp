/*
 * Swaps the prop "box" for the hidden prop "toy" in a single update. The same update starts both
 * drawn reaction sequences, a sparkle and a two-clip speech list. step then waits at 1 until the
 * audio callback reports kind 2, which brings it to 2 for finished(2). The reactions are not
 * waited for.
 */
#include "Visits/FollowUpGiftItem.h"

namespace Tolvane {

FollowUpGiftItem::~FollowUpGiftItem()
{
    sparklesController.reset();
    sparkles.reset();
}

void FollowUpGiftItem::init(const Zuq::Value&)
{
    drawReactions(friendReaction, playerReaction);
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(friendReaction));
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(playerReaction));
    setCull(getItem("toy"), CullingMode::ALWAYS);
    makeSparkles(sparkles, sparklesController);
}

bool FollowUpGiftItem::update(unsigned)
{
    if (step == 0) {
        setCull(getItem("box"), CullingMode::ALWAYS);
        setCull(getItem("toy"), CullingMode::NEVER);
        const std::vector<std::string> list = {"Emotion2_SuperHappy.ogg", "one_second_silence.ogg"};
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList(list, guard.bind(this, &FollowUpGiftItem::audioCallback));
        } else {
            // With no audio player, this increment plus the one below takes step from 0 straight
            // to 2.
            ++step; // nothing to wait for
        }
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(friendReaction));
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(playerReaction));
        if (sparklesController) {
            sparklesController->pushAnimation("sparkles");
        }
        ++step;
        return false;
    }
    return finished(2);
}

void FollowUpGiftItem::audioCallback(const AudioEventArgs& args)
{
    // Only event kind 2 advances the step; other audio events are ignored.
    if (args.kind == 2) {
        ++step;
    }
}

} // namespace Tolvane
