/*
 * Runs the title menu: load builds the 3D title scene, the title puppies and every menu screen up
 * front, and a stack of screen ids decides which screen is live. pushState and popState change the
 * top of the stack, and beginState shows and voices the new top screen; popping the last entry
 * logs the exit and pops the whole game state. With no named puppy slot the first screen is the
 * song screen, and once its clips stop, update pushes the map, house and adoption states. Button
 * events are routed by the top screen, while UI and audio delegates drive the quit dialog,
 * highlights and the intro sparkles.
 */
#include "FrontEnd/MainMenuState.h"

#include "Behaviour/HouseLife.h"
#include "Behaviour/PuppyAIController.h"
#include "FrontEnd/PuppyPicker.h"
#include "House/HouseMenu.h"
#include "Town/MainMap.h"
#include "Progress/ExitReason.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/TitleLogEvent.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyDataMap.h"
#include "Windows/StoreWindow.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/RepeatType.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Framework/StateRenderer.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/TiledBillboard.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <cmath>
#include <cstring>

namespace Tolvane {

namespace {

// Delegate types that bind a UI, audio, dialog or instructions event to a MainMenuState method.
typedef UIBase::UIEvent::MethodDelegate<MainMenuState> UICallback;
typedef UIBase::BoolEvent::MethodDelegate<MainMenuState> BoolCallback;
typedef AudioPlayer::AudioEvent::MethodDelegate<MainMenuState> AudioCallback;
typedef Event<void, const DialogEventArgs&>::MethodDelegate<MainMenuState> DialogCallback;
typedef Event<void, const InstructionsEventArgs&>::MethodDelegate<MainMenuState> InstructionsCallback;

// Masks tested against buttonState. processButtonEvent acts on only one group per event, checked
// in the order back, hint, left/right, up/down.
const uint32_t UP = 0x1;
const uint32_t DOWN = 0x2;
const uint32_t RIGHT = 0x4;
const uint32_t LEFT = 0x8;
// BACK spans two bits, and a press of either one counts as back.
const uint32_t BACK = 0x120;
const uint32_t HINT = 0x200;

const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const HIGHLIGHT_SOUND = "h_SX_HighlightSfx_6.ogg";
const char* const BACK_SOUND = "h_KROM_BackSfx_6.ogg";
const char* const LIMIT_SOUND = "h_KROM_LimitSfx_6.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const QUARTER_SILENCE = "quarter_second_silence.ogg";

// tFixed of a float product, truncated.
tFixed truncated(float value)
{
    // Multiplies by 65536 into the raw value and truncates toward zero: for example, 2.75f gives
    // raw 180224.
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

} // namespace

// Per title puppy, indexed like titlePuppies: the song-screen start position and angle, plus the
// walk target. Index 3 copies index 0's start and is never given a walk.
const int MainMenuState::PLAYER_INIT_X[PUPPY_COUNT] = {-1205, 400, 905, -1205};
const int MainMenuState::PLAYER_INIT_Y[PUPPY_COUNT] = {100, 200, 100, 100};
const int MainMenuState::PLAYER_INIT_ROT[PUPPY_COUNT] = {25, 0, -25, 25};
const int MainMenuState::PLAYER_DEST_X[PUPPY_COUNT] = {-45, 0, 45, -45};
const int MainMenuState::PLAYER_DEST_Y[PUPPY_COUNT] = {65, 65, 65, 65};

// Nine idle sequences. puppyCallback indexes this table with Random::next(9), so the count must
// stay at nine.
std::vector<PuppyAnimSeqType> MainMenuState::mainmenu_idles = {
    static_cast<PuppyAnimSeqType>(29), static_cast<PuppyAnimSeqType>(34), static_cast<PuppyAnimSeqType>(35),
    static_cast<PuppyAnimSeqType>(38), static_cast<PuppyAnimSeqType>(40), static_cast<PuppyAnimSeqType>(41),
    static_cast<PuppyAnimSeqType>(52), static_cast<PuppyAnimSeqType>(53), static_cast<PuppyAnimSeqType>(54)};

// Extra animations added to every title puppy in buildPuppies.
const char* const MainMenuState::tap_idles[4] = {"backflip", "dance", "playbow", "situp_bark"};
// One x position per sparkle; initSparkles builds four sparkles.
const float MainMenuState::initial_x_locations[4] = {150.0f, 190.0f, 230.0f, 270.0f};

// Five entries: the first four become main-screen buttons with callbacks, while the fifth only
// joins mainContainer and carries the last instruction clip.
const char* const MainMenuState::MAIN_BUTTONS[5] = {"menu/main_play_bttn", "menu/main_micro_bttn",
                                                    "menu/main_badges_bttn", "menu/main_options_bttn",
                                                    "menu/main_options_bttn"};
const char* const MainMenuState::MAIN_INSTRUCTIONS[5] = {"WV2_BN0049.ogg", "WV2_BN0051.ogg", "WV2_BN0050.ogg",
                                                         "WV2_BN0052.ogg", "WV2_BN0048.ogg"};
// beginState copies exactly ten entries from this table, so it must keep ten.
const char* const MainMenuState::SONG_CLIPS[10] = {"SnorvelSong.ogg", "WV2_BN1408.ogg", HALF_SILENCE, "WV2_BN1409.ogg",
                                                   HALF_SILENCE,      "WV2_BN1410.ogg", HALF_SILENCE, "WV2_BN1411.ogg",
                                                   HALF_SILENCE,      "WV2_BN1412.ogg"};

// Each construction also resets every HouseLife::first_act flag to 1.
MainMenuState::MainMenuState() : lastUpdateTime(0), newGameStatesPushed(false), micromodsScroll(0), micromodsCount(0)
{
    titleLog.reset(new TitleLogEvent());
    for (uint8_t& flag : HouseLife::first_act) {
        flag = 1;
    }
}

MainMenuState::~MainMenuState() {}

Quaternion<tFixed> MainMenuState::titleRotation(int degrees)
{
    // Halves the angle in raw fixed point, converts it to radians in float, truncates, and scales
    // back to a double. For example, 25 degrees becomes about 0.2182 radians, giving cos 0.9763
    // and sin 0.2164 in the first and last components.
    const int32_t half = tFixed(degrees).raw() >> 1;
    const double h = static_cast<int32_t>(static_cast<float>(half) * 0.017453292f) / 65536.0;
    return Quaternion<tFixed>(tFixed::fromRaw(static_cast<int32_t>(std::cos(h) * 65536.0)), tFixed(0), tFixed(0),
                              tFixed::fromRaw(static_cast<int32_t>(std::sin(h) * 65536.0)));
}

// Counts slots whose name is non-empty and is not "+++" (compared over at most NAME_WIDTH
// characters). A missing player counts as zero, which sends load to the song screen.
int MainMenuState::namedSlots() const
{
    if (player == nullptr) {
        return 0;
    }
    int count = 0;
    for (int slot = 0; slot < PlayerDataRecord::SLOTS; ++slot) {
        const char* name = player->puppyNames[slot];
        if (name[0] != '\0' && std::strncmp(name, "+++", PlayerDataRecord::NAME_WIDTH) != 0) {
            ++count;
        }
    }
    return count;
}

void MainMenuState::enter()
{
    // The renderer is made by the first base enter; the colour is set before any
    // frame of the state is drawn.
    SnorvelGameState::enter();
    if (renderer != nullptr) {
        renderer->setClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    }
}

void MainMenuState::load()
{
    // The stack is cleared before the screens are built, so a reload starts from a single entry
    // pushed at the end.
    sceneManager.addSceneInfo("store_menu");
    sceneManager.addSceneInfo("menu");
    screenStack.clear();
    buildTitleScene();
    buildMainScreen();
    loadBadgesScreen();
    loadMicromodsScreen();
    loadOptionsScreen();
    loadCreditsScreen();
    initSparkles();
    setLights();
    buildPuppies();
    newGameStatesPushed = false;
    // The first screen is begun on the main thread, at the start of begin(): the
    // audio player and the UI manager take no lock.
    screenStack.push_back(namedSlots() == 0 ? SONG_SCREEN : MAIN_SCREEN);
    SnorvelGameState::load();
}

void MainMenuState::buildTitleScene()
{
    titleScene = varrow_helper::loadStaticScene("varrow/main_menu.VR2");
    titleScene->cullMode = CullingMode::NEVER;
    sceneRoot->addChild(titleScene);

    if (!camera) {
        return;
    }
    // The eye and target sit 305 units on either side of (0, 252, 20), along a direction set by
    // 1.5 radians. That puts the eye near (0, -52.2, 41.6) and the target near (0, 556.2, -1.6).
    // The up vector from getLookAt is passed back unchanged.
    const float s = std::sin(1.5f);
    const float c = std::cos(1.5f);
    Vector3<tFixed> eye, target, up;
    camera->getLookAt(eye, target, up);
    eye = Vector3<tFixed>(tFixed(0), tFixed(252) - truncated(305.0f * s), tFixed(20) + truncated(305.0f * c));
    target = Vector3<tFixed>(tFixed(0), tFixed(252) + truncated(305.0f * s), tFixed(20) - truncated(305.0f * c));
    camera->setLookAt(eye, target, up);
}

void MainMenuState::buildMainScreen()
{
    mainScreen.reset(new Node());
    mainScreen->worldBound.reset(new BoundingRectangle());
    mainContainer.reset(new UIContainer(0));
    typedef void (MainMenuState::*Handler)(const UIEventArgs&);
    // Release and rolloff handlers indexed by button position; only the first four buttons use
    // them.
    const Handler releases[4] = {&MainMenuState::playReleaseCallback, &MainMenuState::micromodsReleaseCallback,
                                 &MainMenuState::badgesReleaseCallback, &MainMenuState::optionsReleaseCallback};
    const Handler rolloffs[4] = {&MainMenuState::playRolloffCallback, &MainMenuState::micromodsRolloffCallback,
                                 &MainMenuState::badgesRolloffCallback, &MainMenuState::optionsRolloffCallback};
    for (int i = 0; i < 5; ++i) {
        ButtonPtr button = Button::create(sceneManager, MAIN_BUTTONS[i], true);
        // A button that fails to load is skipped, so later buttons move up in mainContainer's
        // order. The rolloff callbacks still set the fixed indices 0-3.
        if (!button) {
            continue;
        }
        button->instructionSound = MAIN_INSTRUCTIONS[i];
        mainContainer->addUI(button);
        if (i < 4) {
            button->pressEvent += new UICallback(this, &MainMenuState::menuPressCallback);
            button->releaseEvent += new UICallback(this, releases[i]);
            button->rolloffEvent += new UICallback(this, rolloffs[i]);
            mainScreen->addChild(button);
        }
    }

    // The quit dialog lives in mainScreen but stays culled until a back press on the main screen
    // shows it.
    quitDialog.reset(new DialogBox());
    quitDialog->worldBound.reset(new BoundingRectangle());
    quitDialog->closeEvent += new DialogCallback(this, &MainMenuState::quitCallback);
    quitDialog->highlightEvent += new BoolCallback(this, &MainMenuState::dialogHighlightCallback);
    quitDialog->cullMode = CullingMode::ALWAYS;
    quitDialog->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(5.5f)));
    mainScreen->addChild(quitDialog);
}

