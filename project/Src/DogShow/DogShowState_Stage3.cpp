/*
 * Runs the dog show's third round, a three-question math quiz in which the player touches one of
 * three choice bubbles, hears spoken feedback, then receives a star result. `update` drives a
 * state machine: INTRO, QUESTION, ANSWER (and on a wrong pick REPEAT_QUESTION back to ANSWER),
 * then OUTRO and FINISHED. Each state starts its speech at subStep 0, then waits for
 * `speechDoneCallback` to clear `speechPlaying`. Scene objects are built once in `buildScene` and
 * reattached on every `load`. A hint pushes a tutorial state and sets `inTutorial`, so the
 * following exit, enter and load skip teardown, new log records and rebuilding.
 */
#include "DogShow/DogShowState_Stage3.h"

#include "DogShow/DogShowState.h"
#include "Progress/ActivityLogEvent.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyEyeEmotions.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Framework/FlashState.h>
#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/BlinkController.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <CSystemData.h>
#include <KavoInputTypes.h>

#include <algorithm>

namespace Tolvane {

namespace {

// Binds a member function of this stage as an audio completion handler; `speak` uses it.
typedef AudioPlayer::AudioEvent::MethodDelegate<DogShowState_Stage3> Stage3Delegate;

const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";

// Skips a null parent or a null child, so a sprite that failed to load is simply left out.
void attach(const NodePtr& parent, const SpatialPtr& child)
{
    if (parent && child) {
        parent->addChild(child);
    }
}

// Builds a vector from raw fixed-point bit patterns rather than whole-number values; the camera
// setup uses it.
Vector3<tFixed> rawVector(int32_t x, int32_t y, int32_t z)
{
    return Vector3<tFixed>(tFixed::fromRaw(x), tFixed::fromRaw(y), tFixed::fromRaw(z));
}

} // namespace

// Each row is x, y, width and height of a bubble's touch area. Right and bottom edges count as
// inside, so bubble 0 takes x 19..95 and y 39..109.
const int32_t DogShowState_Stage3::choiceRect[3][4] = {{19, 39, 76, 70}, {123, 15, 77, 63}, {229, 31, 73, 71}};

// Indexed by the tutorial kind constants; the chosen name is appended to the base tutorial path.
const char* const DogShowState_Stage3::TUTORIAL_APPS[3] = {"NumberTutorial", "CountingObjectsTutorial",
                                                           "MathFactsTutorial"};

// Each bubble starts enabled with its own blink controller, which `buildScene` adds to the bubble
// sprite.
DogShowState_Stage3::ChoiceBubble::ChoiceBubble() : enabled(true), blinkController(new BlinkController(250)) {}

DogShowState_Stage3::ChoiceBubble::~ChoiceBubble() {}

// Questions, choices and counters start empty; the level pair comes from the saved player when
// there is one.
DogShowState_Stage3::DogShowState_Stage3(DogShowState& dogShow)
    : activityStarted(false), dogShow(dogShow), inTutorial(false), currentState(INTRO), subStep(0), stateTime(0),
      currentTime(0), speechPlaying(false), questionNumber(0), questionType(9), itemType(6), level(0), subLevel(0),
      minValue(0), maxValue(0), maxTotal(0), answer(0), operand1(0), operand2(0), choices{0, 0, 0},
      correctChoice(-1), selectedChoice(-1), choiceMade(false), answeredCorrectly(false), firstTry(true),
      numPerfectAnswers(0), numWrongAnswers(0), roundStars(0)
{
    if (player != nullptr) {
        // A damaged save may hold a pair outside the grid: bring it in.
        level = std::min(std::max(static_cast<int>(player->mathLevel), 0), LEVELS - 1);
        // Clamped against the already-clamped `level`, so the `SUB_LEVELS` lookup stays inside the
        // table.
        subLevel = std::min(std::max(static_cast<int>(player->mathSubLevel), 0), SUB_LEVELS[level] - 1);
    }
}

DogShowState_Stage3::~DogShowState_Stage3()
{
    activityLog.reset();
    gameAreaLog.reset();
    gameLog.reset();
    for (int i = 2; i >= 0; --i) {
        starSprites[i].reset();
    }
    starPanel.reset();
    equationBox.reset();
    questionText.reset();
    arenaScene.reset();
    puppy.reset();
}

// ---- lifecycle ----

void DogShowState_Stage3::enter()
{
    // When coming back from a tutorial, `inTutorial` is still true, so the log records opened on
    // first entry are kept rather than replaced.
    if (!inTutorial) {
        gameLog.reset(new GameLogEvent("SH"));
        gameAreaLog.reset(new GameAreaLogEvent("16"));
    }
    SnorvelGameState::enter();
}

void DogShowState_Stage3::setupLoadingScreen(boost::shared_ptr<Node> node)
{
    if (!node) {
        return;
    }
    // A null node is ignored; each image is attached only if its sprite loads.
    for (const char* name : {"shared/curtains.png", "shared/round_3.png"}) {
        attach(node, sceneManager.getSprite(name, PixelFormat::RGBA4444));
    }
}

void DogShowState_Stage3::load()
{
    // Returning from a tutorial reuses the kept scene and ends tutorial mode. Otherwise the scene
    // is built. Attaching is needed in both cases.
    if (inTutorial) {
        inTutorial = false;
    } else {
        buildScene();
    }
    attachScene();
    uiManager.setActiveUIScene(uiRoot, true);
    SnorvelGameState::load();
}

void DogShowState_Stage3::buildScene()
{
    sceneManager.addSceneInfo("math_game");
    sceneManager.addSceneInfo("dog_show");
    arenaScene = varrow_helper::loadStaticScene("varrow/dogshow/arena_environment.VR2");

    equationBox = sceneManager.getSprite("math_game/equation_box.png", PixelFormat::RGBA4444);
    if (equationBox) {
        equationBox->setPosition(Vector3<tFixed>(tFixed(160), tFixed(30), tFixed(0)));
        setShown(equationBox, false);
    }

    // If the font file cannot be loaded, the default font is used. `spaceWidth` is set only when
    // some font exists.
    FontPtr font = Font::fromFile(System::getPath() + "fonts/QebCurry.ttf", 28);
    if (!font) {
        font = getDefaultFont();
    }
    if (font) {
        font->spaceWidth = 4;
    }
    questionText.reset(new Text(font, 150, 38, ColorRGBA<unsigned char>(0, 0, 0, 255)));
    questionText->horizontalAlignment = 1;
    questionText->verticalAlignment = 2;
    questionText->setPosition(Vector3<tFixed>(tFixed(160), tFixed(33), tFixed(0)));
    setShown(questionText, false);

    for (int i = 0; i < 3; ++i) {
        ChoiceBubble& bubble = bubbles[i];
        const std::string digit = std::to_string(i);
        bubble.bubbleSprite = sceneManager.getSprite("math_game/choice_bubbles_" + digit + ".png", PixelFormat::RGBA4444);
        if (bubble.bubbleSprite) {
            setShown(bubble.bubbleSprite, false);
            bubble.bubbleSprite->addController(bubble.blinkController);
        }
        bubble.highlightSprite =
            sceneManager.getSprite("math_game/choice_bubbles_HL_" + digit + ".png", PixelFormat::RGBA4444);
    }
    // Hides every highlight and sets `selectedChoice` to -1 without playing the select sound.
    setCurrentChoice(-1);

    if (player != nullptr) {
        int slot = player->activeSlot;
        // A saved slot outside 0..2 falls back to slot 0.
        if (slot < 0 || slot > 2) {
            slot = 0;
        }
        puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot, false, false, nullptr);
    }
    if (puppy) {
        puppy->setPosition(tFixed(0), tFixed(-70), tFixed(0));
        puppy->setRotation(Quaternion<tFixed>::identity());
        puppy->setEyeMood(PuppyEyeEmotions::NORMAL);
        // Registers the sequences pushed later: 4 on a right answer, 19 on a wrong one, 20 after
        // each answer, 45 in the outro, and 5 as the starting pose.
        for (int sequence : {5, 20, 4, 19, 45}) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(5), 0, tFixed::fromRaw(0), 0.0f);
        dogShow.loadDressupClothes(puppy, sceneManager);
    }

    starPanel.reset(new Node());
    setShown(starPanel, false);
    starPanel->setPosition(Vector3<tFixed>(tFixed(103), tFixed(20), tFixed(0)));
    attach(uiRoot, starPanel);
    attach(starPanel, sceneManager.getSprite("dog_show/star_rating_box.png", PixelFormat::RGBA4444));
    for (int i = 0; i < 3; ++i) {
        starSprites[i] =
            sceneManager.getSprite("dog_show/star" + std::to_string(i + 1) + ".png", PixelFormat::RGBA4444);
        setShown(starSprites[i], false);
        attach(starPanel, starSprites[i]);
    }
}

