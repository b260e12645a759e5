/*
 * Builds and runs the developer menu. load lays out three up/down arrow pairs, whose userData
 * points at the selector each one changes, plus the number labels, a go button, the subleveling
 * checkbox and the joke button. It then reads the joke and learning lists from the launch-list
 * JSON. The three selectors form a lesson name that go launches only if its JSON file exists, and
 * the joke button launches the joke list's entries one per press, wrapping at the end. enter saves
 * the profile's level and sub-level and exit writes them back, so the level that go sets is undone
 * when the menu exits.
 */
#include "Developer/CheatMenuState.h"

#include "Developer/LoadSceneTestState.h"
#include "Developer/PickerState.h"
#include "Progress/SnorvelPlayer.h"
#include "Town/ParkState.h"
#include "Visits/SocialLearningState.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/Checkbox.h>

#include <CJSonFile.h>

#include <cstdio>

namespace Tolvane {

// Static, so the choice outlives the menu and carries into later visits; the checkbox is built
// from its current value.
bool CheatMenuState::DISABLE_SUBLEVELING_CHEAT = false;

const char* const CheatMenuState::LAUNCH_LIST = "data/social_launch_list.json";
const char* const CheatMenuState::RESET_SOUND = "h_KROM_CorrectAnswerSfx_6.ogg";

namespace {

typedef UIBase::UIEvent::MethodDelegate<CheatMenuState> UICallback;
typedef Event<void, bool>::MethodDelegate<CheatMenuState> ToggleCallback;

// A joke name from the launch list is joined to the title folder only when it is
// relative and free of "..".
bool safeActivityName(const std::string& name)
{
    // Also refuses names that isSafeDataName accepts but that begin with a backslash.
    return varrow_helper::isSafeDataName(name) && name[0] != '\\';
}

} // namespace

// The selectors start at 1, which gives lesson 1_1_1, and jokes start at the list's first entry.
CheatMenuState::CheatMenuState()
    : majorSelector(1), minorSelector(1), microSelector(1), rememberedLevel(0), rememberedSubLevel(0), jokeNumber(1),
      jokeIndex(0)
{
}

CheatMenuState::~CheatMenuState()
{
    majorText.reset();
    minorText.reset();
    microText.reset();
    jokeText.reset();
    learningList = Zuq::Value();
    jokeList = Zuq::Value();
}

void CheatMenuState::enter()
{
    // Uses the state's own player when it is set, otherwise the current profile. With neither,
    // nothing is remembered here and exit writes nothing back.
    SnorvelPlayer* profile = player != nullptr ? player : SnorvelPlayer::getCurrentPlayerData();
    if (profile != nullptr) {
        rememberedLevel = profile->selLevel;
        rememberedSubLevel = profile->selSubLevel;
    }
    SnorvelGameState::enter();
}

void CheatMenuState::load()
{
    sceneManager.addSceneInfo("cheat_menu");
    uiRoot->addChild(sceneManager.getSprite("cheat_menu/menu_bg.png", PixelFormat::RGBA4444));

    // Up and down images alternate in major, minor, micro order, read as ARROWS[2i] and
    // ARROWS[2i+1].
    static const char* const ARROWS[6] = {"cheat_menu/up_major.png", "cheat_menu/down_major.png",
                                          "cheat_menu/up_minor.png", "cheat_menu/down_minor.png",
                                          "cheat_menu/up_micro.png", "cheat_menu/down_micro.png"};
    for (int i = 0; i < 3; ++i) {
        upArrows[i].reset(
            new Button(sceneManager.getSprite(ARROWS[2 * i], PixelFormat::RGBA4444), SpatialPtr(), SpatialPtr()));
        downArrows[i].reset(
            new Button(sceneManager.getSprite(ARROWS[2 * i + 1], PixelFormat::RGBA4444), SpatialPtr(), SpatialPtr()));
    }
    for (int i = 0; i < 3; ++i) {
        upArrows[i]->releaseEvent += new UICallback(this, &CheatMenuState::selUpCallback);
    }
    for (int i = 0; i < 3; ++i) {
        downArrows[i]->releaseEvent += new UICallback(this, &CheatMenuState::selDownCallback);
    }
    // Each arrow carries the address of the selector it changes, so all three pairs share
    // selUpCallback and selDownCallback. The addresses are members of this state and stay valid
    // while it lives.
    int32_t* const selectors[3] = {&majorSelector, &minorSelector, &microSelector};
    for (int i = 0; i < 3; ++i) {
        upArrows[i]->userData = reinterpret_cast<intptr_t>(selectors[i]);
        downArrows[i]->userData = reinterpret_cast<intptr_t>(selectors[i]);
    }
    for (int i = 0; i < 3; ++i) {
        uiRoot->addChild(upArrows[i]);
    }
    for (int i = 0; i < 3; ++i) {
        uiRoot->addChild(downArrows[i]);
    }

    TextPtr* const texts[3] = {&majorText, &minorText, &microText};
    for (int i = 0; i < 3; ++i) {
        // The labels for major, minor and micro sit at x 100, 200 and 300, all at y 135.
        texts[i]->reset(new Text(getDefaultFont(), 100, 50, ColorRGBA<unsigned char>(0, 0, 0, 255)));
        (*texts[i])->setPosition(Vector3<tFixed>(tFixed(100 * (i + 1)), tFixed(135), tFixed(1)));
    }
    updateSELText();
    for (int i = 0; i < 3; ++i) {
        uiRoot->addChild(*texts[i]);
    }

    goButton.reset(new Button(sceneManager.getSprite("cheat_menu/sel_go.png", PixelFormat::RGBA4444), SpatialPtr(),
                              SpatialPtr()));
    goButton->releaseEvent += new UICallback(this, &CheatMenuState::selGoCallback);
    goButton->movePosition(Vector3<tFixed>(tFixed(50), tFixed(-50), tFixed(0)));
    uiRoot->addChild(goButton);

    uiRoot->addChild(sceneManager.getSprite("cheat_menu/disable_text.png", PixelFormat::RGBA4444));
    disableBox.reset(new Checkbox(sceneManager.getSprite("cheat_menu/disable_box.png", PixelFormat::RGBA4444),
                                  SpatialPtr(), SpatialPtr(),
                                  sceneManager.getSprite("cheat_menu/disable_box_inner.png", PixelFormat::RGBA4444),
                                  DISABLE_SUBLEVELING_CHEAT));
    disableBox->checkEvent += new ToggleCallback(this, &CheatMenuState::disableSublevelingCallback);
    uiRoot->addChild(disableBox);

    // The joke launcher: one button that launches the joke list's entries in turn.
    jokeGoButton.reset(new Button(sceneManager.getSprite("cheat_menu/joke_go.png", PixelFormat::RGBA4444),
                                  SpatialPtr(), SpatialPtr()));
    jokeGoButton->releaseEvent += new UICallback(this, &CheatMenuState::jokeGoCallback);
    uiRoot->addChild(jokeGoButton);

    // jokeGoCallback treats a joke_list that is not an array as empty.
    Zuq::CJSonFile file(System::getPath() + LAUNCH_LIST, 0);
    file.Load();
    learningList = file.GetRoot()["learning_list"];
    jokeList = file.GetRoot()["joke_list"];

    uiManager.setActiveUIScene(uiRoot, true);
    SnorvelGameState::load();
}

void CheatMenuState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void CheatMenuState::begin()
{
    SnorvelGameState::begin();
}

void CheatMenuState::exit()
{
    SnorvelPlayer* profile = player != nullptr ? player : SnorvelPlayer::getCurrentPlayerData();
    if (profile != nullptr) {
        profile->selLevel = rememberedLevel;
        profile->selSubLevel = rememberedSubLevel;
    }
    SnorvelGameState::exit();
}

void CheatMenuState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (buttons.buttonState & 0x100) {
        popGameState();
    }
}

