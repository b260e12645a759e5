#ifndef SNORVEL_MAINMAP_H
#define SNORVEL_MAINMAP_H

#include "Shell/SnorvelGameState.h"
#include "Town/IntroState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>
#include <ZuqValue.h>
#include <tFixed.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class Character;
class DeformingMesh;
class Node;
class Texture;

// The town map: the 3D hub with eleven spots from which every location starts.  One
// spot has the focus and the camera frames it; the direction buttons or the four
// arrows move the focus along a fixed neighbour table with a 2000 ms eased glide.
// Touching a spot's model plays the select sound, speaks the spot's line, glides in
// and then pushes the spot's state above the map.  The map is entered again in full
// (a fresh load) whenever the state above it pops; back pops it to the title.
//
// Spots: 0 pet shop, 1 adoption centre, 2 house, 3 dog show, 4 dog park,
// 5 training centre, 6 clothing store, 7-9 meeting spots, 10 treasure dig.
class MainMap : public SnorvelGameState {
public:
    static constexpr int SPOT_COUNT = 11;
    static constexpr int NO_SPOT = 11;
    static constexpr int FIRST_MEETING_SPOT = 7;
    static constexpr int MEETING_SPOT_COUNT = 3;
    // mapMode values.
    static constexpr int MODE_GREETING = 2;
    static constexpr int MODE_INPUT = 4;
    // Directions: the columns of spot_nav and the index of each arrow.
    enum Direction { LEFT = 0, UP = 1, RIGHT = 2, DOWN = 3 };
    // The held buttons that open the developer menu (with the developer switch on).
    static constexpr uint32_t DEVELOPER_COMBINATION = 0x40 | 0x80;

    MainMap();
    ~MainMap() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Building (load).
    void InitSpots();
    void InitArrows();

    // Navigation.
    void refreshArrows();
    void hideArrows();
    bool moveLeft();
    bool moveUp();
    bool moveRight();
    bool moveDown();
    // A move one step in `direction`; false during a glide or when no spot lies there.
    bool move(int direction);
    void arrowLCallback(const UIEventArgs& args);
    void arrowUCallback(const UIEventArgs& args);
    void arrowRCallback(const UIEventArgs& args);
    void arrowDCallback(const UIEventArgs& args);
    // Starts a glide of the focus point, tilt and distance to the given view.
    void zoomTo(Vector3<tFixed> target, float tilt, float distance);
    // Glides to the normal view (camera_loc row) of `spot`.
    void glideToSpot(int spot);
    // Cubic ease in and out from `from` (t = 0) to `to` (t = 1).
    static float EaseInOutFunction(float from, float to, float t);
    // One glide step (glide frame of update), with the arrival actions.
    void stepGlide();
    // Places the camera from focusPoint, cameraTilt and cameraDistance.
    void placeCamera();
    // The line spoken when a glide ends on focusSpot.
    void arrivalSpeech();

    // Spot touches.
    void barkMartCallback(const UIEventArgs& args);
    void adoptAPupCallback(const UIEventArgs& args);
    void dogHouseCallback(const UIEventArgs& args);
    void dogShowCallback(const UIEventArgs& args);
    void parkCallback(const UIEventArgs& args);
    void trainingCenterCallback(const UIEventArgs& args);
    void pupBoutiqueCallback(const UIEventArgs& args);
    void meetingSpotCallback(const UIEventArgs& args);
    void digSpotCallback(const UIEventArgs& args);
    // The shared steps of a spot touch; false when the touch is ignored.
    bool touchSpot(int spot, bool meetingSpot);
    void enterSpotAudioCallback(const AudioEventArgs& args);
    void promptAudioCallback(const AudioEventArgs& args);
    // Pushes the state of pendingSpot.
    void launchSpot();

