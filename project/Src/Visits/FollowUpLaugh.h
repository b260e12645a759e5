#ifndef SNORVEL_FOLLOWUPLAUGH_H
#define SNORVEL_FOLLOWUPLAUGH_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// Both puppies laugh, each with a different clip.
class FollowUpLaugh : public SocialMoodFollowUp {
public:
    ~FollowUpLaugh() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void puppyCallback(const AnimationArgs& args);
};

} // namespace Tolvane

#endif
