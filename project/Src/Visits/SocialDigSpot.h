#ifndef SNORVEL_SOCIALDIGSPOT_H
#define SNORVEL_SOCIALDIGSPOT_H

#include "Progress/JSONMapData.h"
#include "Visits/BaseSocial.h"
#include "Visits/SceneGuard.h"

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/RadioboxContainer.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <string>

namespace Tolvane {

// A yes/no question in a thought bubble: "no" leaves the visit, "yes" walks both
// puppies to (100, 0, 0) and the player's arrival pushes the treasure dig with
// the friend.
class SocialDigSpot : public BaseSocial {
public:
    SocialDigSpot();
    ~SocialDigSpot() override;
    void loadData(const Zuq::Value& data) override;
    void start() override;
    void update(unsigned now) override;
    void exit() override;

    // A radiobox released: its clip, and it becomes the active one.
    void choiceButtonCallback(const UIEventArgs& args);
    // OK: nothing without a choice; else the bubble goes and the choice is spoken.
    void okButtonCallback(const UIEventArgs& args);
    void choiceAudioCallback(const AudioEventArgs& args);
    // The player's puppy has arrived: the dig, once.
    void moveCallback(const ObjectPtr node);

    bool choseYes = false;
    NodePtr bubble;
    RadioboxContainerPtr choices;
    ButtonPtr okButton;
    JSONMapData introAudioMap;
    std::string choiceClips[2];
    // The choice has been confirmed (its clip may still play).
    bool confirmed = false;
    bool digPushed = false;

private:
    SceneGuard guard;
};

} // namespace Tolvane

#endif