void MainMenuState::initSparkles()
{
    // The four sparkle characters start culled and are kept in sparkles, so setScreen can re-add
    // them after clearing uiRoot.
    sceneManager.addSceneInfo("anim2d");
    for (int i = 0; i < 4; ++i) {
        CharacterPtr sparkle = sceneManager.getCharacter("anim2d");
        if (!sparkle) {
            continue;
        }
        sparkle->setPosition(Vector3<tFixed>(truncated(initial_x_locations[i]), tFixed(115), tFixed(1)));
        sparkle->cullMode = CullingMode::ALWAYS;
        uiRoot->addChild(sparkle);
        sparkles.push_back(sparkle);
    }
}

void MainMenuState::setLights()
{
    if (light1) {
        // Light positions are given as raw fixed-point values with a fourth component of 0.
        light1->position = {tFixed::fromRaw(-45875), tFixed::fromRaw(-58982), tFixed::fromRaw(58970), tFixed(0)};
    }
    if (light2) {
        light2->position = {tFixed::fromRaw(65536), tFixed::fromRaw(-235913), tFixed::fromRaw(111395), tFixed(0)};
    }
}

void MainMenuState::buildPuppies()
{
    // One JSON file supplies both the looks for PuppyDataMap and the name list under "map"; its
    // first three entries name the three title puppies.
    Zuq::CJSonFile file(System::getPath() + "data/intro_puppies_map.json", 0);
    file.Load();
    PuppyDataMap looks;
    looks.load(file.GetRoot());
    const Zuq::Value list = file.GetRoot()["map"];

    for (int i = 0; i < PUPPY_COUNT; ++i) {
        PuppyPtr puppy;
        if (i < 3) {
            const std::string name = list[i]["name"].asString();
            puppy.reset(new Puppy(audioPlayer, sceneManager, camera, looks.getPuppyData(name), false, nullptr));
        } else if (player != nullptr) {
            puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, player->activeSlot, true, false,
                                           &mainmenu_idles);
            if (puppy && puppy->pettingButton) {
                puppy->pettingButton->releaseEvent += new UICallback(this, &MainMenuState::puppyCallback);
            }
        }
        // A puppy that fails to build is skipped, which shifts the indices that resetPuppies and
        // the PLAYER_* tables rely on.
        if (!puppy) {
            continue;
        }
        titlePuppies.push_back(puppy);
        for (const char* clip : tap_idles) {
            puppy->addAnimation(clip);
        }
        sceneRoot->addChild(puppy);
        // Petting stays off on the title screen for every puppy built here.
        puppy->pettingEnabled = false;
    }
    for (std::size_t i = 0; i < titlePuppies.size(); ++i) {
        const PuppyPtr& puppy = titlePuppies[i];
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(13));
        PuppyAIController* brain = puppy->aiController.get();
        if (brain == nullptr) {
            continue;
        }
        brain->addMoveController(puppy.get(), puppy->bezierPath, puppy->puppyGod);
        brain->setArrivalRadius(tFixed(3.0f));
        brain->setSpeed(tFixed(97.5f));
        if (puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
        // Idle delays are staggered by 1500 per index: 2000, 3500, 5000 and 6500.
        brain->idleDelay = 2000 + 1500 * static_cast<uint32_t>(i);
    }
}

