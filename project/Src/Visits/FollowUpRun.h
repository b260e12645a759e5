#ifndef SNORVEL_FOLLOWUPRUN_H
#define SNORVEL_FOLLOWUPRUN_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// Both puppies run off to (150, 0, 0) at 75 units a second; ends when the player arrives.
class FollowUpRun : public SocialMoodFollowUp {
public:
    ~FollowUpRun() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void playerMoveCallback(const ObjectPtr node);
};

} // namespace Tolvane

#endif
