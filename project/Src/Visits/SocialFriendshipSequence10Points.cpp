/*
 * init prepares the coin prize with its flag on, and every update hands the two clips and the
 * amount 50 to updateCoinPrize.
 */
#include "Visits/SocialFriendshipSequence10Points.h"

namespace Tolvane {

SocialFriendshipSequence10Points::~SocialFriendshipSequence10Points() {}

void SocialFriendshipSequence10Points::init()
{
    SocialFriendshipSequence::init();
    initCoinPrize(true);
}

bool SocialFriendshipSequence10Points::update(uint32_t)
{
    return updateCoinPrize("WV2_BN1714.ogg", "WV2_BN1715.ogg", 50, true);
}

} // namespace Tolvane