void MainMenuState::begin()
{
    // Starts the screen that load pushed; only the main screen turns touch and buttons on here.
    if (!screenStack.empty()) {
        beginState();
        if (screenStack.back() == MAIN_SCREEN) {
            uiManager.touchEnabled = true;
            uiManager.buttonsEnabled = true;
        }
    }
    if (audioPlayer != nullptr) {
        audioPlayer->setMusicVolume(60);
        // With a named slot, the intro clip plays, plus a second clip when a new micro download is
        // flagged (the flag is then cleared), and the song loops. audioIntroCallback lights the
        // sparkles between list items. The song screen plays its own list from beginState instead.
        if (namedSlots() > 0) {
            std::vector<std::string> intro = {"WV2_BN0048.ogg"};
            if (player != nullptr && player->newMicroDownload) {
                intro.push_back(HALF_SILENCE);
                intro.push_back("WV2_BN1407.ogg");
                player->newMicroDownload = false;
            }
            audioPlayer->playSpeechList(intro, new AudioCallback(this, &MainMenuState::audioIntroCallback));
            audioPlayer->playMusic("SnorvelSong.ogg", true);
        }
    }
    SnorvelGameState::begin();
}

void MainMenuState::update(unsigned int now)
{
    // The frame delta for the credits scroll uses unsigned arithmetic, so it stays correct when
    // the clock wraps. On the first frame, previous is 0 and the delta is the whole of now.
    const uint32_t previous = lastUpdateTime;
    lastUpdateTime = now;
    if (!screenStack.empty()) {
        switch (screenStack.back()) {
        case SONG_SCREEN:
            // Once the song clips have ended, or a developer skip has stopped them, the game
            // states are pushed with adoption. The flag makes sure this happens only once.
            if (!newGameStatesPushed && audioPlayer != nullptr && !audioPlayer->isSpeechPlaying()) {
                pushGameStates(true);
                newGameStatesPushed = true;
            }
            break;
        case MICROMODS_SCREEN:
            // The check marks are rebuilt only when the window's first visible column changes.
            if (micromodsWindow && micromodsWindow->firstVisibleColumn != micromodsScroll) {
                micromodsScroll = micromodsWindow->firstVisibleColumn;
                micromodsCount = micromodsWindow->numItems;
                refreshMicromodChecks();
            }
            break;
        case CREDITS_SCREEN:
            scrollCredits(now - previous);
            break;
        default:
            break;
        }
    }
    SnorvelGameState::update(now);
}