// The state's roots are new at every entry: put the kept members on them.
void DogShowState_Stage3::attachScene()
{
    attach(sceneRoot, arenaScene);
    attach(uiRoot, equationBox);
    attach(uiRoot, questionText);
    for (ChoiceBubble& bubble : bubbles) {
        attach(uiRoot, bubble.bubbleSprite);
        attach(uiRoot, bubble.highlightSprite);
        // A bubble disabled by a wrong pick does not get its content back after a tutorial.
        if (bubble.enabled) {
            attach(uiRoot, bubble.contentSprite);
        }
    }
    attach(sceneRoot, puppy);
    // The star panel was already put on `uiRoot` in `buildScene`; the parent check keeps it from
    // being added twice.
    if (starPanel && starPanel->parent == nullptr) {
        attach(uiRoot, starPanel);
    }
    // Moves the camera to a fixed eye and target while keeping its current up vector.
    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        camera->setLookAt(rawVector(static_cast<int32_t>(0xFFFD0CCD), static_cast<int32_t>(0xFF59C51F), 0x00300000),
                          rawVector(0x00000CCC, 0x00AA1C29, 0x0010122D), up);
    }
}

void DogShowState_Stage3::begin()
{
    if (audioPlayer != nullptr) {
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic("wv2_mus_DogShow.ogg", true);
    }
    // The activity record is created once per stage instance. `begin` runs again after a tutorial
    // and must not open a second record.
    if (!activityStarted) {
        activityLog.reset(new ActivityLogEvent("DS", "", levelText()));
        activityLog->questionId = static_cast<uint32_t>(levelAnswerValue());
        activityLog->exitValue = 0;
        activityStarted = true;
    }
    SnorvelGameState::begin();
}

