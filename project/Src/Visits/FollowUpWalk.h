#ifndef SNORVEL_FOLLOWUPWALK_H
#define SNORVEL_FOLLOWUPWALK_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// Both puppies walk off to (150, 0, 0); ends when the player arrives.
class FollowUpWalk : public SocialMoodFollowUp {
public:
    ~FollowUpWalk() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void playerMoveCallback(const ObjectPtr node);
};

} // namespace Tolvane

#endif