void MainMenuState::exit()
{
    // Drops every scene, UI and puppy reference and the instruction delegates before the base
    // exit.
    titleScene.reset();
    for (PuppyPtr& puppy : titlePuppies) {
        puppy.reset();
    }
    titlePuppies.clear();
    mainScreen.reset();
    mainContainer.reset();
    badgesScreen.reset();
    badgesContainer.reset();
    micromodsScreen.reset();
    micromodsContainer.reset();
    optionsScreen.reset();
    optionsContainer.reset();
    creditsScreen.reset();
    creditsText.reset();
    eraseDialog.reset();
    quitDialog.reset();
    badgesWindow.reset();
    micromodsWindow.reset();
    micromodOnChecks.clear();
    micromodOffChecks.clear();
    sparkles.clear();
    uiManager.instructionEvent.clear();
    SnorvelGameState::exit();
}

void MainMenuState::pushState(MenuScreenType screen)
{
    // Both pushState and popState go through beginState, which restarts the new top screen's
    // speech and UI.
    screenStack.push_back(screen);
    beginState();
}

void MainMenuState::popState()
{
    if (screenStack.empty()) {
        return;
    }
    // Any speech from the departing screen stops. When the stack empties, the title log records
    // completion and the whole game state is popped.
    screenStack.pop_back();
    if (audioPlayer != nullptr) {
        audioPlayer->stopSpeech();
    }
    if (!screenStack.empty()) {
        beginState();
        return;
    }
    titleLog->exit(ExitReason::Completed);
    popGameState();
}