void CheatMenuState::selUpCallback(const UIEventArgs& args)
{
    // A sender without userData changes nothing, but the labels are still refreshed. No bounds are
    // kept: pressing down at 1 gives 0, and the lesson name then contains 0.
    if (args.sender != nullptr && args.sender->userData != 0) {
        ++*reinterpret_cast<int32_t*>(args.sender->userData);
    }
    updateSELText();
}

void CheatMenuState::selDownCallback(const UIEventArgs& args)
{
    // The mirror of selUpCallback, and likewise unbounded below.
    if (args.sender != nullptr && args.sender->userData != 0) {
        --*reinterpret_cast<int32_t*>(args.sender->userData);
    }
    updateSELText();
}

void CheatMenuState::updateSELText()
{
    if (majorText) {
        majorText->setText(std::to_string(majorSelector));
    }
    if (minorText) {
        minorText->setText(std::to_string(minorSelector));
    }
    if (microText) {
        microText->setText(std::to_string(microSelector));
    }
}

std::string CheatMenuState::lessonName() const
{
    return "data/social_learning_" + std::to_string(majorSelector) + "_" + std::to_string(minorSelector) + "_" +
           std::to_string(microSelector);
}

void CheatMenuState::selGoCallback(const UIEventArgs&)
{
    SnorvelPlayer* profile = player != nullptr ? player : SnorvelPlayer::getCurrentPlayerData();
    if (profile != nullptr) {
        // The profile is written before the existence check, so the level changes even when no
        // lesson launches; exit restores the remembered values.
        profile->selLevel = majorSelector;
        profile->selSubLevel = minorSelector;
    }
    const std::string name = lessonName();
    // Opening the file only tests that the lesson exists. With selectors 2, 3 and 1 it checks
    // <data path>data/social_learning_2_3_1.json, and the state receives the name without ".json".
    FILE* file = std::fopen((System::getPath() + name + ".json").c_str(), "r");
    if (file != nullptr) {
        Application::PushGameState(new SocialLearningState(name, 1, std::string()));
        std::fclose(file);
    } else if (audioPlayer != nullptr) {
        // A missing lesson plays sound effect 0 instead of launching anything.
        audioPlayer->playSfx(0);
    }
}

