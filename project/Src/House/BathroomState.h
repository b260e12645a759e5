#ifndef SNORVEL_BATHROOMSTATE_H
#define SNORVEL_BATHROOMSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Quendral {
namespace Kavo {
struct tTouchData;
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Tolvane {

class Button;
class Character;
class CharacterController;
class DeformingMesh;
class DogShowState;
class GameAreaLogEvent;
class GameLogEvent;
class Node;
class Puppy;
class PuppyEyesController;
class Sprite;

// The bath mini-game, in the house bathroom (location 1) or as the dog show's first
// stage (location 0).  The active puppy stands under an armour of mud pieces; four
// timed steps (shower, shampoo, rinse, towel) are started with the tool buttons and
// played by rubbing the stylus over the pieces.  The mean share of clean pieces
// gives one to three stars, which go to the show or, at three, to the house.
class BathroomState : public SnorvelGameState {
public:
    enum BatheLocation : int32_t { DOG_SHOW = 0, HOUSE_BATHROOM = 1 };

    struct ArmorTouch {
        int32_t touchCount; // hits in the current step
        int32_t stateWord;  // 0 untouched, else step + 1 of the last step it passed the threshold
    };

    static const int HIDE_MESH_COUNT = 7;
    static const int HIT_THRESHOLD = 49; // a mesh changes on the hit after this many

    BathroomState(BatheLocation location, DogShowState* showState);
    ~BathroomState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void setupLoadingScreen(boost::shared_ptr<Node> loadingNode) override;
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Tools.
    void showerCallback(const UIEventArgs& args);
    void shampooCallback(const UIEventArgs& args);
    void dryerCallback(const UIEventArgs& args);
    void toolReleasedCallback(const UIEventArgs& args);

    // Steps.
    void playStepPrompt();
    void playHint();
    void playWAStep();
    void playSFX();
    void playPuppyBark();
    void switchState();
    void endState();
    float getStagePercentage() const;
    bool checkForCompletion() const;
    void updateFullPercentage();
    float getFullPercentage() const;
    void resetArmorTouches();
    void resetTimer();
    void hideCursors();
    void hide2dAnimations();
    void barkAudioCallback(const AudioEventArgs& args);
    void waAudioCallback(const AudioEventArgs& args);

    // Opening and outro.
    void introCallback(const AudioEventArgs& args);
    void introTowelCallback(const AudioEventArgs& args);
    void playOutroSpeech();
    void outroAudioCallback(const AudioEventArgs& args);
    void outroAudioCallback2(const AudioEventArgs& args);
    void outroAudioCallback3(const AudioEventArgs& args);
    void popGameStateCallback(const AudioEventArgs& args);

    // Stars for a mean share m: below 0.5 one, up to 0.74 (m as a double) two, else three.
    static int starsForMean(float m);
    // Muds every piece of armorScene, keeps and hides the first seven "hide" pieces,
    // and makes one zeroed touch record per piece.
    void dressArmor();

    static const float MIN_FACE_X_POSITION;
    static const float MIN_FACE_Y_POSITION;
    static const float MAX_FACE_X_POSITION;
    static const float MAX_FACE_Y_POSITION;
    static const char* const SP_NUM_STARS[3];
    static const char* const SP_APPLAUSE[3];
    static const char* const SP_MAJ_ENCOURAGE[5];
    static const char* const SP_MED_ENCOURAGE[3];
    static const char* const SP_MIN_ENCOURAGE[3];

    DogShowState* showState;
    BatheLocation location;
    int step;
    std::vector<ArmorTouch> armorTouches;
    boost::shared_ptr<Node> armorScene;
    boost::shared_ptr<Puppy> puppy;
    boost::shared_ptr<Button> showerButton;
    boost::shared_ptr<Button> shampooButton;
    boost::shared_ptr<Button> towelButton;
    boost::shared_ptr<Sprite> showerCursor;
    boost::shared_ptr<Sprite> spongeCursor;
    boost::shared_ptr<Sprite> towelCursor;
    float percentageSum;
    int percentageCount;
    unsigned int stepTimeLimit;
    unsigned int stepElapsed;
    unsigned int lastUpdateTime;
    int wrongToolCount;
    int armorMeshCount;
    bool timerRunning;
    bool toolReleased;
    boost::shared_ptr<Character> spongeBubbles;
    boost::shared_ptr<Character> showerSpray;
    boost::shared_ptr<Character> sparkles[3];
    boost::shared_ptr<CharacterController> spongeBubblesController;
    boost::shared_ptr<CharacterController> showerSprayController;
    boost::shared_ptr<CharacterController> sparkleControllers[3];
    boost::shared_ptr<PuppyEyesController> puppyEyes;
    boost::shared_ptr<DeformingMesh> hideMeshes[HIDE_MESH_COUNT];
    boost::shared_ptr<Node> starRating;
    boost::shared_ptr<Sprite> starSprites[3];
    int starCount;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> areaLog;

private:
    bool isHideMesh(const DeformingMesh* mesh) const;
    void setTouch(bool on);
    // Sprites, button pictures and characters of the scene (load steps 17-27).
    void buildInterface();
};

} // namespace Tolvane

#endif
