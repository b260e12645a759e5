/*
 * Runs a trick menu and the line-tracing exercise behind it as a state machine stepped by
 * update(). Phase 0 is the menu, 1 the spoken intro and guide-dot demo, 2 a one-pass help reset, 3
 * drawing, 4 the outro and 5 closing. open() starts at the menu and showTracingWindow() jumps
 * straight to phase 1; after either, update() calls carrying the time drive the phases. Touches
 * reach the Task only in phase 3, through processTouchEvent(), which sets touchPhase to TOUCH_NONE
 * when a stroke ends. updateTaskDraw() then reads the Task's result to choose success or retry,
 * while audio callbacks clear waitingForSpeech and drive the blinking guide dots.
 */
#include "Windows/TaskWindow.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BlinkController.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/UI/UIManager.h>

#include <cstdio>

namespace Tolvane {

// Each row holds, per trick: [0] the menu icon, [1] the line picture shown while tracing, and [2]
// the task file loaded by initNewTask(). Rows follow the trick index carried by userData and
// selectedTrick.
std::string TaskWindow::_trickData[TRICK_COUNT][3] = {
    {"shared/back_flip_icon.png", "shared/back_flip_line.png", "data/trick_back_flip.task"},
    {"shared/sit_icon.png", "shared/sit_line.png", "data/trick_sit.task"},
    {"shared/speak_icon.png", "shared/speak_line.png", "data/trick_speak.task"},
    {"shared/lay_down_icon.png", "shared/lay_down_line.png", "data/trick_lay_down.task"},
    {"shared/sit_up_icon.png", "shared/sit_up_line.png", "data/trick_sit_up.task"},
    {"shared/bow_icon.png", "shared/bow_line.png", "data/trick_bow.task"},
    {"shared/crawl_icon.png", "shared/crawl_line.png", "data/trick_crawl.task"},
    {"shared/dance_icon.png", "shared/dance_line.png", "data/trick_dance.task"},
    {"shared/hand_stand_icon.png", "shared/hand_stand_line.png", "data/trick_hand_stand.task"},
    {"shared/play_dead_icon.png", "shared/play_dead_line.png", "data/trick_play_dead.task"},
};

// A value of 1 selects the curved variants (index 1) of the intro and instruction speech.
const uint8_t TaskWindow::_trickContainsCurves[TRICK_COUNT] = {1, 0, 0, 1, 0, 1, 0, 1, 1, 0};

// Puppy animation sequences: backflip, sit pose, bark, lay pose, sit-up pose, bow,
// crawl, dance, handstand, playdead.
const int32_t TaskWindow::TrickAnims[TRICK_COUNT] = {24, 52, 20, 50, 53, 25, 26, 45, 31, 36};
const int32_t TaskWindow::TrickAnimLoopCounts[TRICK_COUNT] = {1, 1, 1, 1, 1, 1, 2, 3, 1, 1};

// Indexed by trick and played when that trick's menu box is pressed.
const char* const TaskWindow::_trickAudioCallouts[TRICK_COUNT] = {
    "WV2_BN0837.ogg", "WV2_BN0829.ogg", "WV2_BN0830.ogg", "WV2_BN0838.ogg", "WV2_BN0831.ogg",
    "WV2_BN0835.ogg", "WV2_BN0834.ogg", "WV2_BN0005.ogg", "WV2_BN0839.ogg", "WV2_BN0836.ogg",
};

const char* const TaskWindow::LearnTrickAnimCallout[TRICK_COUNT] = {
    "WV2_BN1765.ogg", "WV2_BN1766.ogg", "WV2_BN1767.ogg", "WV2_BN1768.ogg", "WV2_BN1769.ogg",
    "WV2_BN1770.ogg", "WV2_BN1771.ogg", "WV2_BN1772.ogg", "WV2_BN1773.ogg", "WV2_BN1774.ogg",
};

namespace {

const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const LIMIT_SOUND = "h_KROM_LimitSfx_6.ogg";
const char* const MENU_SPEECH = "WV2_BN0828.ogg";
const char* const QUESTION_MARK = "shared/question_mark.png";
const char* const SUCCESS_SOUND = "TrickAccomplished_Sfx.wav";
const char* const QUARTER_SILENCE = "quarter_second_silence.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const ONE_SILENCE = "one_second_silence.ogg";

// [straight, curved]
const char* const INTRO_SPEECH[2] = {"WV2_BN0840.ogg", "WV2_BN0842.ogg"};
const char* const INSTRUCTION_SPEECH[2] = {"WV2_BN0841.ogg", "WV2_BN0843.ogg"};
const char* const LATER_INSTRUCTION_SPEECH[2] = {"WV2_BN0849.ogg", "WV2_BN0850.ogg"};

// One of these is picked with Random::next(5) after each failed stroke; PRAISE is picked the same
// way in playPerformTrickCASequence().
const char* const ENCOURAGEMENT[5] = {"WV2_BN0029.ogg", "WV2_BN0018.ogg", "WV2_BN0852.ogg", "WV2_BN0041.ogg",
                                      "WV2_BN0853.ogg"};
const char* const PRAISE[5] = {"WV2_BN0845.ogg", "WV2_BN0820.ogg", "WV2_BN0846.ogg", "WV2_BN0847.ogg",
                               "WV2_BN0848.ogg"};

// The blink period given to each BlinkController. END_DOT_BLINK_TIME is how long, in the time
// units passed to update(), the end dot blinks in the intro before drawing starts.
const uint32_t BLINK_INTERVAL = 250;
const unsigned int END_DOT_BLINK_TIME = 2000;

// Bit masks tested against the button state in processButtonEvent().
const uint32_t LIMIT_BUTTONS = 0xd3;
const uint32_t LEFT_BUTTON = 0x8;
const uint32_t RIGHT_BUTTON = 0x4;
const uint32_t HINT_BUTTON = 0x200;
const uint32_t BACK_BUTTONS = 0x120;

Vector3<tFixed> pictureOffset()
{
    return Vector3<tFixed>(tFixed(7), tFixed(11), tFixed(0));
}

NodePtr newUINode()
{
    NodePtr node(new Node());
    // Gives each UI node a BoundingRectangle as its world bound.
    node->worldBound.reset(new BoundingRectangle());
    return node;
}

typedef AudioPlayer::AudioEvent::MethodDelegate<TaskWindow> AudioCallback;
typedef UIBase::UIEvent::MethodDelegate<TaskWindow> UICallback;

void blink(const SpatialPtr& dot)
{
    if (!dot) {
        return;
    }
    // All controllers are removed first, so repeated calls never stack blinkers; any other
    // controller on the dot is removed too.
    dot->removeAllControllers();
    boost::shared_ptr<BlinkController> blinker(new BlinkController(BLINK_INTERVAL));
    dot->addController(blinker);
    blinker->play();
}

void stopBlinking(const SpatialPtr& dot)
{
    if (dot) {
        dot->removeAllControllers();
    }
}

void setCull(const SpatialPtr& spatial, CullingMode::Type mode)
{
    if (spatial) {
        spatial->cullMode = mode;
    }
}

} // namespace

// selectedTrick -1 means no trick is chosen, and task stays null until initNewTask().
TaskWindow::TaskWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer, UIManager& uiManager)
    : phase(0), step(0), stepStartTime(0), now(0), waitingForSpeech(false), sceneManager(sceneManager),
      audioPlayer(audioPlayer), uiManager(uiManager), playerData(SnorvelPlayer::getCurrentPlayerData()), task(nullptr),
      firstVisibleTrick(0), selectedTrick(-1), failedAttempts(0), currentLine(0), touchPhase(TOUCH_PRESS),
      lastTouchState(0), showDebugDots(false), atTrainingCentre(false), selectedTrickUnlocked(false),
      skipInstructions(false), openedForTracing(false)
{
}

