#ifndef SNORVEL_FOLLOWUPTRICK_H
#define SNORVEL_FOLLOWUPTRICK_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The friend shows a trick, then the player sits up and barks.
class FollowUpTrick : public SocialMoodFollowUp {
public:
    ~FollowUpTrick() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void puppyCallback(const AnimationArgs& args);
    // Pops of "from_situp" only.
    void playerCallback(const AnimationArgs& args);

    int trick = 0;
};

} // namespace Tolvane

#endif
