// The title menu's sub-screens: badges, micromods (with their check marks), options,
// credits and the erase flow.
#include "FrontEnd/MainMenuState.h"

#include "Progress/MicroDownloadName.h"
#include "Progress/SnorvelPlayer.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/TiledBillboard.h>

namespace Tolvane {

namespace {

// These aliases bind UI, bool, audio, dialog, instruction and store item events to MainMenuState
// members.
typedef UIBase::UIEvent::MethodDelegate<MainMenuState> UICallback;
typedef UIBase::BoolEvent::MethodDelegate<MainMenuState> BoolCallback;
typedef AudioPlayer::AudioEvent::MethodDelegate<MainMenuState> AudioCallback;
typedef Event<void, const DialogEventArgs&>::MethodDelegate<MainMenuState> DialogCallback;
typedef Event<void, const InstructionsEventArgs&>::MethodDelegate<MainMenuState> InstructionsCallback;
typedef StoreWindow::ItemEvent::MethodDelegate<MainMenuState> ItemCallback;

// The micromod toggle and the erase dialog play this through the string overload of playSfx; the
// exit paths use BaseAudio::SELECT.
const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";

// Each sub-screen hangs under a fresh node, given an empty BoundingRectangle as its world bound
// before anything is added.
NodePtr screenNode()
{
    NodePtr node(new Node());
    node->worldBound.reset(new BoundingRectangle());
    return node;
}

} // namespace

const float MainMenuState::CREDITS_X = 228.5f;

// Fills a badges-mode store window from its JSON file. The visible buttons are worked out only
// after every item is in, and the exit pops the state.
void MainMenuState::loadBadgesScreen()
{
    badgesScreen = screenNode();
    badgesWindow.reset(new StoreWindow(&sceneManager, audioPlayer, StoreWindow::STORE_BADGES, &uiManager));
    badgesWindow->addItemsFromJSON("data/badges.json");
    badgesWindow->updateVisibleButtons();
    badgesWindow->exitEvent += new ItemCallback(this, &MainMenuState::badgesMenuExit);
    badgesScreen->addChild(badgesWindow);
}

// Builds the micromods store window, then two check buttons for each place. The first visible
// column and the item count are read once here; refreshMicromodChecks uses them to map places to
// profile switches.
void MainMenuState::loadMicromodsScreen()
{
    micromodsScreen = screenNode();
    micromodsWindow.reset(new StoreWindow(&sceneManager, audioPlayer, StoreWindow::STORE_MICROMODS, &uiManager));
    micromodsWindow->addItemsFromJSON("data/micromods.json");
    micromodsWindow->updateVisibleButtons();
    // The micromods window shares the badges exit handler, so leaving either screen plays the
    // select effect and pops the state.
    micromodsWindow->exitEvent += new ItemCallback(this, &MainMenuState::badgesMenuExit);
    micromodsScreen->addChild(micromodsWindow);
    micromodsScroll = micromodsWindow->firstVisibleColumn;
    micromodsCount = micromodsWindow->numItems;

    micromodOnChecks.clear();
    micromodOffChecks.clear();
    // Places fill two per column, 80 apart: i = 0 sits at (180, 115), i = 1 at (180, 35) and i = 2
    // at (260, 115).
    for (int i = 0; i < MICROMOD_PLACES; ++i) {
        const Vector3<tFixed> place(tFixed((i / 2) * 80 + 180), tFixed((i % 2) * -80 + 115), tFixed(2));
        const char* const names[2] = {"menu_icons/active", "menu_icons/off"};
        for (int k = 0; k < 2; ++k) {
            const std::string name = names[k];
            ButtonPtr check(new Button(sceneManager.getSprite(name + "_up.png", PixelFormat::RGBA4444),
                                       sceneManager.getSprite(name + "_down.png", PixelFormat::RGBA4444),
                                       SpatialPtr()));
            check->releaseEvent += new UICallback(this, &MainMenuState::micromodToggleCallback);
            check->movePosition(place);
            micromodsScreen->addChild(check);
            // userData holds the place index, not the micromod index; micromodToggleCallback adds
            // the scroll offset to turn one into the other.
            check->userData = i;
            // Both checks of each place start hidden, and refreshMicromodChecks decides which one,
            // if either, appears.
            check->cullMode = CullingMode::ALWAYS;
            (k == 0 ? micromodOnChecks : micromodOffChecks).push_back(check);
        }
    }
    refreshMicromodChecks();
}

// The item argument is ignored; the select effect plays only when there is an audio player, but
// the state is popped in either case.
void MainMenuState::badgesMenuExit(const InventoryItem*)
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
    popState();
}

