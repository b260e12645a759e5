/*
 * Runs the naming keyboard. LoadMenu builds a scene with a name box, four command buttons and one
 * key per character of KEY_ROWS. Each key release appends its character to name, speaks it and
 * redraws the box. A hint narration runs through three steps: StartHintPressedAudio plays an intro
 * clip, ContinueHintSpeech then plays hintSpeechList, and SparkleDuringHintSpeech moves a sparkle
 * along as each clip starts; hintFlag is shared by these steps, and every button callback clears
 * it through PauseInstructionsAudio. OK stores the name in the next unnamed puppy slot and pops
 * the state.
 */
#include "FrontEnd/NamePickerState.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/KeyboardButton.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/RepeatType.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/Button.h>

#include <cstring>

namespace Tolvane {

namespace {

// These aliases bind UI release events and audio events to NamePickerState members.
typedef UIBase::UIEvent::MethodDelegate<NamePickerState> UICallback;
typedef AudioPlayer::AudioEvent::MethodDelegate<NamePickerState> AudioCallback;

// processButtonEvent tests these bits against buttonState: HINT restarts the hint narration, and
// any bit of REFUSED only plays the limit effect.
const uint32_t HINT = 0x200;
const uint32_t REFUSED = 0xDF;

} // namespace

// RandomNameButtonReleaseCallback indexes this table with Random::next(25); the longest entry,
// PRINCESS, has 8 characters, within NAME_LIMIT.
const char* const NamePickerState::PRE_GENERATED_NAMES[25] = {
    "BUDDY",  "JACK",   "DAISY", "LUCY",    "LADY",   "ROCKY",  "DUKE",  "JAKE",   "BAILEY",
    "BUSTER", "CODY",   "BEAR",  "MONSTER", "COWBOY", "MAGGIE", "CHLOE", "SOPHIE", "PRINCESS",
    "SAM",    "HARLEY", "ABBY",  "ROXY",    "MURPHY", "MISSY",  "SHADOW"};

// PlayLetterAudio indexes this table by letter - 'A' to build a letter's clip name, one entry for
// each letter from A to Z.
const char* const NamePickerState::LETTER_SUFFIXES[26] = {"A_3", "B_3", "C_3", "D_3", "E_3", "F_3", "G_3", "H_3", "I_3",
                                                          "J_3", "K_3", "L_3", "M_3", "N_3", "O_3", "P_3", "Q_3", "R_3",
                                                          "S_3", "T_3", "U_2", "V_2", "W_3", "X_3", "Y_3", "Z_3"};

// Keys are created row by row in this order. '_' is not a letter, so typing it plays the select
// effect, not a letter clip.
const char* const NamePickerState::KEY_ROWS[3] = {"ZXCVBNM_", "ASDFGHJKL", "QWERTYUIOP"};

// The state starts with no narration running and the sparkle index at 0.
NamePickerState::NamePickerState() : hintFlag(false), hintIndex(0) {}

NamePickerState::~NamePickerState() {}

void NamePickerState::enter()
{
    SnorvelGameState::enter();
}

void NamePickerState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

// The keyboard and anim2d scene info is added before LoadMenu asks for "keyboard/" sprites and
// "anim2d" characters, and the menu is built before the base load runs.
void NamePickerState::load()
{
    sceneManager.addSceneInfo("keyboard");
    sceneManager.addSceneInfo("anim2d");
    LoadMenu();
    SnorvelGameState::load();
}

// Builds keyboardScene and adds it to uiRoot with the background and the hint sparkles. Only
// keyboardScene becomes the active UI scene; the background and sparkles sit outside it.
void NamePickerState::LoadMenu()
{
    keyboardScene.reset(new Node());
    keyboardScene->worldBound.reset(new BoundingRectangle());

    SpritePtr background = sceneManager.getSprite("keyboard/keyboard_bg.png", PixelFormat::RGBA4444);
    if (background) {
        uiRoot->addChild(background);
    }

    // If the font fails to load, no name box is made; UpdateTextBox checks for that case.
    FontPtr font = Font::fromFile(System::getPath() + "fonts/QebCurry.ttf", 14);
    if (font) {
        font->spaceWidth = 4;
        nameBox.reset(new Text(font, 300, 34, ColorRGBA<unsigned char>(255, 0, 0, 255)));
        nameBox->horizontalAlignment = 1;
        nameBox->verticalAlignment = 1;
        nameBox->setText("");
        nameBox->setPosition(Vector3<tFixed>(tFixed(160), tFixed(160), tFixed(0)));
        keyboardScene->addChild(nameBox);
    }

    typedef void (NamePickerState::*Handler)(const UIEventArgs&);
    struct Command {
        const char* sprite;
        Handler handler;
        int moveX, moveY;
        const char* clip;
        int sparkleX, sparkleY;
    };
    // Each row holds a sprite, a handler, a move offset, the hint clip that names the button and
    // the spot for its sparkle. The space bar has no clip, so it takes no part in the narration.
    const Command commands[4] = {
        {"keyboard/bttn_double", &NamePickerState::BackspaceButtonReleaseCallback, 55, 15, "WV2_BN0477.ogg", 60, 8},
        {"keyboard/random_name", &NamePickerState::RandomNameButtonReleaseCallback, 0, 0, "WV2_BN0478.ogg", 268, 140},
        {"keyboard/ok", &NamePickerState::OkButtonReleaseCallback, 0, 0, "WV2_BN0482.ogg", 275, 2},
        {"keyboard/bttn_space", &NamePickerState::SpacebarButtonReleaseCallback, 110, 15, nullptr, 0, 0}};
    for (const Command& command : commands) {
        ButtonPtr button = Button::create(sceneManager, command.sprite, false);
        if (button) {
            if (command.moveX != 0 || command.moveY != 0) {
                button->movePosition(Vector3<tFixed>(tFixed(command.moveX), tFixed(command.moveY), tFixed(0)));
            }
            button->releaseEvent += new UICallback(this, command.handler);
            keyboardScene->addChild(button);
        }
        // Clips and sparkles are added in row order, so the k-th clip goes with the k-th sparkle
        // when every sparkle loads. Each sparkle starts hidden.
        if (command.clip != nullptr) {
            hintSpeechList.push_back(command.clip);
            CharacterPtr sparkle = sceneManager.getCharacter("anim2d");
            if (sparkle) {
                sparkle->cullMode = CullingMode::ALWAYS;
                sparkle->setPosition(Vector3<tFixed>(tFixed(command.sparkleX), tFixed(command.sparkleY), tFixed(0)));
                hintSparkles.push_back(sparkle);
            }
        }
    }

    for (const char* row : KEY_ROWS) {
        for (const char* c = row; *c != '\0'; ++c) {
            KeyboardButtonPtr key = KeyboardButton::create(sceneManager, "keyboard/", false, *c);
            if (!key) {
                continue;
            }
            key->releaseEvent += new UICallback(this, &NamePickerState::KeyboardButtonReleaseCallback);
            keyboardScene->addChild(key);
        }
    }

    // The sparkles are added to uiRoot after keyboardScene and stay outside the active UI scene.
    uiRoot->addChild(keyboardScene);
    uiManager.setActiveUIScene(keyboardScene, true);
    for (const CharacterPtr& sparkle : hintSparkles) {
        uiRoot->addChild(sparkle);
    }
}

// The hint narration starts when the state begins, before the base begin runs.
void NamePickerState::begin()
{
    StartHintPressedAudio();
    SnorvelGameState::begin();
}

// Drops the scene objects and empties both hint lists. LoadMenu appends to these lists, so without
// the clear a later load would repeat clips and sparkles.
void NamePickerState::exit()
{
    keyboardScene.reset();
    nameBox.reset();
    hintSparkles.clear();
    hintSpeechList.clear();
    SnorvelGameState::exit();
}

// HINT starts the narration only when none is running. The refused bits just sound the limit
// effect.
void NamePickerState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t state = buttons.buttonState;
    if ((state & HINT) != 0 && !hintFlag) {
        StartHintPressedAudio();
    }
    if ((state & REFUSED) != 0 && audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string("h_KROM_LimitSfx_6.ogg"));
    }
}

