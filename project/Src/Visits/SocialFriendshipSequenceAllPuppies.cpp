/*
 * A step machine that shows and ticks the meter, plays the drum roll and fanfare list, then shows
 * the idol picture with a line. After that it runs sequence 54 on the friend again and again,
 * counting each time the friend's top clip comes back to its rest value. It finishes at step 10.
 */
#include "Visits/SocialFriendshipSequenceAllPuppies.h"

namespace Tolvane {

SocialFriendshipSequenceAllPuppies::~SocialFriendshipSequenceAllPuppies() {}

void SocialFriendshipSequenceAllPuppies::init()
{
    SocialFriendshipSequence::init();
    // Sequence 54 is added here before step 8 pushes it.
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(54));
    makePicture(IDOL_PICTURE, 60, 150);
    repeatCount = 0;
}

bool SocialFriendshipSequenceAllPuppies::update(uint32_t)
{
    switch (step) {
    case 0:
        showMeter();
        speech("one_second_silence.ogg");
        wait();
        return false;
    case 2:
        wait();
        tickUpFriendShipMeter();
        return false;
    case 4:
        speechList({"WV2_BN1716.ogg", "Drum_Roll_Sfx.ogg", "Fanfare_Sfx.ogg"});
        wait();
        return false;
    case 6:
        showPicture();
        speech("WV2_BN1717.ogg");
        wait();
        return false;
    case 8:
        // The clip the friend rests in ("happy" after the encouragement, but
        // "happy_alt" or "proud" push no "happy").
        restClip = friendPuppy->getBodyTopClipName();
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(54));
        step = 9;
        return false;
    case 9:
        if (friendPuppy->getBodyTopClipName() == restClip) {
            ++repeatCount;
            // repeatCount goes 1, 2, 3 as each chain returns to restClip, and only at 3 is the
            // test true and step set to 10, so step 8 runs three times in all.
            step = repeatCount > 2 ? 10 : 8;
        }
        return false;
    default:
        return finished(10);
    }
}

} // namespace Tolvane
