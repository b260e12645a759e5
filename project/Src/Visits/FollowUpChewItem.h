#ifndef SNORVEL_FOLLOWUPCHEWITEM_H
#define SNORVEL_FOLLOWUPCHEWITEM_H

#include "Visits/SocialMoodFollowUp.h"

#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>

namespace Tolvane {

// The prop "item" appears under a sparkle, the player noses it over, and the
// friend chews it with a squeak and drops it.
class FollowUpChewItem : public SocialMoodFollowUp {
public:
    ~FollowUpChewItem() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void playerMoveCallback(const ObjectPtr node);
    void itemMoveCallback(const ObjectPtr node);
    void playerAnimationCallback(const AnimationArgs& args);
    // to_chew takes the prop, chew_loop drops it (and squeaks once), from_chew ends.
    void npcChewCallback(const AnimationArgs& args);

    boost::shared_ptr<Character> sparkles;
    boost::shared_ptr<CharacterController> sparklesController;
    bool squeakPending = false;
    bool launchPending = false;
};

} // namespace Tolvane

#endif
