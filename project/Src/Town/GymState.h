#ifndef SNORVEL_GYMSTATE_H
#define SNORVEL_GYMSTATE_H

#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Shell/SnorvelGameState.h"
#include "Windows/TaskWindow.h"
#include "Windows/TrickNames.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformMeshController.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>
#include <tFixed.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class Puppy;

// The training centre: the child's puppy on the left, a teacher puppy on the right,
// a door back to the map and a whistle in the screen layer.  Touching the teacher
// starts a lesson: an opening names the trick, the teacher shows it, and the child
// traces its shape in the trick window (opened by the whistle) until the puppy has
// learned it.  Outside a lesson the whistle opens the trick menu, from which the
// puppy performs the tricks it knows.
//
// Everything but load() runs on the main thread; speech and animation events drive
// the steps.
class GymState : public SnorvelGameState {
public:
    GymState();
    ~GymState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Arrival, status lines and leaving.
    void doorCallback(const UIEventArgs& args);
    void PlayIntroAudio();
    void PlayHintAudio();
    void PlayWhistleSparkleCallback(const AudioEventArgs& args);
    void PlayWhistleSparkleHintThenDoorSparkleCallback(const AudioEventArgs& args);
    void PlayDoorSparkleHintCallback(const AudioEventArgs& args);
    void EnableUIWhenAudioFinishedCallback(const AudioEventArgs& args);

    // Lessons and performing.
    void NpcPuppyCallback(const UIEventArgs& args);
    void BeginLearnTrickActivity();
    void PlayNoTricksToLearnAudio();
    void BeginDemonstrateTrickCallback(const AudioEventArgs& args);
    void ContinueLearnTrickActivityAudio(const DeformMeshController::DeformMeshEventArgs& args);
    void WhistleCallback(const UIEventArgs& args);
    void TrickCompletedCallback(const TaskWindow::TrickCompletedEventArgs& args);
    void TrickMenuCallback(const TrickNames::Type trick);
    void PerformTrickCallback(const DeformMeshController::DeformMeshEventArgs& args);
    void TrickNotKnownCallback(VOID);
    void PlayTrickActivityOutro();

    // The status lines of the player's trick progress: all learned, none left now
    // or a trick to learn.
    void appendStatusLines(std::vector<std::string>& list) const;
    // The puppy-count line: one puppy when exactly two name slots are empty.
    std::string puppyCountLine() const;

    // Per run, never saved.
    static uint8_t firstActivation;
    static uint8_t firstActivationOfTrickLearningActivity;
    static uint8_t firstActivationOfTrickPerformingActivity;
    static const int NUM_SUCCESSFUL_ATTEMPTS_TO_LEARN = 3;

    // Speech tables.
    static const char* const LESSON_GREETINGS[4];
    static const char* const DEMONSTRATION_PRAISE[5];
    static const char* const FIRST_SUCCESS_PRAISE[2];
    static const char* const SECOND_SUCCESS_PRAISE[2];
    static const char* const LEARNED_PRAISE[5];

    // Files and placement.
    static const char* const ROOM_MODEL;
    static const char* const DOOR_MODEL;
    static const char* const TEACHER_LOOKS;
    static const char* const TEACHER_KEY;
    static const char* const MUSIC;
    static const char* const WHISTLE_SOUND;
    static const char* const LIMIT_SOUND;
    static const Vector3<tFixed> PLAYER_POSITION;
    static const Vector3<tFixed> TEACHER_POSITION;
    static const Quaternion<tFixed> TEACHER_ROTATION;
    static const Vector3<tFixed> WHISTLE_OFFSET;
    static const Vector3<tFixed> WHISTLE_SPARKLE_POSITION;
    static const Vector3<tFixed> DOOR_SPARKLE_POSITION;
    static const Vector3<tFixed> CAMERA_EYE;
    static const Vector3<tFixed> CAMERA_TARGET;
    // 30 degrees about +z, as rotations about x, y and z multiplied in that order.
    static Quaternion<tFixed> playerRotation();

    bool inputEnabled;
    bool lessonActive;
    bool firstLessonOfVisit;
    int32_t successCount;
    uint32_t lastUpdateTime;
    boost::shared_ptr<Puppy> teacher;
    boost::shared_ptr<Puppy> playerPuppy;
    TaskWindowPtr trickWindow;
    CharacterPtr whistleSparkle;
    CharacterPtr doorSparkle;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> areaLog;
    ButtonPtr doorButton;
    ButtonPtr whistleButton;

private:
    // Speaks a list for the room.  While it starts, the list it replaces reports
    // its end (stopped, or completed when its last clip had just ended): those
    // reports leave the input switch to the new list's owner.
    void speak(const std::vector<std::string>& list, void (GymState::*callback)(const AudioEventArgs&));
    // Input on, unless the room is starting speech of its own.  Also used when a
    // list of the room's is stopped by speech from elsewhere (a pop-up, another
    // window): the child gets the room back instead of a room that answers nothing.
    void enableInput();
    void showSparkle(const CharacterPtr& sparkle);
    static void hideSparkle(const CharacterPtr& sparkle);
    // Plays the clip's sound on a WAV channel, once.
    void playClipSound(Puppy& puppy, const std::string& clip);
    // Awards the badge when it is not held: saved at once, its pop-up queued.
    void awardBadge(int badge);
    void awardPointBadges();
    int countLearnedTricks() const;
    // The lesson's trick: the one after the last learned.
    int lessonTrick() const;
    // The body controller's event of a puppy, or null without a body.
    static Event<void, const DeformMeshController::DeformMeshEventArgs&>* bodyEvent(Puppy* puppy);
    static std::string topClip(Puppy* puppy);

    bool startingOwnSpeech;
};

} // namespace Tolvane

#endif
