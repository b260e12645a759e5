#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCE245789POINTS_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCE245789POINTS_H

#include "Visits/SocialFriendshipSequence.h"

namespace Tolvane {

// The 2nd, 4th, 5th, 7th, 8th or 9th paw: the paw and one line.
class SocialFriendshipSequence245789Points : public SocialFriendshipSequence {
public:
    ~SocialFriendshipSequence245789Points() override;
    void init() override;
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
