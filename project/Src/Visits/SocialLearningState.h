#ifndef SNORVEL_SOCIALLEARNINGSTATE_H
#define SNORVEL_SOCIALLEARNINGSTATE_H

#include "Progress/JSONMapData.h"
#include "Puppy/PuppyDataMap.h"
#include "Shell/SnorvelGameState.h"
#include "Visits/SceneGuard.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Framework/AudioEventArgs.h>

#include <KavoInputTypes.h>
#include <ZuqValue.h>

#include <boost/shared_ptr.hpp>

#include <string>

namespace Tolvane {

class BaseSocial;

// One visit to a friend puppy: the sidewalk scene, the player's puppy walking up to
// the friend, the greeting and one social activity read from a JSON activity file
// ("mood" or "joke").  A mood activity's end raises the friendship and awards the
// friendship badges; a joke leaves by itself.  Not entered again when uncovered.
class SocialLearningState : public SnorvelGameState {
public:
    // `name`: the activity file without extension (the "_uk" variant is taken for
    // regions 2 and 3 when it exists); `scene`: sidewalk 1-3; `friendName`: the
    // friend, or empty for the file's "npc_puppy".  The file is read here.
    SocialLearningState(std::string const& name, int scene, std::string const& friendName);
    ~SocialLearningState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& button) override;

    void introAudioCallback(const AudioEventArgs& args);
    void playerArrivalCallback(const ObjectPtr node);
    void socialActivityFinishedCallback(VOID);
    void introduceNPC();
    // The activity of the "social" object with its puppies and data; null (after a
    // message on standard error) for a type other than "mood" or "joke".
    BaseSocial* createSocialActivity(const Zuq::Value& social);

    // The activity file actually read for `name` in `region` (title path included).
    static std::string chooseActivityFile(const std::string& name, int region);

    static const char* const FIRST_MEETING[3];
    static const char* const KNOWN_FRIEND[5];
    static const char* const AMBIENCE;
    static const char* const INCORRECT_TYPE;

    std::string friendName;
    Zuq::Value activityJson;
    JSONMapData nameAudioMap;
    PuppyDataMap npcPuppies;
    BaseSocial* socialActivity;
    std::string activityFile;
    int sceneNumber;
    bool introducing;

private:
    // The closing work runs once.
    bool closed;
    SceneGuard guard;
};

} // namespace Tolvane

#endif