void MainMenuState::beginState()
{
    // Clearing first leaves at most one instructions delegate, since main and options re-add
    // theirs below.
    uiManager.instructionEvent.clear();
    if (screenStack.empty()) {
        return;
    }
    const MenuScreenType screen = screenStack.back();
    std::vector<std::string> speech;
    boost::shared_ptr<Node> node;
    UIContainerPtr list;
    switch (screen) {
    // The song screen drops the active UI scene and the music, and never calls setScreen;
    // resetPuppies culls every menu node.
    case SONG_SCREEN:
        resetPuppies(SONG_SCREEN);
        uiManager.setActiveUIScene(NodePtr(), true);
        if (audioPlayer != nullptr) {
            audioPlayer->stopMusic();
        }
        speech.assign(SONG_CLIPS, SONG_CLIPS + 10);
        break;
    case MAIN_SCREEN:
        resetPuppies(MAIN_SCREEN);
        node = mainScreen;
        list = mainContainer;
        uiManager.setActiveInstructionContainer(mainContainer);
        uiManager.instructionEvent += new InstructionsCallback(this, &MainMenuState::instructionsCallback);
        speech.push_back(QUARTER_SILENCE);
        break;
    case BADGES_SCREEN:
    case MICROMODS_SCREEN: {
        const bool badges = screen == BADGES_SCREEN;
        node = badges ? badgesScreen : micromodsScreen;
        list = badges ? badgesContainer : micromodsContainer;
        speech = {SELECT_SOUND, badges ? "WV2_BN0050.ogg" : "WV2_BN0051.ogg"};
        // The first visit to badges or micromods appends an extra clip and marks that tutorial as
        // done in the player's record.
        uint8_t* visited =
            player == nullptr
                ? nullptr
                : &player->tutorialsDone[badges ? Tutorials::BADGE_SCREEN : Tutorials::MICRO_DOWNLOAD_SCREEN];
        if (visited != nullptr && *visited == 0) {
            speech.push_back(HALF_SILENCE);
            speech.push_back(badges ? "WV2_BN1416.ogg" : "WV2_BN1428.ogg");
            *visited = 1;
        }
        break;
    }
    case OPTIONS_SCREEN:
        node = optionsScreen;
        list = optionsContainer;
        if (optionsScreen) {
            optionsScreen->cullMode = CullingMode::NEVER;
        }
        uiManager.setActiveInstructionContainer(optionsContainer);
        uiManager.instructionEvent += new InstructionsCallback(this, &MainMenuState::instructionsCallback);
        speech = {SELECT_SOUND, "WV2_BN0052.ogg"};
        break;
    case CREDITS_SCREEN:
        node = creditsScreen;
        if (creditsText) {
            // Credits text restarts from the same position on every visit, and update scrolls it
            // from there.
            creditsText->setPosition(Vector3<tFixed>(tFixed(228.5f), tFixed(-1750), tFixed(0)));
        }
        speech = {SELECT_SOUND, "WV2_BN0057.ogg"};
        break;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(speech);
    }
    if (screen != SONG_SCREEN) {
        setScreen(node, list);
    }
}

void MainMenuState::setScreen(boost::shared_ptr<Node> screen, UIContainerPtr list)
{
    // uiRoot is cleared on each switch, so the sparkles are re-added after the screen node. The
    // highlight then returns to index 0.
    uiRoot->removeAllChildren();
    if (screen) {
        uiRoot->addChild(screen);
    }
    for (const CharacterPtr& sparkle : sparkles) {
        uiRoot->addChild(sparkle);
    }
    uiManager.setActiveUIScene(root, true);
    if (list) {
        uiManager.setActiveHighlightContainer(list);
        list->currentIndex = 0;
        uiManager.setHighlight(0);
    }
}

void MainMenuState::resetPuppies(const MenuScreenType& screen)
{
    // Only the song and main screens move the puppies.
    if (screen != SONG_SCREEN && screen != MAIN_SCREEN) {
        return;
    }
    const bool song = screen == SONG_SCREEN;
    const boost::shared_ptr<Node> screens[5] = {mainScreen, badgesScreen, micromodsScreen, optionsScreen,
                                                creditsScreen};
    for (const boost::shared_ptr<Node>& node : screens) {
        if (node) {
            node->cullMode = song ? CullingMode::ALWAYS : CullingMode::NEVER;
        }
    }
    for (std::size_t i = 0; i < titlePuppies.size(); ++i) {
        Puppy& puppy = *titlePuppies[i];
        PuppyAIController* brain = puppy.aiController.get();
        // Puppy 3 is the player's when all four were built.
        const bool isPlayer = i == 3;
        // Song screen: every menu node is culled and each non-player puppy starts at its
        // PLAYER_INIT position and walks a two-point path to its mark. For example, puppy 0 goes
        // via (-55, 105) to (-45, 65). The player's puppy stays culled.
        if (song) {
            puppy.setPosition(tFixed(PLAYER_INIT_X[i]), tFixed(PLAYER_INIT_Y[i]), tFixed(0));
            puppy.setRotation(titleRotation(PLAYER_INIT_ROT[i]));
            if (brain != nullptr) {
                if (brain->mover) {
                    brain->setAngle(tFixed(PLAYER_INIT_ROT[i]));
                    brain->mover->setLookAt(Vector3<tFixed>(tFixed(0), tFixed(-100), tFixed(0)));
                }
                brain->randomIdlesEnabled = true;
            }
            if (isPlayer) {
                puppy.cullMode = CullingMode::ALWAYS;
            } else {
                puppy.cullMode = CullingMode::NEVER;
                Puppy::Path path = {
                    Vector3<tFixed>(tFixed(PLAYER_DEST_X[i] - 10), tFixed(PLAYER_DEST_Y[i] + 40), tFixed(0)),
                    Vector3<tFixed>(tFixed(PLAYER_DEST_X[i]), tFixed(PLAYER_DEST_Y[i]), tFixed(0))};
                puppy.pushCommand(static_cast<PuppyAnimSeqType>(13), &path);
            }
        } else if (isPlayer) {
            puppy.cullMode = CullingMode::NEVER;
            puppy.setPosition(tFixed(PLAYER_MM_X), tFixed(PLAYER_MM_Y), tFixed(0));
            puppy.setRotation(titleRotation(PLAYER_INIT_ROT[3]));
        } else {
            puppy.cullMode = CullingMode::ALWAYS;
            if (brain != nullptr) {
                brain->randomIdlesEnabled = false;
            }
            puppy.setPosition(tFixed(1000), tFixed(0), tFixed(0));
            puppy.setRotation(titleRotation(PLAYER_INIT_ROT[i]));
        }
    }
}

