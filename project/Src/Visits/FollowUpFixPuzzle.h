#ifndef SNORVEL_FOLLOWUPFIXPUZZLE_H
#define SNORVEL_FOLLOWUPFIXPUZZLE_H

#include "Visits/SocialMoodFollowUp.h"

#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>

namespace Tolvane {

// Both puppies walk up to the prop "broken" and mend it together, silently.
class FollowUpFixPuzzle : public SocialMoodFollowUp {
public:
    ~FollowUpFixPuzzle() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void puppyMoveCallback(const ObjectPtr node);
    void puppyAniCallback(const AnimationArgs& args);

    boost::shared_ptr<Character> sparkles;
    boost::shared_ptr<CharacterController> sparklesController;
};

} // namespace Tolvane

#endif