TaskWindow::~TaskWindow()
{
    delete task;
    task = nullptr;
}

void TaskWindow::load()
{
    tracingNode = newUINode();
    menuNode = newUINode();
    dotsNode = newUINode();

    // tracingNode and menuNode each get their backdrop; later phases switch between them through
    // cullMode.
    tracingNode->addChild(sceneManager.getSprite("shared/trick_menu_top.png", PixelFormat::RGBA4444));
    menuNode->addChild(sceneManager.getSprite("shared/trick_menu_base.png", PixelFormat::RGBA4444));

    leftArrow = Button::create(sceneManager, "shared/trick_arrow_left", false);
    rightArrow = Button::create(sceneManager, "shared/trick_arrow_right", false);
    leftArrow->releaseEvent += new UICallback(this, &TaskWindow::leftArrowCallback);
    rightArrow->releaseEvent += new UICallback(this, &TaskWindow::rightArrowCallback);
    menuNode->addChild(leftArrow);
    menuNode->addChild(rightArrow);

    for (int i = 0; i < TRICK_COUNT; ++i) {
        ButtonPtr box = Button::create(sceneManager, "shared/trick_box", false);
        // userData carries the trick index that trickButtonCallback() reads back. The box shows
        // the trick's picture only once the trick is learned.
        box->userData = i;
        box->releaseEvent += new UICallback(this, &TaskWindow::trickButtonCallback);
        const std::string picture =
            playerData->isTrickLearned(static_cast<TrickType::Type>(i)) ? _trickData[i][0] : QUESTION_MARK;
        SpritePtr sprite = sceneManager.getSprite(picture, PixelFormat::RGBA4444);
        sprite->movePosition(pictureOffset());
        box->setChild(sprite, 2);
        trickButtons.push_back(box);
        menuNode->addChild(box);
    }

    ButtonPtr exitButton = Button::create(sceneManager, "shared/exit", false);
    exitButton->releaseEvent += new UICallback(this, &TaskWindow::exitButtonCallback);
    exitButton->movePosition(Vector3<tFixed>(tFixed(240), tFixed(45), tFixed(0)));
    menuNode->addChild(exitButton);

    // Starts with trick 0's line; updateTaskIntro() swaps it for the selected trick's line.
    trickLineSprite = sceneManager.getSprite(_trickData[0][1], PixelFormat::RGBA4444);
    tracingNode->addChild(trickLineSprite);

    currentTrickNode.reset(new Node());
    tracingNode->addChild(currentTrickNode);
    currentTrickNode->addChild(sceneManager.getSprite("shared/trick_box_up.png", PixelFormat::RGBA4444));
    currentTrickNode->setPosition(Vector3<tFixed>(tFixed(0), tFixed(170), tFixed(1)));

    // Screen slots for the visible boxes; updateMenu() places box i in slot i - firstVisibleTrick.
    trickBoxPositions = {Vector3<tFixed>(tFixed(85), tFixed(0), tFixed(0)),
                         Vector3<tFixed>(tFixed(135), tFixed(0), tFixed(0)),
                         Vector3<tFixed>(tFixed(185), tFixed(0), tFixed(0))};

    updateMenu();
    updateArrows();

    dotsNode->cullMode = CullingMode::NEVER;
    tracingNode->addChild(dotsNode);

    // Everything is built hidden; open() or showTracingWindow() shows the window.
    tracingNode->cullMode = CullingMode::ALWAYS;
    menuNode->cullMode = CullingMode::ALWAYS;
    addChild(menuNode);
    addChild(tracingNode);
    cullMode = CullingMode::ALWAYS;
}

