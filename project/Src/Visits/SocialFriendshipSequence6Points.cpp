/*
 * init prepares the coin prize with its flag on, and every update hands the two clips and the
 * amount 35 to updateCoinPrize.
 */
#include "Visits/SocialFriendshipSequence6Points.h"

namespace Tolvane {

SocialFriendshipSequence6Points::~SocialFriendshipSequence6Points() {}

void SocialFriendshipSequence6Points::init()
{
    SocialFriendshipSequence::init();
    initCoinPrize(true);
}

bool SocialFriendshipSequence6Points::update(uint32_t)
{
    return updateCoinPrize("WV2_BN1712.ogg", "WV2_BN1713.ogg", 35, true);
}

} // namespace Tolvane
