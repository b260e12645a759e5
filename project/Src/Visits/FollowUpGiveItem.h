#ifndef SNORVEL_FOLLOWUPGIVEITEM_H
#define SNORVEL_FOLLOWUPGIVEITEM_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The player walks behind the prop "item", noses it over to the friend, and the
// friend answers with a dance or a sit-up bark.
class FollowUpGiveItem : public SocialMoodFollowUp {
public:
    ~FollowUpGiveItem() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void playerMoveCallback(const ObjectPtr node);
    void itemMoveCallback(const ObjectPtr node);
    // The launch at 55 % of "nose_toy".
    void playerAnimationCallback(const AnimationArgs& args);
    void npcAnimationCallback(const AnimationArgs& args);

    int friendReaction = 0;
    bool launchPending = false;
};

} // namespace Tolvane

#endif
