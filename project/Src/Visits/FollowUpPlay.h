#ifndef SNORVEL_FOLLOWUPPLAY_H
#define SNORVEL_FOLLOWUPPLAY_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The player barks four times while the friend play-bows.
class FollowUpPlay : public SocialMoodFollowUp {
public:
    ~FollowUpPlay() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    // Every pop: one step.
    void puppyCallback(const AnimationArgs& args);
};

} // namespace Tolvane

#endif
