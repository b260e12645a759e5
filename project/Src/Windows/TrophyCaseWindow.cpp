/*
 * Shows a trophy case popup with three boxes, each holding its trophy sprite, plus an exit button
 * and a sparkle character. load() builds the node tree hidden. open() saves the UI manager's
 * active scene, makes this window's scene active and unhides it; close() does the reverse.
 * Pressing a box moves its trophy by -SINK, and a rolloff or release moves it back. The per-box
 * buttonPressed flag keeps each press paired with one return. A release also plays the sparkle
 * sound and the box's callout, and the sparkle stays shown until that audio completes or stops.
 */
#include "Windows/TrophyCaseWindow.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIManager.h>

namespace Tolvane {

// Indexed by box number and played right after the sparkle sound when that box is released.
const char* const TrophyCaseWindow::trophyCalloutAudioFilenames[BOX_COUNT] = {
    "WV2_BN0046.ogg",
    "WV2_BN0314.ogg",
    "WV2_BN0315.ogg",
};

namespace {

typedef UIBase::UIEvent::MethodDelegate<TrophyCaseWindow> UICallback;
typedef AudioPlayer::AudioEvent::MethodDelegate<TrophyCaseWindow> AudioCallback;

// The sparkle over box 0, 1 and 2.
const float sparkle_locations[TrophyCaseWindow::BOX_COUNT][3] = {
    {60.0f, 150.0f, 0.0f}, {130.0f, 150.0f, 0.0f}, {210.0f, 150.0f, 0.0f}};

// Each box button gets its name from here, and GetButtonIndex maps a sender's name back to its box
// index.
const char* const BOX_NAMES[TrophyCaseWindow::BOX_COUNT] = {"Left", "Middle", "Right"};
const int BOX_POSITIONS[TrophyCaseWindow::BOX_COUNT] = {50, 123, 196};
const int BOX_Y = 135;
const char* const TROPHY_SPRITES[TrophyCaseWindow::BOX_COUNT] = {
    "housepopups/trophy_1st.png", "housepopups/trophy_2nd.png", "housepopups/trophy_3rd.png"};
// Trophy sprites get this name so findTrophy can pick them out from the box's other children.
const char* const TROPHY_NAME = "trophy_sprite";
const char* const SPARKLE_ANIMATION = "hintwhite";
const char* const SPARKLE_SOUND = "Sparkle_Sfx.ogg";

const char* const FIRST_VISIT_SPEECH = "WV2_BN1349.ogg";
const char* const TROPHIES_SPEECH = "WV2_BN0312.ogg";
const char* const NO_TROPHIES_SPEECH = "WV2_BN1348.ogg";

// Each mask is tested on its own against the hardware button state; any set bit of CLOSE_BITS
// closes the window.
const uint32_t SELECT_BIT = 0x10;
const uint32_t HINT_BIT = 0x200;
const uint32_t CLOSE_BITS = 0x120;

// A trophy moves by -SINK on press and by +SINK on rolloff or release, so it ends where it
// started.
const int SINK = 5;

Vector3<tFixed> at(int x, int y)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0));
}

// box must be 0 to 2; nothing here checks the range.
Vector3<tFixed> sparkleLocation(int box)
{
    const float* p = sparkle_locations[box];
    return Vector3<tFixed>(tFixed(p[0]), tFixed(p[1]), tFixed(p[2]));
}

// The first child of the sender named "trophy_sprite".
SpatialPtr findTrophy(const UIEventArgs& args)
{
    // A null sender yields an empty pointer, so moveTrophy does nothing.
    if (args.sender == nullptr) {
        return SpatialPtr();
    }
    for (int i = 0; i < args.sender->getQuantity(); ++i) {
        SpatialPtr child = args.sender->getChild(i);
        if (child && child->name == TROPHY_NAME) {
            return child;
        }
    }
    return SpatialPtr();
}

} // namespace

TrophyCaseWindow::TrophyCaseWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer, UIManager& uiManager)
    : sceneManager(sceneManager), audioPlayer(audioPlayer), uiManager(uiManager),
      playerData(SnorvelPlayer::getCurrentPlayerData()), buttonPressed{0, 0, 0}
{
}