void MainMenuState::limitSound()
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string(LIMIT_SOUND));
    }
}

void MainMenuState::restoreMainScreen()
{
    // Masks 0x2 and 0x1 equal DOWN and UP, and 0x10 is the select button, so down moves the
    // highlight to the next item and up to the previous one.
    quitDialog->cullMode = CullingMode::ALWAYS;
    uiManager.setActiveUIScene(mainScreen, true);
    uiManager.setActiveHighlightContainer(mainContainer);
    uiManager.nextMask = 0x2;
    uiManager.prevMask = 0x1;
    uiManager.selectMask = 0x10;
}

void MainMenuState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (screenStack.empty()) {
        return;
    }
    const MenuScreenType screen = screenStack.back();
    const uint32_t state = buttons.buttonState;
    // Credits skip the base handling, so only the code below reacts to buttons there.
    if (screen != CREDITS_SCREEN) {
        SnorvelGameState::processButtonEvent(buttons);
    }
    // A full developer skip stops speech only on the song screen for a developer player; otherwise
    // it plays the limit sound.
    if ((state & DEVELOPER_SKIP_MASK) == DEVELOPER_SKIP_MASK) {
        if (screen == SONG_SCREEN && player != nullptr && player->developer) {
            if (audioPlayer != nullptr) {
                audioPlayer->stopSpeech();
            }
        } else if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
    }
    if (audioPlayer == nullptr) {
        return;
    }
    if ((state & BACK) != 0) {
        // Every back press plays the back sound first; the song screen adds the limit sound on
        // top.
        audioPlayer->playSfx(std::string(BACK_SOUND));
        switch (screen) {
        case SONG_SCREEN:
            limitSound();
            break;
        case MAIN_SCREEN:
            if (uiManager.instructionsRunning) {
                uiManager.stopInstructions();
            }
            // Back on the main screen toggles the quit dialog. Closing it restores the main UI;
            // opening it makes the dialog active and speaks its prompt.
            if (quitDialog->cullMode == CullingMode::NEVER) {
                restoreMainScreen();
                uiManager.setHighlight(0);
            } else {
                quitDialog->cullMode = CullingMode::NEVER;
                quitDialog->setAsActive(uiManager, false);
                audioPlayer->playSpeech("WV2_BN0047.ogg");
            }
            break;
        case OPTIONS_SCREEN:
            // While the erase dialog shows, back is ignored as long as speech plays; otherwise it
            // closes the dialog and rewires the options UI the way beginState does. Back leaves
            // the options screen only when the dialog is not showing.
            if (eraseDialog && eraseDialog->cullMode == CullingMode::NEVER) {
                if (audioPlayer->isSpeechPlaying()) {
                    break;
                }
                eraseDialog->cullMode = CullingMode::ALWAYS;
                uiManager.setActiveUIScene(optionsScreen, true);
                uiManager.setActiveHighlightContainer(optionsContainer);
                uiManager.nextMask = 0x2;
                uiManager.prevMask = 0x1;
                uiManager.selectMask = 0x10;
                uiManager.buttonsEnabled = true;
                uiManager.touchEnabled = true;
                uiManager.instructionEvent.clear();
                uiManager.instructionEvent += new InstructionsCallback(this, &MainMenuState::instructionsCallback);
                uiManager.setActiveInstructionContainer(optionsContainer);
                uiManager.setHighlight(0);
                break;
            }
            if (uiManager.instructionsRunning) {
                uiManager.stopInstructions();
            }
            popState();
            break;
        default:
            popState();
            break;
        }
    } else if ((state & HINT) != 0) {
        switch (screen) {
        case SONG_SCREEN:
            limitSound();
            break;
        case MAIN_SCREEN:
            // A hint starts the instructions only while the quit dialog is culled.
            if (quitDialog->cullMode == CullingMode::ALWAYS) {
                uiManager.startInstructions();
            }
            break;
        case OPTIONS_SCREEN:
            // With the erase dialog up, a hint stops any instructions and repeats the erase
            // question instead.
            if (eraseDialog && eraseDialog->cullMode == CullingMode::NEVER) {
                uiManager.stopInstructions();
                askEraseQuestion();
            } else {
                uiManager.startInstructions();
            }
            break;
        case MICROMODS_SCREEN:
            if (!audioPlayer->isSpeechPlaying()) {
                // A hint is ignored while speech plays. Region 2 or 3 gets a different micromods
                // hint clip.
                const int32_t region = player != nullptr ? player->region : 0;
                audioPlayer->playSpeech(region == 2 || region == 3 ? "WV2_BN1316.ogg" : "WV2_BN0053.ogg",
                                        new AudioCallback(this, &MainMenuState::micromodHintCallback));
            }
            break;
        default:
            break;
        }
    } else if ((state & (RIGHT | LEFT)) != 0) {
        // Only the micromods and badges windows scroll; any other screen plays the limit sound.
        const boost::shared_ptr<StoreWindow> window = screen == MICROMODS_SCREEN ? micromodsWindow
                                                      : screen == BADGES_SCREEN  ? badgesWindow
                                                                                 : boost::shared_ptr<StoreWindow>();
        if (!window) {
            limitSound();
        } else if ((state & RIGHT) != 0) {
            window->scrollRight();
        } else {
            window->scrollLeft();
        }
    } else if ((state & (UP | DOWN)) != 0) {
        if (screen == SONG_SCREEN) {
            limitSound();
        } else if (screen == MAIN_SCREEN && !uiManager.instructionsRunning &&
                   quitDialog->cullMode == CullingMode::ALWAYS) {
            audioPlayer->playSfx(BaseAudio::SELECT);
            // When the current index is the container's last entry, the highlight is stepped once
            // more in the pressed direction, before the current entry's instruction clip plays.
            if (mainContainer->currentIndex == mainContainer->getCount() - 1) {
                if ((state & UP) != 0) {
                    uiManager.highlightPrev();
                } else {
                    uiManager.highlightNext();
                }
            }
            UIBasePtr current = mainContainer->getCurrent();
            if (current) {
                audioPlayer->playSpeech(current->instructionSound);
            }
        } else if (screen == OPTIONS_SCREEN && (!eraseDialog || eraseDialog->cullMode == CullingMode::ALWAYS)) {
            audioPlayer->playSfx(BaseAudio::SELECT);
            UIBasePtr current = optionsContainer ? optionsContainer->getCurrent() : UIBasePtr();
            if (current) {
                audioPlayer->playSpeech(current->instructionSound);
            }
        }
    }
}

