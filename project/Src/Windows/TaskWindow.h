#ifndef SNORVEL_TASKWINDOW_H
#define SNORVEL_TASKWINDOW_H

#include "Progress/TrickType.h"
#include "Windows/Task.h"
#include "Windows/TrickNames.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>
#include <tFixed.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class SceneManager;
class SnorvelPlayer;
class UIManager;

// The trick window: a menu of the ten tricks (three boxes at a time, arrows, exit)
// and a tracing face on which the child traces the chosen trick's shape.  The
// owning state loads it, adds it to its UI root and forwards update(now), touches
// and hardware buttons; everything but load() runs on the main thread.
//
// Phases: 0 menu, 1 intro, 2 help, 3 drawing, 4 outro, 5 closing.
class TaskWindow : public Node {
public:
    struct TrickCompletedEventArgs {
        bool traced; // false after a failed stroke
    };

    static constexpr int TRICK_COUNT = 10;
    static constexpr int VISIBLE_BOXES = 3;

    // Per trick: icon picture, line picture, task file.
    static std::string _trickData[TRICK_COUNT][3];
    // 1 when the trick's shape has curves (chooses the instruction wording).
    static const uint8_t _trickContainsCurves[TRICK_COUNT];
    // The puppy animation sequence that performs the trick, and its loop count.
    static const int32_t TrickAnims[TRICK_COUNT];
    static const int32_t TrickAnimLoopCounts[TRICK_COUNT];
    // The clip naming the trick when its box is touched.
    static const char* const _trickAudioCallouts[TRICK_COUNT];
    // The clip the training centre speaks when its teacher shows the trick.
    static const char* const LearnTrickAnimCallout[TRICK_COUNT];

    TaskWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer, UIManager& uiManager);
    ~TaskWindow() override;

    TaskWindow(const TaskWindow&) = delete;
    TaskWindow& operator=(const TaskWindow&) = delete;

    // Builds the scene, hidden.  Once, on the owner's loading thread.
    void load();
    void open(bool skipInstructions);
    // Opens the tracing face on one trick; a trick outside 0-9 opens nothing.
    void showTracingWindow(TrickType::Type trick, bool skipInstructions);
    // Runs the current phase; nothing while hidden.
    void update(unsigned int now);
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch);
    void processButtonEvent(const Quendral::Kavo::tButtonData2& data);
    void close();

    std::string getTrickImage(int trick, bool force);
    void updateIcons();
    void updateMenu();
    void updateArrows();
    void updateCurrentTrickNode();

    void leftArrowCallback(const UIEventArgs& args);
    void rightArrowCallback(const UIEventArgs& args);
    void trickButtonCallback(const UIEventArgs& args);
    void exitButtonCallback(const UIEventArgs& args);
    void trickButtonAudioCallback(const AudioEventArgs& args);

    // Tracing.
    void initNewTask(const std::string& file);
    void initCurrTaskLine(const int& line);
    void updateTaskMenu();
    void updateTaskIntro();
    void updateTaskHelp();
    void updateTaskDraw();
    void updateTaskOutro();
    void verifyTaskAnswer();
    void playPerformTrickCASequence();
    void playPerformTrickWASequence(bool help);
    void trickWASequenceAudioCallback(const AudioEventArgs& args);
    void speechDoneCallback(const AudioEventArgs& args);

    // Whether the window is shown.
    bool isShown() const { return cullMode == CullingMode::NEVER; }

    Event<void, const TrickNames::Type> trickMenuEvent;
    Event<void, const TrickCompletedEventArgs&> trickCompletedEvent;
    Event<void, VOID> trickNotKnownEvent;

    int phase;
    int step;
    unsigned int stepStartTime;
    unsigned int now;
    bool waitingForSpeech;
    SceneManager& sceneManager;
    AudioPlayer& audioPlayer;
    UIManager& uiManager;
    SnorvelPlayer* playerData; // not owned
    NodePtr previousUIScene;
    NodePtr tracingNode;
    NodePtr menuNode;
    NodePtr dotsNode;
    NodePtr currentTrickNode;
    Task* task; // owned
    int firstVisibleTrick;
    int selectedTrick;
    int failedAttempts;
    std::vector<Vector3<tFixed>> trickBoxPositions;
    std::vector<ButtonPtr> trickButtons;
    SpritePtr trickLineSprite;
    ButtonPtr leftArrow;
    ButtonPtr rightArrow;
    int currentLine;
    eTouchType touchPhase;
    int lastTouchState;
    bool showDebugDots;
    bool atTrainingCentre;
    bool selectedTrickUnlocked;
    bool skipInstructions;
    bool openedForTracing;

private:
    // Whether the loaded task's current line can be traced: it has points and its
    // guide dots.
    bool isTaskTraceable() const;
    // Ends the tracing without a trick: the next update closes the window.
    void abandonTracing();
};

typedef boost::shared_ptr<TaskWindow> TaskWindowPtr;

} // namespace Tolvane

#endif