TrophyCaseWindow::~TrophyCaseWindow()
{
    // Closing here restores the UI scene that was active before open().
    if (isVisible()) {
        close();
    }
}

void TrophyCaseWindow::load()
{
    // Registers the popup scene info before LoadMenu fetches sprites from it.
    sceneManager.addSceneInfo("housepopups");
    LoadMenu();
}

void TrophyCaseWindow::LoadMenu()
{
    uiScene.reset(new Node());
    uiScene->worldBound.reset(new BoundingRectangle());

    uiScene->addChild(sceneManager.getSprite("housepopups/trophy_collectible_base.png", PixelFormat::RGBA4444));

    for (int i = 0; i < BOX_COUNT; ++i) {
        ButtonPtr box = Button::create(sceneManager, "housepopups/trophy_collectible_box", false);
        box->movePosition(at(BOX_POSITIONS[i], BOX_Y));
        box->pressEvent += new UICallback(this, &TrophyCaseWindow::ButtonPressedCallback);
        box->releaseEvent += new UICallback(this, &TrophyCaseWindow::ButtonReleasedCallback);
        box->rolloffEvent += new UICallback(this, &TrophyCaseWindow::ButtonRolloffCallback);
        box->name = BOX_NAMES[i];
        uiScene->addChild(box);
        SpritePtr trophy = sceneManager.getSprite(TROPHY_SPRITES[i], PixelFormat::RGBA4444);
        // If the trophy sprite is missing, the box stays empty and later presses move nothing.
        if (trophy) {
            trophy->name = TROPHY_NAME;
            box->addChild(trophy);
        }
    }

    ButtonPtr exitButton = Button::create(sceneManager, "housepopups/exit", false);
    exitButton->releaseEvent += new UICallback(this, &TrophyCaseWindow::ClosePopupCallback);
    exitButton->movePosition(at(-20, 0));
    uiScene->addChild(exitButton);

    // The sparkle starts hidden and placed over box 0; a release moves it to the released box.
    sparkle = sceneManager.getCharacter("anim2d");
    if (sparkle) {
        sparkle->cullMode = CullingMode::ALWAYS;
        sparkle->setPosition(sparkleLocation(0));
        uiScene->addChild(sparkle);
    }

    addChild(uiScene);
    // The whole window stays hidden until open().
    cullMode = CullingMode::ALWAYS;
}

void TrophyCaseWindow::open()
{
    PlayIntroAudio();
    // close() restores this saved scene and then drops the reference.
    previousUIScene = uiManager.activeUIScene;
    uiManager.setActiveUIScene(uiScene, true);
    cullMode = CullingMode::NEVER;
}

void TrophyCaseWindow::close()
{
    cullMode = CullingMode::ALWAYS;
    uiManager.setActiveUIScene(previousUIScene, true);
    previousUIScene.reset();
}

bool TrophyCaseWindow::isVisible() const
{
    return cullMode == CullingMode::NEVER;
}

// Does nothing; all behaviour is driven by UI, audio and button events.
void TrophyCaseWindow::update(unsigned int) {}

void TrophyCaseWindow::PlayIntroAudio()
{
    // Without player data, no speech plays and the tutorial flag is not set.
    if (playerData == nullptr) {
        return;
    }
    const int total = playerData->getNumTrophiesEarned(TrophyType::FIRST_PLACE) +
                      playerData->getNumTrophiesEarned(TrophyType::SECOND_PLACE) +
                      playerData->getNumTrophiesEarned(TrophyType::THIRD_PLACE);
    // The first visit sets the flag and plays the first-visit speech whatever the count. Later
    // visits choose by count: for example, 0 first, 1 second and 2 third places give total 3, so
    // the trophies speech plays.
    if (playerData->tutorialsDone[Tutorials::TROPHY_CASE] == 0) {
        playerData->tutorialsDone[Tutorials::TROPHY_CASE] = 1;
        audioPlayer.playSpeech(FIRST_VISIT_SPEECH);
    } else {
        audioPlayer.playSpeech(total > 0 ? TROPHIES_SPEECH : NO_TROPHIES_SPEECH);
    }
}