std::string TaskWindow::getTrickImage(int trick, bool force)
{
    if (trick < 0 || trick >= TRICK_COUNT) {
        return QUESTION_MARK;
    }
    // force shows a trick's real icon even before it is learned, as the current-trick box needs.
    // Out-of-range indices give the question mark.
    if (force || playerData->isTrickLearned(static_cast<TrickType::Type>(trick))) {
        return _trickData[trick][0];
    }
    return QUESTION_MARK;
}

void TaskWindow::updateIcons()
{
    // Runs on each open(), so newly learned tricks show their icons.
    for (int i = 0; i < TRICK_COUNT && i < static_cast<int>(trickButtons.size()); ++i) {
        SpritePtr sprite = sceneManager.getSprite(getTrickImage(i, false), PixelFormat::RGBA4444);
        sprite->movePosition(pictureOffset());
        trickButtons[i]->setChild(sprite, 2);
    }
}

void TaskWindow::updateMenu()
{
    for (int i = 0; i < static_cast<int>(trickButtons.size()); ++i) {
        // Only the run of VISIBLE_BOXES boxes starting at firstVisibleTrick is shown; the rest are
        // hidden.
        if (i >= firstVisibleTrick && i <= firstVisibleTrick + VISIBLE_BOXES - 1) {
            trickButtons[i]->cullMode = CullingMode::NEVER;
            trickButtons[i]->setPosition(trickBoxPositions[i - firstVisibleTrick]);
        } else {
            trickButtons[i]->cullMode = CullingMode::ALWAYS;
        }
    }
}

void TaskWindow::updateArrows()
{
    // lastPage is the highest value firstVisibleTrick reaches. The left arrow is hidden at 0, the
    // right arrow at lastPage, and both are shown in between.
    const int lastPage = static_cast<int>(trickButtons.size()) - VISIBLE_BOXES;
    if (firstVisibleTrick == 0) {
        leftArrow->cullMode = CullingMode::ALWAYS;
    } else if (firstVisibleTrick == lastPage) {
        rightArrow->cullMode = CullingMode::ALWAYS;
    } else {
        leftArrow->cullMode = CullingMode::NEVER;
        rightArrow->cullMode = CullingMode::NEVER;
    }
}

