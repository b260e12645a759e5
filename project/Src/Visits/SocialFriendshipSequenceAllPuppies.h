#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCEALLPUPPIES_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCEALLPUPPIES_H

#include "Visits/SocialFriendshipSequence.h"

namespace Tolvane {

// The last friend's tenth paw: the puppy idol and the friend sits up three times.
class SocialFriendshipSequenceAllPuppies : public SocialFriendshipSequence {
public:
    ~SocialFriendshipSequenceAllPuppies() override;
    void init() override;
    bool update(uint32_t now) override;

    // How many times the friend's sit-up chain has ended.
    int32_t repeatCount = 0;
    // The friend's top clip before each chain; the chain has ended when it is back.
    std::string restClip;
};

} // namespace Tolvane

#endif
