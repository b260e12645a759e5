#ifndef SNORVEL_SOCIALSHARING_H
#define SNORVEL_SOCIALSHARING_H

#include "Progress/JSONMapData.h"
#include "Visits/BaseSocial.h"
#include "Visits/SceneGuard.h"
#include "Visits/SocialMoodFollowUp.h"

#include <Tolvane/Framework/AudioEventArgs.h>

namespace Tolvane {

// The friend shares a treat: after its greeting it plays "give_item" with the two
// puppies' roles swapped, then raises `finished` once.
class SocialSharing : public BaseSocial {
public:
    SocialSharing();
    ~SocialSharing() override;
    void loadData(const Zuq::Value& data) override;
    void start() override;
    void update(unsigned now) override;
    void exit() override;

    void introAudioCallback(const AudioEventArgs& args);

    JSONMapData introAudioMap;
    SocialMoodFollowUp* followUp = nullptr;
    bool followUpRunning = false;

private:
    SceneGuard guard;
};

} // namespace Tolvane

#endif