void TaskWindow::leftArrowCallback(const UIEventArgs&)
{
    // At the edge the press is ignored, with no sound.
    if (firstVisibleTrick < 1) {
        return;
    }
    audioPlayer.playSfx(std::string(SELECT_SOUND));
    --firstVisibleTrick;
    updateMenu();
    updateArrows();
}

void TaskWindow::rightArrowCallback(const UIEventArgs&)
{
    if (firstVisibleTrick >= static_cast<int>(trickButtons.size()) - VISIBLE_BOXES) {
        return;
    }
    audioPlayer.playSfx(std::string(SELECT_SOUND));
    ++firstVisibleTrick;
    updateMenu();
    updateArrows();
}

void TaskWindow::trickButtonCallback(const UIEventArgs& args)
{
    // Selection works only in the menu phase; the sender's userData is the trick index.
    if (phase != 0 || args.sender == nullptr) {
        return;
    }
    const int trick = static_cast<int>(args.sender->userData);
    if (trick < 0 || trick >= TRICK_COUNT) {
        return;
    }
    std::printf("%d\n", trick);
    audioPlayer.playSfx(std::string(SELECT_SOUND));
    // A learned trick becomes selectedTrick, which updateTaskMenu() notices on the next update to
    // start the intro. Otherwise nothing is selected, and the unlocked flag is kept for
    // trickButtonAudioCallback() once the callout finishes.
    if (playerData->isTrickLearned(static_cast<TrickType::Type>(trick))) {
        audioPlayer.playSpeech(_trickAudioCallouts[trick]);
        selectedTrick = trick;
        updateCurrentTrickNode();
    } else {
        selectedTrickUnlocked = playerData->isTrickUnlocked(static_cast<TrickType::Type>(trick));
        audioPlayer.playSpeech(_trickAudioCallouts[trick],
                               new AudioCallback(this, &TaskWindow::trickButtonAudioCallback));
    }
}

void TaskWindow::trickButtonAudioCallback(const AudioEventArgs& args)
{
    // Only a completed callout continues; a stopped one raises no trickNotKnownEvent.
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    trickNotKnownEvent(VOID());
    // The follow-up line depends first on whether the trick is unlocked, then on atTrainingCentre.
    const char* reply = !selectedTrickUnlocked ? "WV2_BN1783.ogg"
                        : atTrainingCentre     ? "WV2_BN1782.ogg"
                                               : "WV2_BN1627.ogg";
    audioPlayer.playSpeechList({"WV2_BN1781.ogg", HALF_SILENCE, reply});
}

void TaskWindow::exitButtonCallback(const UIEventArgs&)
{
    if (phase != 0) {
        return;
    }
    step = 0;
    // The window closes on the next update() through phase 5.
    stepStartTime = now;
    phase = 5;
}

void TaskWindow::updateCurrentTrickNode()
{
    if (selectedTrick < 0) {
        return;
    }
    // force is true because a trick opened through showTracingWindow() may not be learned yet.
    SpritePtr sprite = sceneManager.getSprite(getTrickImage(selectedTrick, true), PixelFormat::RGBA4444);
    sprite->movePosition(pictureOffset());
    currentTrickNode->setChild(sprite, 1);
}

void TaskWindow::open(bool skip)
{
    step = 0;
    stepStartTime = now;
    touchPhase = TOUCH_PRESS;
    selectedTrick = -1;
    skipInstructions = skip;
    failedAttempts = 0;
    phase = 0;
    waitingForSpeech = false;
    currentLine = 0;
    lastTouchState = 0;
    showDebugDots = false;
    openedForTracing = false;

    updateIcons();

    // The active UI scene is saved here and restored by close().
    previousUIScene = uiManager.activeUIScene;
    uiManager.setActiveUIScene(menuNode, true);
    cullMode = CullingMode::NEVER;
    audioPlayer.playSpeech(MENU_SPEECH);
}

void TaskWindow::close()
{
    if (audioPlayer.isSpeechPlaying()) {
        audioPlayer.stopSpeech();
    }
    // selectedTrick is -1 after abandonTracing() or after a back press in a window opened by
    // showTracingWindow(). It keeps the trick after a success.
    trickMenuEvent(static_cast<TrickNames::Type>(selectedTrick));
    delete task;
    task = nullptr;
    skipInstructions = false;
    cullMode = CullingMode::ALWAYS;
    uiManager.setActiveUIScene(previousUIScene, true);
    previousUIScene.reset();
}

