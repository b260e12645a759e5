#ifndef SNORVEL_FOLLOWUPTEACHTRICK_H
#define SNORVEL_FOLLOWUPTEACHTRICK_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The player shows a trick, the friend copies it, then the player dances.
class FollowUpTeachTrick : public SocialMoodFollowUp {
public:
    ~FollowUpTeachTrick() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void puppyCallback(const AnimationArgs& args);

    int trick = 0;
};

} // namespace Tolvane

#endif