// Place i shows micromod n = i + 2 * micromodsScroll, since one column holds two places; with
// micromodsScroll 3, place 1 shows micromod 7. Both checks are hidden first. The active check then
// appears only for switch value 0 and the off check only for 1, so an out-of-range n, a missing
// player or any other value leaves the place blank.
void MainMenuState::refreshMicromodChecks()
{
    for (std::size_t i = 0; i < micromodOnChecks.size() && i < micromodOffChecks.size(); ++i) {
        micromodOnChecks[i]->cullMode = CullingMode::ALWAYS;
        micromodOffChecks[i]->cullMode = CullingMode::ALWAYS;
        const int n = static_cast<int>(i) + 2 * micromodsScroll;
        if (n < 0 || n >= micromodsCount || n >= SnorvelPlayer::MICRO_DOWNLOAD_COUNT || player == nullptr) {
            continue;
        }
        const int32_t state = player->microDownloadSwitches[n];
        if (state == 0) {
            micromodOnChecks[i]->cullMode = CullingMode::NEVER;
        } else if (state == 1) {
            micromodOffChecks[i]->cullMode = CullingMode::NEVER;
        }
    }
}

// Uses the same place-to-micromod mapping as refreshMicromodChecks. After the toggle, the speech
// list is the window's callout for n, if it has one, followed by a clip chosen by whether the
// switch is now non-zero. The checks are refreshed last so they show the new value.
void MainMenuState::micromodToggleCallback(const UIEventArgs& args)
{
    if (args.sender == nullptr || player == nullptr) {
        return;
    }
    const int n = static_cast<int>(args.sender->userData) + 2 * micromodsScroll;
    // Only the 13 extras the profile keeps can be switched.
    if (n < 0 || n >= SnorvelPlayer::MICRO_DOWNLOAD_COUNT) {
        return;
    }
    player->toggleMicroDownload(static_cast<MicroDownloadName::Type>(n));
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string(SELECT_SOUND));
        std::vector<std::string> speech;
        const std::string callout = micromodsWindow ? micromodsWindow->getAudioString(n) : std::string();
        if (!callout.empty()) {
            speech.push_back(callout);
        }
        speech.push_back(player->microDownloadSwitches[n] != 0 ? "WV2_BN0009.ogg" : "WV2_BN0055.ogg");
        audioPlayer->playSpeechList(speech);
    }
    refreshMicromodChecks();
}

// Acts only on COMPLETED. Regions 2 and 3 get a different clip from every other region, and with
// no player the region counts as 0.
void MainMenuState::micromodHintCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || audioPlayer == nullptr) {
        return;
    }
    const int32_t region = player != nullptr ? player->region : 0;
    audioPlayer->playSpeech(region == 2 || region == 3 ? "WV2_BN1317.ogg" : "WV2_BN0054.ogg");
}

