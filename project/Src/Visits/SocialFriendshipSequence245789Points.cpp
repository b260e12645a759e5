/*
 * A step machine in which update runs the case for the current step and each case returns false to
 * keep the sequence going. It shows the meter, ticks it up and plays one line. Any step without a
 * case goes to finished with 6.
 */
#include "Visits/SocialFriendshipSequence245789Points.h"

namespace Tolvane {

SocialFriendshipSequence245789Points::~SocialFriendshipSequence245789Points() {}

void SocialFriendshipSequence245789Points::init()
{
    SocialFriendshipSequence::init();
}

bool SocialFriendshipSequence245789Points::update(uint32_t)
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
        speechList({"WV2_BN1709.ogg", "one_second_silence.ogg"});
        wait();
        return false;
    default:
        return finished(6);
    }
}

} // namespace Tolvane