// Speech stops only while the narration runs. A key press therefore cuts the narration, and the
// key's own clip, played after this call, is not cut.
void NamePickerState::PauseInstructionsAudio()
{
    if (hintFlag) {
        if (audioPlayer != nullptr) {
            audioPlayer->stopSpeech();
        }
        hintFlag = false;
    }
}

void NamePickerState::UpdateTextBox()
{
    if (nameBox) {
        nameBox->setText(name);
    }
}

// 'Z' has its own clip whenever the player's region is non-zero. Any character outside A to Z,
// such as the space or '_', plays the select effect instead. For example 'C' builds "Q7BN_OT_Ltr"
// + "C_3" + ".ogg".
void NamePickerState::PlayLetterAudio(char c)
{
    if (audioPlayer == nullptr) {
        return;
    }
    if (c == 'Z' && player != nullptr && player->region != 0) {
        audioPlayer->playSpeech("Q7BN_OT_LtrZed_3.ogg");
    } else if (c < 'A' || c > 'Z') {
        audioPlayer->playSfx(BaseAudio::SELECT);
    } else {
        audioPlayer->playSpeech(std::string("Q7BN_OT_Ltr") + LETTER_SUFFIXES[c - 'A'] + ".ogg");
    }
}

// The limit is checked before the append, so the name never grows past NAME_LIMIT: with 12
// characters typed, a key only plays the limit effect.
void NamePickerState::KeyboardButtonReleaseCallback(const UIEventArgs& args)
{
    PauseInstructionsAudio();
    KeyboardButton* key = args.sender != nullptr ? typeCast<KeyboardButton>(args.sender) : nullptr;
    if (key == nullptr) {
        return;
    }
    if (name.size() >= NAME_LIMIT) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
        return;
    }
    name += key->character;
    PlayLetterAudio(key->character);
    UpdateTextBox();
}