void MainMenuState::loadOptionsScreen()
{
    optionsScreen = screenNode();
    optionsContainer.reset(new UIContainer(0));
    SpatialPtr base = sceneManager.getSprite("menu/main_base.png", PixelFormat::RGBA4444);
    if (base) {
        // The shared base sprite goes to z -1, behind the title and buttons.
        base->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(-1)));
        optionsScreen->addChild(base);
    }
    SpatialPtr title = sceneManager.getSprite("menu/main_options_title.png", PixelFormat::RGBA4444);
    if (title) {
        optionsScreen->addChild(title);
    }

    typedef void (MainMenuState::*Handler)(const UIEventArgs&);
    struct Item {
        const char* name;
        const char* sound;
        Handler release, rolloff;
    };
    // Each row pairs a button sprite with its instruction clip and its release and rolloff
    // handlers: credits opens the credits screen, and erase starts the erase question.
    const Item items[2] = {{"menu/main_options_credits", "WV2_BN0057.ogg", &MainMenuState::creditsReleaseCallback,
                            &MainMenuState::creditsRolloffCallback},
                           {"menu/main_options_erase", "WV2_BN1852.ogg", &MainMenuState::newGameReleaseCallback,
                            &MainMenuState::newGameRolloffCallback}};
    for (const Item& item : items) {
        ButtonPtr button = Button::create(sceneManager, item.name, true);
        // A button that fails to load is skipped completely, so optionsContainer then holds fewer
        // entries.
        if (!button) {
            continue;
        }
        button->instructionSound = item.sound;
        button->pressEvent += new UICallback(this, &MainMenuState::optionsPressCallback);
        button->releaseEvent += new UICallback(this, item.release);
        button->rolloffEvent += new UICallback(this, item.rolloff);
        optionsScreen->addChild(button);
        optionsContainer->addUI(button);
    }

    // The exit button is added to the screen, but unlike the two rows above it is not put into
    // optionsContainer.
    ButtonPtr exitButton(new Button(sceneManager.getSprite("store_menu/exit_up.png", PixelFormat::RGBA4444),
                                    sceneManager.getSprite("store_menu/exit_down.png", PixelFormat::RGBA4444),
                                    SpatialPtr()));
    exitButton->releaseEvent += new UICallback(this, &MainMenuState::optionsXCallback);
    optionsScreen->addChild(exitButton);

    // The erase dialog belongs to the options screen but starts hidden until askEraseQuestion
    // shows it. Its yes and no buttons get their own instruction clips when they exist.
    eraseDialog.reset(new DialogBox());
    eraseDialog->worldBound.reset(new BoundingRectangle());
    if (eraseDialog->noButton) {
        eraseDialog->noButton->instructionSound = "WV2_BN0058.ogg";
    }
    if (eraseDialog->yesButton) {
        eraseDialog->yesButton->instructionSound = "WV2_BN0061.ogg";
    }
    eraseDialog->closeEvent += new DialogCallback(this, &MainMenuState::newGameDialogCallback);
    eraseDialog->highlightEvent += new BoolCallback(this, &MainMenuState::dialogHighlightCallback);
    eraseDialog->cullMode = CullingMode::ALWAYS;
    // At z 5.5 the dialog sits well above the base at z -1.
    eraseDialog->movePosition(Vector3<tFixed>(tFixed(67), tFixed(0), tFixed(5.5f)));
    optionsScreen->addChild(eraseDialog);
}

// The tiled credits text sits between the base and the frame at z 1, with the exit button at z 2;
// scrollCredits moves only the text.
void MainMenuState::loadCreditsScreen()
{
    creditsScreen = screenNode();
    SpatialPtr base = sceneManager.getSprite("menu/main_base.png", PixelFormat::RGBA4444);
    if (base) {
        creditsScreen->addChild(base);
    }
    TexturePtr text = sceneManager.getTexture("menu/credits_text.png");
    creditsText.reset(new TiledBillboard());
    // Without the texture the billboard is still made and added, so scrollCredits always has an
    // object to move.
    if (text) {
        creditsText->setTexture(text, 256);
    }
    creditsScreen->addChild(creditsText);
    SpatialPtr frame = sceneManager.getSprite("menu/credits.png", PixelFormat::RGBA4444);
    if (frame) {
        frame->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
        creditsScreen->addChild(frame);
    }
    ButtonPtr exitButton(new Button(sceneManager.getSprite("store_menu/exit_up.png", PixelFormat::RGBA4444),
                                    sceneManager.getSprite("store_menu/exit_down.png", PixelFormat::RGBA4444),
                                    SpatialPtr()));
    exitButton->releaseEvent += new UICallback(this, &MainMenuState::optionsXCallback);
    exitButton->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(2)));
    creditsScreen->addChild(exitButton);
}

void MainMenuState::scrollCredits(uint32_t elapsed)
{
    if (!creditsText) {
        return;
    }
    // Once the image's lower edge has passed the top of the screen nothing more shows;
    // stopping there keeps the 16.16 position from overflowing on a long stay.
    const tFixed bottom = creditsText->localTransform.translation.y - tFixed(creditsText->imageHeight / 2);
    if (bottom > tFixed(SCREEN_HEIGHT)) {
        return;
    }
    // The text moves 20 units a second, in raw 16.16: 50 ms gives 0.05 * 20 * 65536 = 65536,
    // exactly one unit up the y axis.
    const float d = static_cast<float>(elapsed) / 1000.0f * 20.0f * 65536.0f;
    creditsText->movePosition(Vector3<tFixed>(tFixed(0), tFixed::fromRaw(static_cast<int32_t>(d)), tFixed(0)));
}

