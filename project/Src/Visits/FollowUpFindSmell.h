#ifndef SNORVEL_FOLLOWUPFINDSMELL_H
#define SNORVEL_FOLLOWUPFINDSMELL_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// Both sniff, then walk to (200, 20, 0); ends when the player arrives.
class FollowUpFindSmell : public SocialMoodFollowUp {
public:
    ~FollowUpFindSmell() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    // Pops of "sniff" only.
    void puppyAnimationCallback(const AnimationArgs& args);
    void puppyMoveCallback(const ObjectPtr node);

    MoveControllerPtr playerMover;
    MoveControllerPtr friendMover;
};

} // namespace Tolvane

#endif