void CheatMenuState::disableSublevelingCallback(bool checked)
{
    DISABLE_SUBLEVELING_CHEAT = checked;
}

void CheatMenuState::jokeUpCallback(const UIEventArgs& args)
{
    // Uses the same userData pointer convention as the selector arrows.
    if (args.sender != nullptr && args.sender->userData != 0) {
        ++*reinterpret_cast<int32_t*>(args.sender->userData);
    }
    updateJokeText();
}

void CheatMenuState::jokeDownCallback(const UIEventArgs& args)
{
    if (args.sender != nullptr && args.sender->userData != 0) {
        --*reinterpret_cast<int32_t*>(args.sender->userData);
    }
    updateJokeText();
}

void CheatMenuState::updateJokeText()
{
    if (jokeText) {
        jokeText->setText(std::to_string(jokeNumber));
    }
}

void CheatMenuState::jokeGoCallback(const UIEventArgs&)
{
    // A missing or non-array joke_list counts as empty: sound effect 0 plays and nothing launches.
    const int32_t count = jokeList.isArray() ? static_cast<int32_t>(jokeList.size()) : 0;
    if (count <= 0) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(0);
        }
        return;
    }
    // Pulls an index that is already out of range back to the first entry before it is used.
    if (jokeIndex < 0 || jokeIndex >= count) {
        jokeIndex = 0;
    }
    const std::string name = jokeList[jokeIndex].asString();
    if (safeActivityName(name)) {
        Application::PushGameState(new SocialLearningState(name, 2, std::string()));
    } else if (audioPlayer != nullptr) {
        audioPlayer->playSfx(0);
    }
    // Advances even when the entry was refused, so the next press moves past a bad name. With 3
    // jokes, presses launch entries 0, 1, 2, 0 and so on.
    ++jokeIndex;
    if (jokeIndex >= count) {
        jokeIndex = 0;
    }
}

void CheatMenuState::testCallback(const UIEventArgs&)
{
    Application::PushGameState(new LoadSceneTestState());
}

void CheatMenuState::houseCallback(const UIEventArgs&)
{
    Application::PushGameState(new ParkState());
}

void CheatMenuState::pickerCallback(const UIEventArgs&)
{
    Application::PushGameState(new PickerState());
}

void CheatMenuState::resetCallback(const UIEventArgs&)
{
    SnorvelPlayer* profile = player != nullptr ? player : SnorvelPlayer::getCurrentPlayerData();
    if (profile != nullptr) {
        // Resets the whole profile, then plays RESET_SOUND by name. Without a profile, only the
        // sound plays.
        profile->reset();
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string(RESET_SOUND));
    }
}

void CheatMenuState::digSpotCallback(const UIEventArgs&)
{
    Application::PushGameState(new SocialLearningState("data/social_play", 3, std::string()));
}

} // namespace Tolvane
