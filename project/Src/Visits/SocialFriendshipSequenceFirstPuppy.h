#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCEFIRSTPUPPY_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCEFIRSTPUPPY_H

#include "Visits/SocialFriendshipSequence.h"

namespace Tolvane {

// The first friend ever: one paw, the puppies dance and 20 coins.
class SocialFriendshipSequenceFirstPuppy : public SocialFriendshipSequence {
public:
    ~SocialFriendshipSequenceFirstPuppy() override;
    void init() override;
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