    // Meeting spots.
    // The friend ("social" -> "npc_puppy") of a lesson, cut at its last underscore.
    std::string getPuppyInQuestion(int level, int subLevel, int question);
    // Fills meetingFriends, meetingLevels, meetingSubLevels and meetingQuestions.
    void chooseMeetingFriends();
    // Arrival (entering false) or entering line of meeting spot 7-9.
    void meetingSpotSpeech(int spot, bool entering);
    // The state that meeting spot 7-9 launches (writes the current question).
    GameState* makeMeetingVisit(int spot);
    // The activity file and friend name of the visit meeting spot 7-9 launches; clears
    // the friend's joke flag or writes the player's current question.
    std::string meetingVisitFile(int spot, std::string& friendName);

    // Tour and suggestions.
    // Records the step; the next UpdateIntroState starts it.
    void ChangeIntroState(INTRO_STATE step);
    // The entry actions of introState (nothing outside 0-31).
    void StartIntroState();
    // Starts a changed step, or moves a glide step on once its glide has ended.
    void UpdateIntroState();
    // Handler of every step's speech: a completed speech moves to the next step.
    void IntroStateAudioCallback(const AudioEventArgs& args);
    // Counts quiet time and starts a suggestion after more than 10000 ms.
    void UpdateInactivityTimer();
    void ResetInactivityTimer();
    static bool isGlideStep(int step);
    // Whether suggestion row 0-7 may be made now.
    bool suggestionAllowed(int row) const;
    // The clips a speech step speaks (empty for other steps); draws for the variants.
    std::vector<std::string> stepSpeech(int step);
    // Whether the active puppy wears a shirt, a hat or glasses.
    bool activePuppyWearsSomething() const;
    // The house suggestion's line by the house rule.
    std::string houseSuggestionLine();

    // Props and sparkles.
    void InitMapAnimations();
    void UpdateMapAnimations();
    void ResetAnimVariables();
    // Shows the sparkles of focusSpot.
    void PlaySparkle();
    void HideSparkle();

    // A prop: "varrow/main_map/" + name + ".VR2" at `position`, its inner node turned
    // by the Euler angles `rotation` (degrees).
    struct MapAnimationItem {
        const char* name;
        Vector3<tFixed> position;
        tFixed rotation[3];
    };
    // Where the sparkles of a spot stand on sparkleLayer, and how many are used.
    struct MapSparkleInfo {
        tFixed positions[4][2];
        int count;
    };
    static constexpr int PROP_COUNT = 11;
    static constexpr int SPARKLE_COUNT = 4;
    // Prop indices.
    enum Prop {
        PROP_BONE = 0,
        PROP_TRAINER_DOG = 1,
        PROP_SIGN = 2,
        PROP_ADOPT_DOG = 3,
        PROP_SMOKE = 4,
        PROP_MERRY_GO_ROUND = 5,
        PROP_LIGHTS_1 = 6,
        PROP_LIGHTS_2 = 7,
        PROP_FRIEND_1 = 8,
        PROP_FRIEND_2 = 9,
        PROP_FRIEND_3 = 10
    };
    static const MapAnimationItem mapAnimationItemArray[PROP_COUNT];
    static const float mapAnimationSpeed[PROP_COUNT];
    static const float DOGSHOW_LIGHTS_BLINK_LENGTH;
    static const MapSparkleInfo map_sparkle_info[SPOT_COUNT];
    static const float MAX_INACTIVITY_TIME_IN_MILLISECS;
    static const unsigned char MIN_COIN_FOR_STORE_INACTIVITY;
    // Failing suggestion draws after which the meeting-spot row is taken.
    static constexpr int MAX_SUGGESTION_DRAWS = 64;
    // The picture of a friend who is none of the ten.
    static const char* const UNKNOWN_FRIEND_TEXTURE;

