#ifndef SNORVEL_FOLLOWUPTALK_H
#define SNORVEL_FOLLOWUPTALK_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The puppies bark in turns: player, friend, player, four barks each.
class FollowUpTalk : public SocialMoodFollowUp {
public:
    ~FollowUpTalk() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    // Each pop counts a turn; the first also starts the friend's turn.
    void playerCallback(const AnimationArgs& args);
    // Each pop counts a turn and starts the player's.
    void npcCallback(const AnimationArgs& args);

    int barkCount = 0;
};

} // namespace Tolvane

#endif