void MainMenuState::menuPressCallback(const UIEventArgs&)
{
    // A press clears the highlight. Each rolloff below restores the index of the button the finger
    // left, 0-3 in MAIN_BUTTONS order.
    uiManager.setHighlight(-1);
}

void MainMenuState::optionsPressCallback(const UIEventArgs&)
{
    uiManager.setHighlight(-1);
}

void MainMenuState::playRolloffCallback(const UIEventArgs&)
{
    uiManager.setHighlight(0);
}

void MainMenuState::micromodsRolloffCallback(const UIEventArgs&)
{
    uiManager.setHighlight(1);
}

void MainMenuState::badgesRolloffCallback(const UIEventArgs&)
{
    uiManager.setHighlight(2);
}

void MainMenuState::optionsRolloffCallback(const UIEventArgs&)
{
    uiManager.setHighlight(3);
}

void MainMenuState::creditsRolloffCallback(const UIEventArgs&)
{
    uiManager.setHighlight(0);
}

void MainMenuState::newGameRolloffCallback(const UIEventArgs&)
{
    uiManager.setHighlight(1);
}

void MainMenuState::micromodsReleaseCallback(const UIEventArgs&)
{
    uiManager.setHighlight(-1);
    // Badges and micromods also drop the highlight container; setScreen installs the new screen's
    // container, if it has one.
    uiManager.setActiveHighlightContainer(UIContainerPtr());
    pushState(MICROMODS_SCREEN);
}

void MainMenuState::badgesReleaseCallback(const UIEventArgs&)
{
    uiManager.setHighlight(-1);
    uiManager.setActiveHighlightContainer(UIContainerPtr());
    pushState(BADGES_SCREEN);
}

void MainMenuState::optionsReleaseCallback(const UIEventArgs&)
{
    uiManager.setHighlight(-1);
    pushState(OPTIONS_SCREEN);
}

