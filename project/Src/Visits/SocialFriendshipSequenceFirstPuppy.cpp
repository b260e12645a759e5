/*
 * A step machine for the first friend ever. It plays the bark and the name, shows and ticks the
 * meter, plays a line, then starts sequences 45 and 46 on the two puppies and plays a drum-roll
 * list. It then pays 20 coins and plays sequence 64 on the player's puppy under a closing list.
 * init adds every sequence the steps push and loads the name map that nameClip reads.
 */
#include "Visits/SocialFriendshipSequenceFirstPuppy.h"

namespace Tolvane {

SocialFriendshipSequenceFirstPuppy::~SocialFriendshipSequenceFirstPuppy() {}

void SocialFriendshipSequenceFirstPuppy::init()
{
    SocialFriendshipSequence::init();
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(20));
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(45));
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(46));
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(64));
    loadNameAudioMap();
    makePicture(COIN_PICTURE, 10, 150);
}

bool SocialFriendshipSequenceFirstPuppy::update(uint32_t)
{
    switch (step) {
    case 0:
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(20));
        silentBarkTimer(friendPuppy);
        wait();
        return false;
    case 2:
        speechList({nameClip(), "WV2_BN1703.ogg"});
        showMeter();
        wait();
        return false;
    case 4:
        wait();
        tickUpFriendShipMeter();
        return false;
    case 6:
        speech("WV2_BN1704.ogg");
        wait();
        return false;
    case 8:
        // Both puppies start their sequences in the same step, so they run together.
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(45));
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(46));
        // The bark timer is set on the friend only, even though both puppies animate.
        silentBarkTimer(friendPuppy);
        wait();
        return false;
    case 10:
        speechList({nameClip(), "WV2_BN1842.ogg", "Drum_Roll_Sfx.ogg", "TaDa_Sfx.ogg"});
        wait();
        return false;
    case 12:
        payCoins(20);
        wait();
        return false;
    case 14:
        // Sequence 64 starts together with the closing list rather than after it.
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(64));
        speechList({"one_second_silence.ogg", "WV2_BN1705.ogg", "half_second_silence.ogg", "WV2_BN1706.ogg",
                    "one_second_silence.ogg"});
        wait();
        return false;
    default:
        // Any step without a case, including those past the last one, goes to finished with 16.
        return finished(16);
    }
}

} // namespace Tolvane
