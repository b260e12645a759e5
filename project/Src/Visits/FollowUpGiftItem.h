#ifndef SNORVEL_FOLLOWUPGIFTITEM_H
#define SNORVEL_FOLLOWUPGIFTITEM_H

#include "Visits/SocialMoodFollowUp.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>

namespace Tolvane {

// The box prop gives way to the toy prop under a sparkle and a happy sound; both
// puppies react, never alike.
class FollowUpGiftItem : public SocialMoodFollowUp {
public:
    ~FollowUpGiftItem() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void audioCallback(const AudioEventArgs& args);

    boost::shared_ptr<Character> sparkles;
    boost::shared_ptr<CharacterController> sparklesController;
    int friendReaction = 0;
    int playerReaction = 0;
};

} // namespace Tolvane

#endif