void DogShowState_Stage3::exit()
{
    // Leaving for a tutorial keeps the scene and the logs. A real exit releases the sprites and
    // closes the records, marking a still-open activity as Abandoned. The dog's clothes are
    // restored either way.
    if (!inTutorial) {
        arenaScene.reset();
        questionText.reset();
        equationBox.reset();
        for (ChoiceBubble& bubble : bubbles) {
            bubble.bubbleSprite.reset();
            bubble.highlightSprite.reset();
            bubble.contentSprite.reset();
        }
    }
    dogShow.restoreOriginalClothes();
    if (!inTutorial) {
        if (activityOpen()) {
            activityLog->exit(ExitReason::Abandoned);
        }
        activityLog.reset();
        completeAndRelease(gameAreaLog);
        completeAndRelease(gameLog);
    }
    SnorvelGameState::exit();
}

void DogShowState_Stage3::update(unsigned int now)
{
    currentTime = now;
    switch (currentState) {
    case INTRO:
        updateIntro();
        break;
    case QUESTION:
        updateQuestion();
        break;
    case ANSWER:
        updateAnswer();
        break;
    case REPEAT_QUESTION:
        updateRepeatQuestion();
        break;
    case OUTRO:
        updateOutro();
        break;
    case FINISHED:
        // Reports this round's stars as stage 2's result before leaving the state.
        dogShow.setResultForStage(2, roundStars);
        popGameState();
        break;
    }
    SnorvelGameState::update(now);
}

