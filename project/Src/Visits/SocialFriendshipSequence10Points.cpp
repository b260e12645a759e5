#include "Visits/SocialFriendshipSequence10Points.h"

namespace Tolvane {

SocialFriendshipSequence10Points::~SocialFriendshipSequence10Points() {}

void SocialFriendshipSequence10Points::init()
{
    SocialFriendshipSequence::init();
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(64));
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(24));
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(24));
    makePicture(COIN_PICTURE, 10, 150);
}

bool SocialFriendshipSequence10Points::update(uint32_t)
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
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(24));
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(24));
        speechList({"WV2_BN1714.ogg", "half_second_silence.ogg", "WV2_BN1715.ogg", "Drum_Roll_Sfx.ogg", "TaDa_Sfx.ogg"});
        wait();
        return false;
    case 6:
        payCoins(50);
        wait();
        return false;
    case 8:
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(64));
        silentBarkTimer(playerPuppy);
        wait();
        return false;
    case 10:
        speechList({"one_second_silence.ogg"});
        wait();
        return false;
    default:
        return finished(12);
    }
}

} // namespace Tolvane