void TaskWindow::processButtonEvent(const Quendral::Kavo::tButtonData2& data)
{
    if (!isShown()) {
        return;
    }
    const uint32_t m = data.buttonState;
    const UIEventArgs noSender(0, 0, nullptr);

    // The limit buttons are tested first and shadow left and right. Hint and back are tested
    // separately, so one event can act on several bits.
    if (m & LIMIT_BUTTONS) {
        audioPlayer.playSfx(std::string(LIMIT_SOUND));
    } else if (m & LEFT_BUTTON) {
        if (phase == 0) {
            leftArrowCallback(noSender);
        } else {
            audioPlayer.playSfx(std::string(LIMIT_SOUND));
        }
    } else if (m & RIGHT_BUTTON) {
        if (phase == 0) {
            rightArrowCallback(noSender);
        } else {
            audioPlayer.playSfx(std::string(LIMIT_SOUND));
        }
    }

    if (m & HINT_BUTTON) {
        if (phase == 0) {
            audioPlayer.playSpeech(MENU_SPEECH);
        } else if (phase == 3) {
            step = 0;
            stepStartTime = now;
            phase = 2;
            playPerformTrickWASequence(true);
        } else {
            audioPlayer.playSfx(BaseAudio::LIMIT);
        }
    }

    if (m & BACK_BUTTONS) {
        if (phase == 0) {
            phase = 5;
            step = 0;
            stepStartTime = now;
        } else if (phase == 3) {
            // A window opened by showTracingWindow() has no menu to return to, so back closes it
            // with no trick; otherwise back returns to the menu, whose step 0 clears the dots.
            if (openedForTracing) {
                selectedTrick = -1;
                phase = 5;
            } else {
                phase = 0;
            }
            step = 0;
            stepStartTime = now;
        }
    }
}

void TaskWindow::showTracingWindow(TrickType::Type trick, bool skip)
{
    // Skips the menu: the trick goes straight to phase 1, with menuNode made the active UI scene
    // but hidden.
    if (trick < 0 || trick >= TRICK_COUNT) {
        return;
    }
    skipInstructions = skip;
    openedForTracing = true;
    failedAttempts = 0;
    waitingForSpeech = false;
    currentLine = 0;
    touchPhase = TOUCH_PRESS;
    lastTouchState = 0;
    showDebugDots = false;

    previousUIScene = uiManager.activeUIScene;
    uiManager.setActiveUIScene(menuNode, true);

    menuNode->cullMode = CullingMode::ALWAYS;
    cullMode = CullingMode::NEVER;

    // Dots from a previous task are dropped before the new task adds its own.
    dotsNode->removeAllChildren();

    selectedTrick = trick;
    updateCurrentTrickNode();

    stepStartTime = now;
    phase = 1;
    step = 0;
}

void TaskWindow::update(unsigned int time)
{
    if (!isShown()) {
        return;
    }
    now = time;
    switch (phase) {
    case 0:
        updateTaskMenu();
        break;
    case 1:
        updateTaskIntro();
        break;
    case 2:
        updateTaskHelp();
        break;
    case 3:
        updateTaskDraw();
        break;
    case 4:
        updateTaskOutro();
        break;
    case 5:
        // Phase 5 closes on the update after it is set, whichever path set it.
        close();
        break;
    default:
        break;
    }
}

void TaskWindow::updateTaskMenu()
{
    // Step 0 runs once per visit to reset the menu; step 1 waits for trickButtonCallback() to set
    // selectedTrick.
    if (step == 0) {
        selectedTrick = -1;
        dotsNode->removeAllChildren();
        tracingNode->cullMode = CullingMode::ALWAYS;
        menuNode->cullMode = CullingMode::NEVER;
        step = 1;
        stepStartTime = now;
    } else if (step == 1) {
        if (selectedTrick != -1) {
            phase = 1;
            step = 0;
            stepStartTime = now;
        }
    }
}

bool TaskWindow::isTaskTraceable() const
{
    // Traceable means a loaded task, a line the task accepts, and both guide dots created by
    // initGuideDots().
    if (task == nullptr || !task->isTraceable(currentLine)) {
        return false;
    }
    TaskLine& line = task->_lines[currentLine];
    return line.getStartGuideDot() && line.getEndGuideDot();
}

void TaskWindow::abandonTracing()
{
    std::printf("TASK NOT TRACEABLE: %s\n", selectedTrick >= 0 ? _trickData[selectedTrick][2].c_str() : "");
    selectedTrick = -1;
    phase = 5;
    step = 0;
    stepStartTime = now;
}