// An empty name refuses with the limit effect; otherwise the last character is removed and the
// select effect plays.
void NamePickerState::BackspaceButtonReleaseCallback(const UIEventArgs&)
{
    PauseInstructionsAudio();
    if (name.empty()) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
        return;
    }
    name.pop_back();
    UpdateTextBox();
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
}

// A space is added only after at least one character, below the limit and never after another
// space. "REX" becomes "REX ", and a second press is refused.
void NamePickerState::SpacebarButtonReleaseCallback(const UIEventArgs&)
{
    PauseInstructionsAudio();
    if (!name.empty() && name.size() < NAME_LIMIT && name.back() != ' ') {
        name += ' ';
        UpdateTextBox();
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::SELECT);
        }
    } else if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
    }
}

// Replaces whatever was typed with a whole pre-generated name, which can be edited further.
void NamePickerState::RandomNameButtonReleaseCallback(const UIEventArgs&)
{
    PauseInstructionsAudio();
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
    name = PRE_GENERATED_NAMES[Random::next(25)];
    UpdateTextBox();
}

// An empty name plays a two-clip refusal and the state stays. Otherwise the name goes into the
// slot whose index is the count of named slots. A slot counts as named when it is non-empty and
// not the "+++" marker, so with one named puppy the name is written to slot 1.
void NamePickerState::OkButtonReleaseCallback(const UIEventArgs&)
{
    PauseInstructionsAudio();
    if (name.empty()) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList({"h_KROM_WrongAnswerSfx_6.ogg", "WV2_BN0483.ogg"});
        }
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
    if (player != nullptr) {
        int named = 0;
        for (int slot = 0; slot < PlayerDataRecord::SLOTS; ++slot) {
            const char* slotName = player->puppyNames[slot];
            if (slotName[0] != '\0' && std::strncmp(slotName, "+++", PlayerDataRecord::NAME_WIDTH) != 0) {
                ++named;
            }
        }
        // Only the first and the second adoption open the keyboard.
        if (named <= 1) {
            player->setPuppyName(named, name);
        }
    }
    // The state pops even when two or more slots are named and nothing was written.
    popGameState();
}

void NamePickerState::hideSparkles()
{
    for (const CharacterPtr& sparkle : hintSparkles) {
        sparkle->cullMode = CullingMode::ALWAYS;
    }
}

// Indexes out of range are ignored, so advancing past the last sparkle shows nothing.
void NamePickerState::showSparkle(int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(hintSparkles.size())) {
        const CharacterPtr& sparkle = hintSparkles[static_cast<std::size_t>(index)];
        sparkle->cullMode = CullingMode::NEVER;
        sparkle->playAnimation("hintwhite", RepeatType::OSCILLATE);
    }
}

// hintFlag blocks a second start while the narration runs. The index goes back to 0 so the first
// sparkle leads, and the intro clip's completion hands on to ContinueHintSpeech.
void NamePickerState::StartHintPressedAudio()
{
    if (hintFlag) {
        return;
    }
    hintFlag = true;
    hintIndex = 0;
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeech("WV2_BN0476.ogg", new AudioCallback(this, &NamePickerState::ContinueHintSpeech));
    }
}

// Runs when the intro clip ends. If a button paused the narration meanwhile, nothing more plays;
// otherwise sparkle 0 is shown and the whole list starts.
void NamePickerState::ContinueHintSpeech(const AudioEventArgs& args)
{
    if (!hintFlag || args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    showSparkle(hintIndex);
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(hintSpeechList, new AudioCallback(this, &NamePickerState::SparkleDuringHintSpeech));
    }
}

// STOPPED is handled before the hintFlag test so it takes effect even after PauseInstructionsAudio
// has cleared the flag. Each NEXT_ITEM hides the current sparkle and shows the next, so with three
// clips sparkles 0, 1 and 2 light in turn.
void NamePickerState::SparkleDuringHintSpeech(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::STOPPED) {
        hintFlag = false;
        hintIndex = 0;
        hideSparkles();
        return;
    }
    if (!hintFlag) {
        return;
    }
    if (args.kind == AudioEventArgs::NEXT_ITEM) {
        if (hintIndex >= 0 && hintIndex < static_cast<int32_t>(hintSparkles.size())) {
            hintSparkles[static_cast<std::size_t>(hintIndex)]->cullMode = CullingMode::ALWAYS;
        }
        ++hintIndex;
        showSparkle(hintIndex);
    } else if (args.kind == AudioEventArgs::COMPLETED) {
        hintFlag = false;
        // The last item's sparkle goes out with the list.
        hideSparkles();
    }
}

} // namespace Tolvane
