#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCEFIRSTPOINT_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCEFIRSTPOINT_H

#include "Visits/SocialFriendshipSequence.h"

namespace Tolvane {

// A new friend when there are others: one paw and a line with the name.
class SocialFriendshipSequenceFirstPoint : public SocialFriendshipSequence {
public:
    ~SocialFriendshipSequenceFirstPoint() override;
    void init() override;
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