void TaskWindow::updateTaskIntro()
{
    // A value of 1 selects the curved speech variants.
    const int curved =
        (selectedTrick >= 0 && selectedTrick < TRICK_COUNT && _trickContainsCurves[selectedTrick] == 1) ? 1 : 0;
    switch (step) {
    case 0:
        // With skipInstructions no speech is queued and waitingForSpeech stays false, so step 1
        // proceeds on the next update.
        if (!skipInstructions) {
            waitingForSpeech = true;
            audioPlayer.playSpeechList({INTRO_SPEECH[curved], HALF_SILENCE},
                                       new AudioCallback(this, &TaskWindow::speechDoneCallback));
        }
        step = 1;
        stepStartTime = now;
        break;
    case 1: {
        // Waits for speechDoneCallback() to clear the flag.
        if (waitingForSpeech) {
            return;
        }
        tracingNode->cullMode = CullingMode::NEVER;
        menuNode->cullMode = CullingMode::ALWAYS;

        // The line picture is swapped for this trick's before the task is built.
        tracingNode->removeChild(trickLineSprite);
        trickLineSprite = sceneManager.getSprite(_trickData[selectedTrick][1], PixelFormat::RGBA4444);
        tracingNode->addChild(trickLineSprite);

        initNewTask(_trickData[selectedTrick][2]);
        initCurrTaskLine(0);
        // A task without a traceable first line closes the window instead.
        if (!isTaskTraceable()) {
            abandonTracing();
            return;
        }

        if (!skipInstructions) {
            // The start dot blinks while the instruction plays; step 2 moves the blinking to the
            // end dot.
            blink(task->_lines[currentLine].getStartGuideDot());
            waitingForSpeech = true;
            audioPlayer.playSpeechList({INSTRUCTION_SPEECH[curved]},
                                       new AudioCallback(this, &TaskWindow::speechDoneCallback));
        }
        step = 2;
        stepStartTime = now;
        break;
    }
    case 2:
        if (waitingForSpeech) {
            return;
        }
        stopBlinking(task->_lines[currentLine].getStartGuideDot());
        if (!skipInstructions) {
            blink(task->_lines[currentLine].getEndGuideDot());
        }
        step = 3;
        stepStartTime = now;
        break;
    case 3:
        // An unsigned time difference: with stepStartTime 5000, drawing starts on the first update
        // after 7000. Guide dots 0 and 1 are both shown, whichever of them is start or end.
        if (now - stepStartTime > END_DOT_BLINK_TIME || skipInstructions) {
            TaskLine& line = task->_lines[currentLine];
            stopBlinking(line.getEndGuideDot());
            line.setGuideDotCullingMode(0, CullingMode::NEVER);
            line.setGuideDotCullingMode(1, CullingMode::NEVER);
            stepStartTime = now;
            phase = 3;
            step = 0;
        }
        break;
    default:
        break;
    }
}

void TaskWindow::initNewTask(const std::string& file)
{
    // Any previous task is freed before the new one is built from the file under
    // System::getPath().
    delete task;
    task = nullptr;
    task = new Task(System::getPath() + file);
    task->_audioPlayer = &audioPlayer;
    for (TaskLine& line : task->_lines) {
        // Dots are placed for a frame 240 pixels high. Debug dots start hidden and are shown per
        // line by initCurrTaskLine().
        line.addDebugDots(sceneManager, dotsNode, 240);
        line.addBlackDots(sceneManager, dotsNode, 240);
        line.toggleDebugDots(false);
        line.initGuideDots(sceneManager);
        for (const auto& dot : line._guideDots) {
            if (dot) {
                dotsNode->addChild(dot);
            }
        }
    }
}

void TaskWindow::initCurrTaskLine(const int& line)
{
    currentLine = line;
    if (task == nullptr) {
        return;
    }
    const int lines = static_cast<int>(task->_lines.size());
    // With debug drawing on, the previous line's debug dots are hidden before the new line's are
    // shown.
    if (task->_debugDraw == 1 && line > 0 && line - 1 < lines) {
        task->_lines[line - 1].toggleDebugDots(false);
    }
    if (line >= 0 && line < lines) {
        task->newQuestion();
        if (showDebugDots && task->_debugDraw == 1) {
            task->_lines[line].toggleDebugDots(true);
        }
    }
}