// ---- steps ----

void DogShowState_Stage3::setState(const eState& state, const int& step)
{
    currentState = state;
    subStep = step;
    stateTime = currentTime;
}

// Unlocks without checking `player` or the badge's state; every caller checks both first.
void DogShowState_Stage3::awardBadge(int badge)
{
    const BadgeName::Type type = static_cast<BadgeName::Type>(badge);
    player->unlockBadge(type);
    showAchievementWindow(player->getBadgeName(type), false);
}

bool DogShowState_Stage3::activityOpen() const
{
    return activityLog && activityLog->entered;
}

void DogShowState_Stage3::speak(const std::vector<std::string>& speech)
{
    // Set before the request, so states waiting on it hold until the completion callback arrives.
    speechPlaying = true;
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(speech, new Stage3Delegate(this, &DogShowState_Stage3::speechDoneCallback));
    }
}

void DogShowState_Stage3::speechDoneCallback(const AudioEventArgs& args)
{
    // Only a COMPLETED event clears the flag; other event kinds leave the state waiting.
    if (args.kind == AudioEventArgs::COMPLETED) {
        speechPlaying = false;
    }
}

void DogShowState_Stage3::updateIntro()
{
    // subStep 0 starts the speech and moves to 1; subStep 1 waits for the speech to end.
    if (subStep == 0) {
        speak({"WV2_DNA0179.ogg", "Crowd_Cheer_Sfx.ogg", "half_second_silence.ogg", "WV2_DNA0017.ogg"});
        setState(INTRO, 1);
    } else if (!speechPlaying) {
        setState(QUESTION, 0);
    }
}

void DogShowState_Stage3::updateQuestion()
{
    if (subStep == 0) {
        std::vector<std::string> speech;
        // `initQuestion` builds the new question and fills in its spoken prompt.
        initQuestion(speech);
        speak(speech);
        setState(QUESTION, 1);
    } else if (!speechPlaying) {
        setState(ANSWER, 0);
    }
}

void DogShowState_Stage3::updateAnswer()
{
    // Waits until a touch sets `choiceMade`. `picked` is clamped to 0..2 for indexing. A right
    // answer grows the first-try streak only on the first try, so the fifth and tenth first-try
    // right answers in a row earn the two math badges. Right answers draw encouragement from the
    // upper five entries (offset 5), wrong ones from the lower five.
    if (subStep == 0) {
        if (!choiceMade) {
            return;
        }
        std::vector<std::string> speech{"one_second_silence.ogg"};
        answeredCorrectly = selectedChoice == correctChoice;
        const int picked = std::min(std::max(selectedChoice, 0), 2);
        if (answeredCorrectly) {
            if (puppy) {
                puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(4), 1, tFixed::fromRaw(0x3333), 0.0f);
            }
            if (activityOpen()) {
                activityLog->correctAnswer("", "");
            }
            if (player != nullptr) {
                if (firstTry) {
                    player->mathFirstTryStreak += 1;
                }
                // Tested at every right pick.
                if (!player->hasBadge(BadgeName::MATHEMATICS_WHIZ) && player->mathFirstTryStreak > 4) {
                    awardBadge(BadgeName::MATHEMATICS_WHIZ);
                }
                if (!player->hasBadge(BadgeName::MATHEMATICS_PROFESSOR) && player->mathFirstTryStreak > 9) {
                    awardBadge(BadgeName::MATHEMATICS_PROFESSOR);
                }
                if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
                    awardBadge(BadgeName::PERFECT_SNORVEL);
                }
            }
            if (firstTry) {
                numPerfectAnswers += 1;
            }
            speech.push_back("h_KROM_CorrectAnswerSfx_6.ogg");
            speech.push_back(bubbles[picked].speechClip);
            speech.push_back(encouragement[static_cast<std::size_t>(5 + Random::next(5))]);
        } else {
            if (puppy) {
                puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(19), 1, tFixed::fromRaw(0x3333), 0.0f);
            }
            if (player != nullptr) {
                player->mathFirstTryStreak = 0;
            }
            if (activityOpen()) {
                activityLog->wrongAnswer("", "");
            }
            numWrongAnswers += 1;
            // A wrong pick disables that bubble and ends the first try for this question.
            firstTry = false;
            bubbles[picked].enabled = false;
            speech.push_back("h_KROM_WrongAnswerSfx_6.ogg");
            speech.push_back(bubbles[picked].speechClip);
            speech.push_back(encouragement[static_cast<std::size_t>(Random::next(5))]);
        }
        if (puppy) {
            puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(20), 1, tFixed::fromRaw(0), 0.0f);
        }
        speak(speech);
        setState(ANSWER, 1);
    } else if (!speechPlaying) {
        // Reset so the next ANSWER waits for a fresh touch. The third right answer makes
        // `questionNumber` 3, which leads to OUTRO.
        choiceMade = false;
        if (answeredCorrectly) {
            questionNumber += 1;
            setState(questionNumber > 2 ? OUTRO : QUESTION, 0);
        } else {
            setState(REPEAT_QUESTION, 0);
        }
    }
}