void MainMenuState::playReleaseCallback(const UIEventArgs&)
{
    if (audioPlayer != nullptr) {
        // Play waits for the select sound and prompt to finish, then playAudioCallback pushes the
        // game states.
        audioPlayer->playSpeechList({SELECT_SOUND, "WV2_BN0049.ogg"},
                                    new AudioCallback(this, &MainMenuState::playAudioCallback));
    }
    uiManager.setHighlight(0);
}

void MainMenuState::playAudioCallback(const AudioEventArgs& args)
{
    // Only a completed list moves on; a stopped one leaves the menu where it is.
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    // Adoption is pushed only while no slot holds a named puppy.
    pushGameStates(namedSlots() == 0);
}

void MainMenuState::pushGameStates(bool withAdoption)
{
    // Pushed in this order on each call, with PuppyPicker last when it is asked for.
    Application::PushGameState(new MainMap());
    Application::PushGameState(new HouseMenu());
    if (withAdoption) {
        Application::PushGameState(new PuppyPicker());
    }
}

void MainMenuState::dialogHighlightCallback(bool highlighted)
{
    if (audioPlayer == nullptr) {
        return;
    }
    if (highlighted) {
        audioPlayer->playSfx(std::string(HIGHLIGHT_SOUND));
    }
    // The spoken clip follows whichever of yes and no shows its highlight geometry, with yes
    // checked first. Nothing is spoken if the active scene is not a dialog.
    DialogBox* dialog = uiManager.activeUIScene ? typeCast<DialogBox>(uiManager.activeUIScene.get()) : nullptr;
    if (dialog == nullptr) {
        return;
    }
    if (dialog->yesButton && dialog->yesButton->highlightGeo &&
        dialog->yesButton->highlightGeo->cullMode == CullingMode::NEVER) {
        audioPlayer->playSpeech("WV2_BN0017.ogg");
    } else if (dialog->noButton && dialog->noButton->highlightGeo &&
               dialog->noButton->highlightGeo->cullMode == CullingMode::NEVER) {
        audioPlayer->playSpeech("WV2_BN0008.ogg");
    }
}

void MainMenuState::quitCallback(const DialogEventArgs& args)
{
    if (audioPlayer == nullptr) {
        return;
    }
    audioPlayer->playSfx(std::string(SELECT_SOUND));
    // Yes speaks a clip and then quits from quitYesCallback. No restores the main screen and
    // returns the highlight to index 0.
    if (args.result == DialogEventArgs::YES) {
        audioPlayer->playSpeech("WV2_BN0017.ogg", new AudioCallback(this, &MainMenuState::quitYesCallback));
    } else if (args.result == DialogEventArgs::NO) {
        restoreMainScreen();
        audioPlayer->playSpeech("WV2_BN0008.ogg");
        uiManager.setHighlight(0);
    }
}

void MainMenuState::quitYesCallback(const AudioEventArgs& args)
{
    // Pops until the stack is empty; the final popState logs completion and pops the game state.
    if (args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) {
        return;
    }
    do {
        popState();
    } while (!screenStack.empty());
}

void MainMenuState::instructionsCallback(const InstructionsEventArgs& args)
{
    // Input is locked while the instructions run, and restored with the highlight at 0 when they
    // finish.
    if (args.type == InstructionsEventArgs::STARTED) {
        uiManager.buttonsEnabled = false;
        uiManager.touchEnabled = false;
    } else if (args.type == InstructionsEventArgs::FINISHED) {
        uiManager.buttonsEnabled = true;
        uiManager.touchEnabled = true;
        uiManager.setHighlight(0);
    }
}

void MainMenuState::puppyCallback(const UIEventArgs&)
{
    if (audioPlayer != nullptr) {
        audioPlayer->playWav("PuppyTouched1_Sfx.wav", false);
    }
    // Needs all four puppies, since index 3 is the player's. The nine-entry idle table is indexed
    // by Random::next(9).
    if (titlePuppies.size() < PUPPY_COUNT) {
        return;
    }
    Puppy& puppy = *titlePuppies[3];
    if (puppy.aiController) {
        puppy.aiController->idle();
    }
    puppy.pushCommand(mainmenu_idles[static_cast<std::size_t>(Random::next(9))], nullptr);
}

void MainMenuState::audioIntroCallback(const AudioEventArgs& args)
{
    // Between items of the intro list, the sparkles show and loop "hintwhite"; at the end of the
    // list, or when it stops, they are culled again. Other event kinds are ignored.
    const bool shine = args.kind == AudioEventArgs::NEXT_ITEM;
    if (!shine && args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) {
        return;
    }
    for (const CharacterPtr& sparkle : sparkles) {
        if (shine) {
            sparkle->cullMode = CullingMode::NEVER;
            sparkle->playAnimation("hintwhite", RepeatType::WRAP);
        } else {
            sparkle->cullMode = CullingMode::ALWAYS;
        }
    }
}

} // namespace Tolvane