int TrophyCaseWindow::GetButtonIndex(std::string name)
{
    for (int i = 0; i < BOX_COUNT; ++i) {
        if (name == BOX_NAMES[i]) {
            return i;
        }
    }
    // An unknown name gives -1, which every box callback treats as "ignore".
    return -1;
}

int TrophyCaseWindow::boxIndex(const UIEventArgs& args)
{
    return args.sender != nullptr ? GetButtonIndex(args.sender->name) : -1;
}

void TrophyCaseWindow::moveTrophy(const UIEventArgs& args, int dy)
{
    SpatialPtr trophy = findTrophy(args);
    if (trophy) {
        trophy->movePosition(at(0, dy));
    }
}

void TrophyCaseWindow::ButtonPressedCallback(const UIEventArgs& args)
{
    const int i = boxIndex(args);
    // A repeated press on a box already pressed would otherwise move the trophy a second time.
    if (i < 0 || buttonPressed[i] != 0) {
        return;
    }
    moveTrophy(args, -SINK);
    buttonPressed[i] = 1;
}

void TrophyCaseWindow::ButtonRolloffCallback(const UIEventArgs& args)
{
    const int i = boxIndex(args);
    // Rolloff undoes only a box that is currently pressed.
    if (i < 0 || buttonPressed[i] != 1) {
        return;
    }
    moveTrophy(args, SINK);
    buttonPressed[i] = 0;
}

void TrophyCaseWindow::ButtonReleasedCallback(const UIEventArgs& args)
{
    const int i = boxIndex(args);
    if (i < 0 || buttonPressed[i] != 1) {
        return;
    }
    moveTrophy(args, SINK);
    // The callback fires for the speech list and hides the sparkle once the list completes or is
    // stopped.
    audioPlayer.playSpeechList({SPARKLE_SOUND, trophyCalloutAudioFilenames[i]},
                               new AudioCallback(this, &TrophyCaseWindow::TrophyCaseCalloutCallback));
    buttonPressed[i] = 0;
    if (sparkle) {
        sparkle->setPosition(sparkleLocation(i));
        sparkle->cullMode = CullingMode::NEVER;
        // The animation wraps, so it loops until TrophyCaseCalloutCallback hides the sparkle.
        sparkle->playAnimation(SPARKLE_ANIMATION, RepeatType::WRAP);
    }
}

void TrophyCaseWindow::ClosePopupCallback(const UIEventArgs&)
{
    audioPlayer.playSfx(BaseAudio::SELECT);
    close();
}

void TrophyCaseWindow::TrophyCaseCalloutCallback(const AudioEventArgs& args)
{
    // Other audio event kinds leave the sparkle shown.
    if ((args.kind == AudioEventArgs::COMPLETED || args.kind == AudioEventArgs::STOPPED) && sparkle) {
        sparkle->cullMode = CullingMode::ALWAYS;
    }
}

void TrophyCaseWindow::processButtonEvent(const Quendral::Kavo::tButtonData2& data)
{
    // Hardware buttons are ignored while the window is hidden.
    if (cullMode != CullingMode::NEVER) {
        return;
    }
    // One event can hit several masks; they run in order hint, close, select, so a hint plus close
    // starts the intro and then stops it.
    const uint32_t mask = data.buttonState;
    if (mask & HINT_BIT) {
        PlayIntroAudio();
    }
    if (mask & CLOSE_BITS) {
        audioPlayer.stopSpeech();
        close();
    }
    if (mask & SELECT_BIT) {
        audioPlayer.playSfx(BaseAudio::LIMIT);
    }
}

void TrophyCaseWindow::KeyboardButtonReleaseCallback(const UIEventArgs&) {}

void TrophyCaseWindow::InstructionsCallback(const InstructionsEventArgs&) {}

} // namespace Tolvane
