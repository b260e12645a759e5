#ifndef SNORVEL_FOLLOWUPBREATH_H
#define SNORVEL_FOLLOWUPBREATH_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// Both puppies take a deep breath.
class FollowUpBreath : public SocialMoodFollowUp {
public:
    ~FollowUpBreath() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void puppyCallback(const AnimationArgs& args);
};

} // namespace Tolvane

#endif
