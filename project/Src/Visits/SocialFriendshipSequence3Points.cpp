#include "Visits/SocialFriendshipSequence3Points.h"

namespace Tolvane {

SocialFriendshipSequence3Points::~SocialFriendshipSequence3Points() {}

void SocialFriendshipSequence3Points::init()
{
    SocialFriendshipSequence::init();
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(64));
    makePicture(COIN_PICTURE, 10, 150);
}

bool SocialFriendshipSequence3Points::update(uint32_t)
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
        speechList({"WV2_BN1710.ogg", "half_second_silence.ogg", "WV2_BN1711.ogg", "Drum_Roll_Sfx.ogg", "TaDa_Sfx.ogg"});
        wait();
        return false;
    case 6:
        payCoins(25);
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
