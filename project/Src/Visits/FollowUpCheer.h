#ifndef SNORVEL_FOLLOWUPCHEER_H
#define SNORVEL_FOLLOWUPCHEER_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The player sits up, barks and gets down.
class FollowUpCheer : public SocialMoodFollowUp {
public:
    ~FollowUpCheer() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    // Pops of "from_situp" only.
    void playerAnimationCallback(const AnimationArgs& args);
};

} // namespace Tolvane

#endif
