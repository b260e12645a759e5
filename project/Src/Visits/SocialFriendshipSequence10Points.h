#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCE10POINTS_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCE10POINTS_H

#include "Visits/SocialFriendshipSequence.h"

namespace Tolvane {

// The tenth paw while other friends are not full: backflips, 50 coins.
class SocialFriendshipSequence10Points : public SocialFriendshipSequence {
public:
    ~SocialFriendshipSequence10Points() override;
    void init() override;
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
