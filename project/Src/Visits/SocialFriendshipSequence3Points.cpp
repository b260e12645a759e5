/*
 * init prepares the coin prize with its flag off, and every update hands the two clips and the
 * amount 25 to updateCoinPrize.
 */
#include "Visits/SocialFriendshipSequence3Points.h"

namespace Tolvane {

SocialFriendshipSequence3Points::~SocialFriendshipSequence3Points() {}

void SocialFriendshipSequence3Points::init()
{
    SocialFriendshipSequence::init();
    initCoinPrize(false);
}

bool SocialFriendshipSequence3Points::update(uint32_t)
{
    return updateCoinPrize("WV2_BN1710.ogg", "WV2_BN1711.ogg", 25, false);
}

} // namespace Tolvane