void DogShowState_Stage3::updateRepeatQuestion()
{
    if (subStep == 0) {
        std::vector<std::string> speech;
        // `setupQuestion` refills the prompt for the same question. The wrongly picked bubble is
        // hidden and its content removed, so it cannot be picked again.
        setupQuestion(speech);
        if (selectedChoice >= 0 && selectedChoice <= 2) {
            ChoiceBubble& bubble = bubbles[selectedChoice];
            bubble.enabled = false;
            setShown(bubble.bubbleSprite, false);
            if (bubble.contentSprite) {
                if (uiRoot) {
                    uiRoot->removeChild(bubble.contentSprite);
                }
                bubble.contentSprite.reset();
            }
        }
        setCurrentChoice(-1);
        speak(speech);
        setState(REPEAT_QUESTION, 1);
    } else if (!speechPlaying) {
        setState(ANSWER, 0);
    }
}

void DogShowState_Stage3::updateOutro()
{
    // Hides the quiz, runs leveling, then plays a chain of steps, each waiting on speech:
    // announcement, star panel with drum roll, star count, applause, log closing, and a final
    // wait.
    switch (subStep) {
    case 0:
        for (ChoiceBubble& bubble : bubbles) {
            setShown(bubble.bubbleSprite, false);
            setShown(bubble.highlightSprite, false);
            setShown(bubble.contentSprite, false);
        }
        setShown(questionText, false);
        setShown(equationBox, false);
        adjustLeveling();
        speak({"WV2_DNA0183.ogg", "half_second_silence.ogg"});
        setState(OUTRO, 1);
        break;
    case 1:
        if (!speechPlaying) {
            setShown(starPanel, true);
            speak({"WV2_DNA0184.ogg", "Drum_Roll_Sfx.ogg"});
            setState(OUTRO, 2);
        }
        break;
    case 2:
        if (!speechPlaying) {
            // Clamped to 1..3 both for the star sprites shown and for the clip index, so 0 stars
            // still shows one.
            const int stars = std::min(std::max(roundStars, 1), 3);
            for (int i = 0; i < stars; ++i) {
                setShown(starSprites[i], true);
            }
            if (audioPlayer != nullptr) {
                audioPlayer->playWav("StarDing_Sfx.wav", false);
            }
            speak({SP_NUM_STARS[static_cast<std::size_t>(stars - 1)]});
            setState(OUTRO, 3);
        }
        break;
    case 3:
        if (!speechPlaying) {
            if (puppy) {
                puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(45), 8, tFixed::fromRaw(0), 0.0f);
            }
            // Uses the unclamped `roundStars`: 3 or more chooses the big applause, 2 the medium,
            // anything else the small.
            if (roundStars >= 3) {
                speak({SP_APPLAUSE[2], SP_MAJ_ENCOURAGE[static_cast<std::size_t>(Random::next(5))]});
            } else if (roundStars == 2) {
                speak({SP_APPLAUSE[1], SP_MED_ENCOURAGE[static_cast<std::size_t>(Random::next(3))]});
            } else {
                speak({SP_APPLAUSE[0], SP_MIN_ENCOURAGE[static_cast<std::size_t>(Random::next(3))]});
            }
            setState(OUTRO, 4);
        }
        break;
    case 4:
        if (!speechPlaying) {
            if (activityOpen()) {
                // The activity counts as Completed if at least one question was answered right on
                // the first try, otherwise as Failed.
                activityLog->exit(numPerfectAnswers > 0 ? ExitReason::Completed : ExitReason::Failed);
            }
            activityLog.reset();
            setState(OUTRO, 5);
        }
        break;
    case 5:
        // Waits until the achievement window is gone and more than 2999 ms have passed since step
        // 5 began.
        if (!isAchievementWindowVisible() && currentTime - stateTime > 2999u) {
            setState(FINISHED, 0);
        }
        break;
    default:
        break;
    }
}

