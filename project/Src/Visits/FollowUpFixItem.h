#ifndef SNORVEL_FOLLOWUPFIXITEM_H
#define SNORVEL_FOLLOWUPFIXITEM_H

#include "Visits/SocialMoodFollowUp.h"

#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>

namespace Tolvane {

// The player walks up to the prop "broken" and mends it: "fixed" takes its place
// under a sparkle.
class FollowUpFixItem : public SocialMoodFollowUp {
public:
    ~FollowUpFixItem() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void puppyMoveCallback(const ObjectPtr node);
    void puppyAniCallback(const AnimationArgs& args);

    boost::shared_ptr<Character> sparkles;
    boost::shared_ptr<CharacterController> sparklesController;
};

} // namespace Tolvane

#endif