void TaskWindow::updateTaskHelp()
{
    // Runs for one pass only: the guide dots are re-shown and phase 3 restarts at step 0, which
    // calls newAnswer() and so resets the attempt.
    if (isTaskTraceable()) {
        TaskLine& line = task->_lines[currentLine];
        line.setGuideDotCullingMode(0, CullingMode::NEVER);
        line.setGuideDotCullingMode(1, CullingMode::NEVER);
    }
    stepStartTime = now;
    phase = 3;
    step = 0;
}

void TaskWindow::updateTaskDraw()
{
    if (!isTaskTraceable()) {
        abandonTracing();
        return;
    }
    // Step 0 begins an attempt once per entry into phase 3; from then on, touches drive
    // touchPhase.
    if (step == 0) {
        task->newAnswer();
        touchPhase = TOUCH_PRESS;
        step = 1;
        stepStartTime = now;
    } else if (step == 1) {
        step = 2;
        stepStartTime = now;
    }
    // The result is read only after processTouchEvent() has set TOUCH_NONE, that is, once a stroke
    // has ended.
    if (touchPhase != TOUCH_NONE) {
        return;
    }
    const int result = task->_result;
    if (result == RESULT_SUCCESS) {
        audioPlayer.playWav(SUCCESS_SOUND, false);
        TaskLine& line = task->_lines[currentLine];
        // Restore-point dots 2 and 3 are hidden on success.
        line.setGuideDotCullingMode(2, CullingMode::ALWAYS);
        line.setGuideDotCullingMode(3, CullingMode::ALWAYS);
        stepStartTime = now;
        phase = 4;
        step = 0;
        failedAttempts = 0;
        trickCompletedEvent(TrickCompletedEventArgs{true});
    } else if (result >= RESULT_WRONG_START && result <= RESULT_WRONG_DOT) {
        ++failedAttempts;
        stepStartTime = now;
        phase = 2;
        step = 0;
        trickCompletedEvent(TrickCompletedEventArgs{false});
        playPerformTrickWASequence(false);
    }
}

void TaskWindow::updateTaskOutro()
{
    // Phase 4 takes one update: it hides both nodes and sets phase 5.
    tracingNode->cullMode = CullingMode::ALWAYS;
    menuNode->cullMode = CullingMode::ALWAYS;
    stepStartTime = now;
    phase = 5;
    step = 0;
}

void TaskWindow::verifyTaskAnswer() {}

void TaskWindow::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    // Any state but 0 counts as down.
    const int state = touch.touchState;
    const bool down = state != 0;
    if (isShown() && phase == 3 && isTaskTraceable()) {
        // Touch coordinates are taken as whole pixels.
        const Vector2<tFixed> p(tFixed(static_cast<int>(touch.x)), tFixed(static_cast<int>(touch.y)));
        TaskLine& line = task->_lines[currentLine];
        if (touchPhase == TOUCH_PRESS) {
            // A press counts only on the up-to-down edge. lastTouchState is updated on every
            // event, in any phase, so a touch already held when phase 3 starts is ignored until it
            // is lifted.
            if (lastTouchState == 0 && down) {
                task->verifyTouch(currentLine, TOUCH_PRESS, p);
                task->showBlackDotsOnLine(currentLine);
                touchPhase = TOUCH_DRAG;
                // Results at or below RESULT_SUCCESS leave the attempt alive, so the start dot is
                // hidden; higher values are failures.
                if (task->_result <= RESULT_SUCCESS) {
                    setCull(line.getStartGuideDot(), CullingMode::ALWAYS);
                }
            }
        } else if (touchPhase == TOUCH_DRAG) {
            if (lastTouchState != 0) {
                if (down) {
                    // Reaching the end point with at least half the points traced ends the stroke
                    // while the finger is still down.
                    if (task->isAtEndPoint(currentLine, p, true) && line.isComplete()) {
                        touchPhase = TOUCH_RELEASE;
                        task->verifyTouch(currentLine, TOUCH_RELEASE, p);
                        task->showBlackDotsOnLine(currentLine);
                        touchPhase = TOUCH_NONE;
                    } else {
                        task->verifyTouch(currentLine, TOUCH_DRAG, p);
                        task->showBlackDotsOnLine(currentLine);
                        // A failing drag ends the stroke at once, and updateTaskDraw() then reads
                        // the failure.
                        if (task->_result > RESULT_SUCCESS) {
                            touchPhase = TOUCH_NONE;
                        }
                    }
                    setCull(line.getEndGuideDot(),
                            task->isAtEndPoint(currentLine, p, false) ? CullingMode::ALWAYS : CullingMode::NEVER);
                } else {
                    // Lifting the finger checks the stroke as a release.
                    touchPhase = TOUCH_RELEASE;
                    task->verifyTouch(currentLine, TOUCH_RELEASE, p);
                    task->showBlackDotsOnLine(currentLine);
                    touchPhase = TOUCH_NONE;
                }
            }
        }
    }
    lastTouchState = state;
}