// ---- input ----

void DogShowState_Stage3::setCurrentChoice(const int& choice)
{
    for (ChoiceBubble& bubble : bubbles) {
        setShown(bubble.highlightSprite, false);
    }
    // The unsigned cast turns -1 and other negatives into large values, so one test clears the
    // selection for anything outside 0..2.
    if (static_cast<unsigned>(choice) > 2u) {
        selectedChoice = -1;
        return;
    }
    setShown(bubbles[choice].highlightSprite, true);
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string(SELECT_SOUND));
    }
    selectedChoice = choice;
}

void DogShowState_Stage3::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    // Touches count only in ANSWER before a choice is made. A bubble must be enabled and not
    // already selected, and the first area hit wins. The touch is passed on to the base class in
    // every case.
    if (currentState == ANSWER && !choiceMade) {
        const int x = touch.x;
        const int y = touch.y;
        for (int i = 0; i < 3; ++i) {
            const int32_t* r = choiceRect[i];
            const bool inside = x >= r[0] && x <= r[0] + r[2] && y >= r[1] && y <= r[1] + r[3];
            if (bubbles[i].enabled && selectedChoice != i && inside) {
                if (audioPlayer != nullptr) {
                    audioPlayer->playSfx(std::string(SELECT_SOUND));
                }
                setCurrentChoice(i);
                choiceMade = true;
                break;
            }
        }
    }
    GameState::processTouchEvent(touch);
}

void DogShowState_Stage3::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t word = buttons.buttonState;
    if (word & EXIT_BUTTON) {
        if (activityOpen()) {
            activityLog->exit(ExitReason::Quit);
        }
        activityLog.reset();
        dogShow.quitShow = true;
        popGameState();
        // The stage is leaving: the other buttons of the event do nothing.
        return;
    }
    // After a pop, the remaining buttons are ignored.
    if (popped || popPending) {
        return;
    }
    const auto limit = [this] {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
    };
    if (word & HINT_BUTTON) {
        // One tutorial at a time: a second hint before the first has covered the
        // round is refused.
        if (currentState == ANSWER && !choiceMade && !inTutorial) {
            if (activityOpen()) {
                activityLog->requestHint("");
            }
            playTutorial(level, subLevel);
        } else {
            limit();
        }
    }
    // Developer level buttons restart the question at the new level. They are refused in the
    // outro, and all developer buttons are ignored during the intro.
    const bool developer = player != nullptr && player->developer;
    if (developer && currentState != INTRO) {
        // A new question needs the open activity record: none from the outro on.
        const bool levelsOpen = currentState != OUTRO && currentState != FINISHED;
        if (word & LEVEL_DOWN_BUTTON) {
            if (levelsOpen) {
                adjustLevelDown();
                setState(QUESTION, 0);
            } else {
                limit();
            }
        }
        if (word & LEVEL_UP_BUTTON) {
            if (levelsOpen) {
                adjustLevelUp();
                setState(QUESTION, 0);
            } else {
                limit();
            }
        }
        if (word & LEVELING_BUTTON) {
            disableLeveling = !disableLeveling;
            Debug::write(disableLeveling ? "Leveling: Disabled" : "Leveling: Enabled", 1);
        }
    }
    // SELECT always gets the limit sound, and so does LEVELING, even when it has just toggled
    // leveling for a developer.
    if (word & (SELECT_BUTTON | LEVELING_BUTTON)) {
        limit();
    }
    if (!developer && (word & (LEVEL_DOWN_BUTTON | LEVEL_UP_BUTTON))) {
        limit();
    }
}

