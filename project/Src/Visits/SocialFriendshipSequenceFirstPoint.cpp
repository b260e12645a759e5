/*
 * A step machine that greets a new friend. The friend barks under sequence 20, its name clip and a
 * line play while the meter shows, the meter ticks up, and a closing list repeats the name. Any
 * step without a case goes to finished with 8.
 */
#include "Visits/SocialFriendshipSequenceFirstPoint.h"

namespace Tolvane {

SocialFriendshipSequenceFirstPoint::~SocialFriendshipSequenceFirstPoint() {}

void SocialFriendshipSequenceFirstPoint::init()
{
    SocialFriendshipSequence::init();
    // Sequence 20 is added to the friend here so that step 0 can push it.
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(20));
    loadNameAudioMap();
}

bool SocialFriendshipSequenceFirstPoint::update(uint32_t)
{
    switch (step) {
    case 0:
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(20));
        silentBarkTimer(friendPuppy);
        wait();
        return false;
    case 2:
        // nameClip relies on the map that loadNameAudioMap filled in init.
        speechList({nameClip(), "WV2_BN1703.ogg"});
        showMeter();
        wait();
        return false;
    case 4:
        wait();
        tickUpFriendShipMeter();
        return false;
    case 6:
        speechList(
            {"WV2_BN1707.ogg", nameClip(), "half_second_silence.ogg", "WV2_BN1708.ogg", "one_second_silence.ogg"});
        wait();
        return false;
    default:
        return finished(8);
    }
}

} // namespace Tolvane