void TaskWindow::playPerformTrickWASequence(bool help)
{
    const int curved =
        (selectedTrick >= 0 && selectedTrick < TRICK_COUNT && _trickContainsCurves[selectedTrick] == 1) ? 1 : 0;
    std::vector<std::string> list;
    // Help opens with two quarter silences, a failure with a random encouragement and a half
    // silence. Either way, item 2 is the instruction, which the callback uses to move the
    // blinking.
    if (help) {
        list.push_back(QUARTER_SILENCE);
        list.push_back(QUARTER_SILENCE);
    } else {
        list.push_back(ENCOURAGEMENT[Random::next(5)]);
        list.push_back(HALF_SILENCE);
    }
    // The INSTRUCTION_SPEECH line plays for help and on the first failure; later failures get the
    // LATER_INSTRUCTION_SPEECH variant.
    list.push_back(failedAttempts == 1 || help ? INSTRUCTION_SPEECH[curved] : LATER_INSTRUCTION_SPEECH[curved]);
    list.push_back(ONE_SILENCE);
    list.push_back(ONE_SILENCE);
    audioPlayer.playSpeechList(list, new AudioCallback(this, &TaskWindow::trickWASequenceAudioCallback));
}

void TaskWindow::trickWASequenceAudioCallback(const AudioEventArgs& args)
{
    if (task == nullptr || currentLine < 0 || currentLine >= static_cast<int>(task->_lines.size())) {
        return;
    }
    TaskLine& line = task->_lines[currentLine];
    SpatialPtr startDot = line.getStartGuideDot();
    SpatialPtr endDot = line.getEndGuideDot();
    if (args.kind == AudioEventArgs::NEXT_ITEM) {
        // Item 1 starts the start dot blinking; item 2 stops it, hides it and makes the end dot
        // blink.
        if (args.index == 1) {
            blink(startDot);
        } else if (args.index == 2) {
            if (startDot) {
                ControllerPtr first = startDot->getController(0);
                if (first) {
                    first->stop();
                }
                startDot->cullMode = CullingMode::ALWAYS;
            }
            if (endDot) {
                endDot->removeAllControllers();
                boost::shared_ptr<BlinkController> blinker(new BlinkController(BLINK_INTERVAL));
                endDot->addController(blinker);
                endDot->cullMode = CullingMode::NEVER;
                blinker->play();
            }
        }
    } else if (args.kind == AudioEventArgs::COMPLETED || args.kind == AudioEventArgs::STOPPED) {
        // When the list ends or is stopped, blinking stops and both dots are left shown.
        stopBlinking(startDot);
        stopBlinking(endDot);
        setCull(startDot, CullingMode::NEVER);
        setCull(endDot, CullingMode::NEVER);
    }
}

void TaskWindow::speechDoneCallback(const AudioEventArgs& args)
{
    // A stopped list counts as done, so interrupted speech never leaves the intro waiting.
    if (args.kind == AudioEventArgs::COMPLETED || args.kind == AudioEventArgs::STOPPED) {
        waitingForSpeech = false;
    }
}

void TaskWindow::playPerformTrickCASequence()
{
    // The count is raised in unsigned arithmetic, where overflow wraps instead of being undefined.
    const uint32_t performed = static_cast<uint32_t>(playerData->tricksPerformed) + 1u;
    playerData->tricksPerformed = static_cast<int32_t>(performed);

    std::vector<std::string> list = {ONE_SILENCE, ONE_SILENCE, ONE_SILENCE, PRAISE[Random::next(5)]};
    // From the tenth performance on, a follow-up line is added: one when the last learned trick is
    // below the highest unlocked, another when they are equal and the highest is at most 8. For
    // example, last 3 and highest 5 adds the first.
    if (performed > 9) {
        const int last = playerData->getLastTrickLearned();
        const int highest = playerData->getHighestUnlockedTrick();
        if (last < highest) {
            list.push_back(HALF_SILENCE);
            list.push_back("WV2_BN1785.ogg");
        } else if (last == highest && highest <= 8) {
            list.push_back(HALF_SILENCE);
            list.push_back("WV2_BN1786.ogg");
        }
    }
    audioPlayer.playSpeechList(list);
}

} // namespace Tolvane
