#ifndef SNORVEL_FOLLOWUPFINDITEM_H
#define SNORVEL_FOLLOWUPFINDITEM_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The player sniffs, fetches the hidden prop "item" from (-120, 20, 0), noses it down
// before the friend, and the friend reacts.
class FollowUpFindItem : public SocialMoodFollowUp {
public:
    ~FollowUpFindItem() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    // Pops of "sniff" and "nose_toy"; the toy drop from 60 % of "nose_toy" on.
    void puppyAnimationCallback(const AnimationArgs& args);
    void puppyMoveCallback(const ObjectPtr node);
    void npcCallback(const AnimationArgs& args);

    MoveControllerPtr playerMover;
    int friendReaction = 0;
};

} // namespace Tolvane

#endif
