#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCE3POINTS_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCE3POINTS_H

#include "Visits/SocialFriendshipSequence.h"

namespace Tolvane {

// The third paw: 25 coins and the sit-up chain.
class SocialFriendshipSequence3Points : public SocialFriendshipSequence {
public:
    ~SocialFriendshipSequence3Points() override;
    void init() override;
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