    // Tables.
    static const int spot_nav[SPOT_COUNT][4];
    static const float camera_loc[SPOT_COUNT][5];
    static const float camera_focus_modifiers[SPOT_COUNT][5];
    static const float CAMERA_MOVE_TIME_IN_MILLISECS;
    static const char* const introSpeech[SPOT_COUNT];
    static const char* const spot_speech[SPOT_COUNT];
    static const char* const introNewPuppySpeech[3];
    static const char* const introKnownPuppySpeech[3];
    static const char* const selectedNewPuppySpeech[3];
    static const char* const selectedKnownPuppySpeech[3];
    static const char* const promptSpeech[5];
    static const float hydrant_spots[MEETING_SPOT_COUNT][3];
    static const float meeting_spots[MEETING_SPOT_COUNT][3];
    static const float meeting_spot_angles[MEETING_SPOT_COUNT][3];
    static const float meeting_spot_paws[MEETING_SPOT_COUNT][3];
    static const float meeting_spot_paw_angles[MEETING_SPOT_COUNT][3];
    static const char* const SELECT_SOUND;
    static const char* const MUSIC;
    static const char* const AMBIENCE;
    static const char* const HINT_SPEECH;
    static const char* const ADOPTION_SUGGESTION;
    static const char* const LAUNCH_LIST;

    boost::shared_ptr<Node> landscapeNode;
    std::vector<ButtonPtr> arrows;
    int buildSpot;
    int buildMeetingSpot;
    unsigned int lastUpdateTime;
    Vector3<tFixed> glideStart;
    Vector3<tFixed> focusPoint;
    Vector3<tFixed> glideTarget;
    float cameraTilt;
    float targetTilt;
    float startTilt;
    float cameraDistance;
    float targetDistance;
    float startDistance;
    float glideProgress;
    int focusSpot;
    bool gliding;
    int pendingSpot;
    bool launchPending;
    Zuq::Value learningList;
    Zuq::Value jokeList;
    int mapMode;
    INTRO_STATE introState;
    bool introStateChanged;
    bool spotsEnabled;
    bool meetingSpotsEnabled;
    bool suggestionGiven;
    bool suggestionsEnabled;
    float inactivityTime;
    int suggestedSpot;
    std::vector<boost::shared_ptr<Character>> sparkles;
    // The sparkles' parent on the UI root.  Their positions (the sparkle table's) count
    // x from the screen's centre column and y from its bottom edge, so each marks its
    // spot, which the camera brings to the middle of the screen.
    boost::shared_ptr<Node> sparkleLayer;
    static constexpr int SPARKLE_ORIGIN_X = 160;
    float frameTime;
    boost::shared_ptr<Node> mapAnimationNodes[PROP_COUNT];
    int adoptDogPhase;
    float adoptDogTimer;
    float adoptDogLift;
    bool trainerDogRising;
    float trainerDogAngle;
    bool boneRising;
    float boneAngle;
    float signAngle;
    float smokeAngle;
    float merryGoRoundAngle;
    float lights1Timer;
    float lights2Timer;
    float meetingSpotAngle;
    bool lights1On;
    bool lights2On;
    boost::shared_ptr<Texture> dogShowLightOn;
    boost::shared_ptr<Texture> dogShowLightOff;
    std::vector<std::string> meetingFriends;
    std::vector<int> meetingLevels;
    std::vector<int> meetingSubLevels;
    std::vector<int> meetingQuestions;

    // The spots' root and the spot buttons (spot buttons in table order: pet shop,
    // adoption, house, dog show, park fence, park playground, training centre,
    // clothing store, dig; then the three hydrants).
    boost::shared_ptr<Node> spotsRoot;
    std::vector<ButtonPtr> spotButtons;
    // Milliseconds of the current glide so far (the progress is taken from it, so
    // that frame times summing to 2000 ms end the glide exactly).
    float glideElapsed;
    // What a spot touch cleared, put back when its select sound is stopped.
    bool spotsEnabledBeforeTouch;
    bool meetingSpotsEnabledBeforeTouch;
    // The last friend visit launched: activity file, scene and friend name.
    std::string lastVisitFile;
    int lastVisitScene;
    std::string lastVisitFriend;
    // Each prop's inner node and mesh (child 0 of the outer and of the inner node).
    boost::shared_ptr<Node> mapAnimationInner[PROP_COUNT];
    boost::shared_ptr<DeformingMesh> mapAnimationMeshes[PROP_COUNT];
    // The buttons of the three friend pictures (props 8-10).
    std::vector<ButtonPtr> friendPictureButtons;
    // The title folder the lessons are read from (System::getPath(); tests point it
    // at their own lessons).
    std::string lessonFolder;
};

} // namespace Tolvane

#endif