// ---- tutorials ----

void DogShowState_Stage3::tutorialFor(int forLevel, int forSubLevel, std::string& application,
                                      std::string& query) const
{
    // `right` is the value in the correct bubble, or `answer` when no valid correct choice is set.
    // Level 0 uses counting objects at sub-level 3 and otherwise MN.1.7–MN.1.9 by clamped
    // sub-level. Level 1 uses MN.1.9, MN.1.10, then math facts. Higher levels use math facts below
    // sub-level 4. Example: level 2, sub-level 2, operands 3 and 4, answer 7 gives
    // "tutorialId=MF.2.1&operand1=3&operand2=4&result=7".
    const int right = correctChoice >= 0 && correctChoice <= 2 ? choices[correctChoice] : answer;
    const std::string facts =
        "&operand1=" + std::to_string(operand1) + "&operand2=" + std::to_string(operand2) + "&result=" +
        std::to_string(answer);
    const std::string number = TUTORIAL_APPS[NUMBER_TUTORIAL];
    const std::string mathFacts = TUTORIAL_APPS[MATH_FACTS_TUTORIAL];
    application = number;
    query.clear();
    if (forLevel == 0) {
        if (forSubLevel == 3) {
            application = TUTORIAL_APPS[COUNTING_OBJECTS_TUTORIAL];
            query = "tutorialId=OS.1.1";
        } else {
            const char* ids[3] = {"MN.1.7", "MN.1.8", "MN.1.9"};
            query = std::string("tutorialId=") + ids[std::min(std::max(forSubLevel, 0), 2)] + "&myNum=" +
                    std::to_string(right);
        }
    } else if (forLevel == 1) {
        if (forSubLevel <= 0) {
            query = "tutorialId=MN.1.9&myNum=" + std::to_string(answer);
        } else if (forSubLevel == 1) {
            query = "tutorialId=MN.1.10&myNum=" + std::to_string(answer);
        } else {
            application = mathFacts;
            query = "tutorialId=MF.1.1" + facts;
        }
    } else {
        const char* ids[4] = {"MF.1.1", "MF.1.2", "MF.2.1", "MF.2.3"};
        if (forSubLevel >= 4) {
            query = "tutorialId=MN.2.1&myNum=" + std::to_string(right);
        } else {
            application = mathFacts;
            query = std::string("tutorialId=") + ids[std::max(forSubLevel, 0)] + facts;
        }
    }
}

void DogShowState_Stage3::playTutorial(const int& forLevel, const int& forSubLevel)
{
    std::string application;
    std::string query;
    tutorialFor(forLevel, forSubLevel, application, query);
    // The tutorial name is appended to the system's base tutorial path; the query string is passed
    // to the new state separately.
    const std::string path = CSystemData::Instance()->GetBaseTutorialPath().raw() + application;
    Application::PushGameState(new FlashState(path, query));
    // Set after the push, so the exit that follows keeps this stage's scene and logs for the
    // return.
    inTutorial = true;
}

} // namespace Tolvane
