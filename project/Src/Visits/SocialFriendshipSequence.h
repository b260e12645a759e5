#ifndef SNORVEL_SOCIALFRIENDSHIPSEQUENCE_H
#define SNORVEL_SOCIALFRIENDSHIPSEQUENCE_H

#include "Progress/JSONMapData.h"
#include "Puppy/Puppy.h"
#include "Visits/SceneGuard.h"
#include "Visits/SocialFriendshipMeter.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/SpriteManager.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class SceneManager;

// The friendship reward scene after a mood question: the friend's paw meter gains a
// paw, lines are spoken, the puppies perform and coins may be paid.  A step machine:
// an even step starts something and moves to the odd step after it; the completion
// (kind 2) of the sound started there moves on to the next even step.  update()
// returns true from the kind's last step on.
//
// Owner's order: setManagers, setNodes (UI root first), setPuppies, init, then
// update once per frame until it returns true.
class SocialFriendshipSequence {
public:
    SocialFriendshipSequence();
    virtual ~SocialFriendshipSequence();
    SocialFriendshipSequence(const SocialFriendshipSequence&) = delete;
    SocialFriendshipSequence& operator=(const SocialFriendshipSequence&) = delete;

    void setManagers(AudioPlayer* audio, SceneManager* scenes);
    void setNodes(NodePtr ui, NodePtr scene);
    void setPuppies(PuppyPtr player, PuppyPtr friendPup);

    // The shared part: the meter with the friend's paws, hidden, in the UI root.
    virtual void init() = 0;
    virtual bool update(uint32_t now) = 0;

    // The paw sound and one more paw.
    void tickUpFriendShipMeter();
    void pawMeterAudioCallback(const AudioEventArgs& args);
    void audioCallback(const AudioEventArgs& args);

    // The friend's index 0-9 (10 for any other name).
    int friendIndex() const;
    // Coin balance + n within 0-999; coins earned + n without a cap.  Not saved.
    static void addCoins(int n);

    static const char* const PAW_SOUND;
    static const char* const NAME_AUDIO_MAP;
    static const char* const COIN_PICTURE;
    static const char* const IDOL_PICTURE;

    int32_t step;
    AudioPlayer* audioPlayer;
    SceneManager* sceneManager;
    PuppyPtr playerPuppy;
    PuppyPtr friendPuppy;
    NodePtr uiRoot;
    NodePtr sceneRoot;
    SocialFriendshipMeterPtr meter;
    // The coin or the puppy idol; empty in the kinds without a picture.
    SpritePtr picture;
    // Friend names to the clip that says the name (FirstPuppy, FirstPoint).
    JSONMapData nameAudioMap;

protected:
    // True from `last` on, so a counter pushed past the end still finishes.
    bool finished(int32_t last) const { return step >= last; }
    // Even step: the next waiting step.
    void wait() { ++step; }
    void showMeter();
    void speech(const std::string& clip);
    void speechList(const std::vector<std::string>& clips);
    // A bark effect at volume 0 whose completion ends the step.
    void silentBarkTimer(const PuppyPtr& asker);
    void loadNameAudioMap();
    // The friend's name clip ("" when the map has none).
    std::string nameClip();
    // A hidden picture moved by (x, y, 0) in the UI root.
    void makePicture(const std::string& sprite, int x, int y);
    void showPicture();
    // Coins found, the amount spoken, the closing clip; the coins are added.
    void payCoins(int amount);
    static void pushSequence(const PuppyPtr& puppy, PuppyAnimSeqType sequence);
    // The coin prize kinds: a paw, `first` and `second` spoken over a drum roll, `coins`
    // paid, then the player's puppy sits up.  With `backflips` both puppies backflip
    // while the lines play.
    void initCoinPrize(bool backflips);
    bool updateCoinPrize(const char* first, const char* second, int coins, bool backflips);

    SceneGuard guard;
};

} // namespace Tolvane

#endif
