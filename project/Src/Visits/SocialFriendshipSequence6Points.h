#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCE6POINTS_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCE6POINTS_H

#include "Visits/SocialFriendshipSequence.h"

namespace Tolvane {

// The sixth paw: both puppies backflip, 35 coins and the sit-up chain.
class SocialFriendshipSequence6Points : public SocialFriendshipSequence {
public:
    ~SocialFriendshipSequence6Points() override;
    void init() override;
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