// Opens credits over the options screen; the credits exit pops back through optionsXCallback.
void MainMenuState::creditsReleaseCallback(const UIEventArgs&)
{
    pushState(CREDITS_SCREEN);
}

// The options and credits exit buttons share this handler, and popping returns to the screen
// below.
void MainMenuState::optionsXCallback(const UIEventArgs&)
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
    popState();
}

// Shows the erase dialog and plays the question. The question's completion starts the dialog's
// instructions in newGameCallbackPt2, and touch stays off until newGameCallbackPt3.
void MainMenuState::askEraseQuestion()
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeech("WV2_BN0163.ogg", new AudioCallback(this, &MainMenuState::newGameCallbackPt2));
    }
    uiManager.touchEnabled = false;
    if (eraseDialog) {
        eraseDialog->cullMode = CullingMode::NEVER;
        eraseDialog->setAsActive(uiManager, false);
    }
}

// Buttons go off before the question. The instruction handlers are cleared before the new one is
// added, so only newGameCallbackPt3 hears the dialog's instruction events.
void MainMenuState::newGameReleaseCallback(const UIEventArgs&)
{
    uiManager.buttonsEnabled = false;
    askEraseQuestion();
    uiManager.instructionEvent.clear();
    uiManager.instructionEvent += new InstructionsCallback(this, &MainMenuState::newGameCallbackPt3);
}

// Runs whether the question finished or was stopped, so cutting the speech short still moves on to
// reading out the dialog's buttons.
void MainMenuState::newGameCallbackPt2(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) {
        return;
    }
    if (!eraseDialog) {
        return;
    }
    uiManager.setActiveInstructionContainer(eraseDialog->buttonContainer);
    uiManager.startInstructions();
}

// Once the dialog's buttons have been read out, the container's index and the manager's highlight
// both go to -1, so nothing is highlighted, and buttons and touch come back on.
void MainMenuState::newGameCallbackPt3(const InstructionsEventArgs& args)
{
    if (args.type != InstructionsEventArgs::FINISHED) {
        return;
    }
    if (eraseDialog && eraseDialog->buttonContainer) {
        eraseDialog->buttonContainer->currentIndex = -1;
    }
    uiManager.setHighlight(-1);
    uiManager.buttonsEnabled = true;
    uiManager.touchEnabled = true;
}

// Both answers play the select sound; any result other than YES or NO does nothing more.
void MainMenuState::newGameDialogCallback(const DialogEventArgs& args)
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string(SELECT_SOUND));
    }
    if (args.result == DialogEventArgs::YES) {
        // The reset profile is on disk before the song starts.
        if (player != nullptr) {
            player->reset();
            player->save();
        }
        // The same navigation masks as in the NO branch are set, while buttons and touch stay off
        // through the switch to the song screen.
        uiManager.nextMask = 0x2;
        uiManager.prevMask = 0x1;
        uiManager.selectMask = 0x10;
        uiManager.buttonsEnabled = false;
        uiManager.touchEnabled = false;
        popState();
        // The song screen hides the active UI scene: let that be the main screen's
        // node, not the state's whole root with the title scene in it.
        uiManager.setActiveUIScene(mainScreen, false);
        pushState(SONG_SCREEN);
    } else if (args.result == DialogEventArgs::NO) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech("WV2_BN0008.ogg");
        }
        uiManager.setActiveUIScene(optionsScreen, true);
        uiManager.setActiveHighlightContainer(optionsContainer);
        uiManager.nextMask = 0x2;
        uiManager.prevMask = 0x1;
        uiManager.selectMask = 0x10;
        uiManager.instructionEvent.clear();
        uiManager.instructionEvent += new InstructionsCallback(this, &MainMenuState::instructionsCallback);
        uiManager.setActiveInstructionContainer(optionsContainer);
        uiManager.setHighlight(0);
    }
}

} // namespace Tolvane
