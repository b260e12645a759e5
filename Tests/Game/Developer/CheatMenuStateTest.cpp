/*
 * Runs a CheatMenuState on a GameRun with drawing off and works its widgets directly. The arrows
 * change three selectors shown as texts. Go pushes a lesson state, the joke button pushes entries
 * from a list, and the check box toggles a static flag. Bit 0x100 pops the menu and writes back
 * the level and sublevel it remembered on entry. MenuRun sets those player values before pushing
 * the menu, and SublevelingReset restores the flag after each test.
 */
#include "Developer/CheatMenuState.h"

#include "GameRun.h"
#include "Progress/SnorvelPlayer.h"
#include "SoundFiles.h"
#include "Visits/SocialLearningState.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/Checkbox.h>

#include <gtest/gtest.h>

#include <fstream>

#include <CAudioKox.h>
#include <CJSonFile.h>
#include <ZuqValue.h>

using namespace Tolvane;

namespace {

// Turns the player's last sound-effect id into its file name, so a test can check which sound
// played.
std::string lastSfx(const AudioPlayer& audio)
{
    return soundFile(audio.getSfxId());
}

// Button data with the mask in the first two fields and zero in the others.
Quendral::Kavo::tButtonData2 held(uint32_t mask)
{
    return Quendral::Kavo::tButtonData2{mask, mask, 0, 0};
}

struct MenuRun {
    // Level 3 and sublevel 2 are set before the push so the menu remembers them; the two frames
    // let it load.
    MenuRun() : run(options())
    {
        run.player().selLevel = 3;
        run.player().selSubLevel = 2;
        menu = run.push(new CheatMenuState());
        run.frame();
        run.frame();
    }
    static GameRun::Options options()
    {
        GameRun::Options o;
        o.draw = false;
        return o;
    }
    // Fires the button's release event with the button as sender, skipping touch hit testing.
    void release(const boost::shared_ptr<Button>& button) { button->releaseEvent(UIEventArgs(0, 0, button.get())); }
    std::string texts() const
    {
        // Joins the major, minor and micro texts with spaces, e.g. "1 1 1".
        return menu->majorText->text + " " + menu->minorText->text + " " + menu->microText->text;
    }
    GameRun run;
    CheatMenuState* menu;
};

struct SublevelingReset {
    // Runs even when an ASSERT leaves the test early, so later tests never inherit the ticked
    // flag.
    ~SublevelingReset() { CheatMenuState::DISABLE_SUBLEVELING_CHEAT = false; }
};

} // namespace

TEST(CheatMenu, ScreenArrowsAndTexts)
{
    MenuRun m;
    CheatMenuState& menu = *m.menu;
    ASSERT_TRUE(menu.isLoaded());
    EXPECT_EQ(3, menu.rememberedLevel);
    EXPECT_EQ(2, menu.rememberedSubLevel);
    EXPECT_EQ("1 1 1", m.texts());
    // Widget order: background, up major/minor/micro, down major/minor/micro, the
    // three texts, go, label, check box, joke go.
    ASSERT_GE(menu.uiRoot->getQuantity(), 14);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.upArrows[i], menu.uiRoot->getChild(1 + i));
        EXPECT_EQ(menu.downArrows[i], menu.uiRoot->getChild(4 + i));
    }
    EXPECT_EQ(menu.majorText, menu.uiRoot->getChild(7));
    EXPECT_EQ(menu.goButton, menu.uiRoot->getChild(10));
    EXPECT_EQ(menu.disableBox, menu.uiRoot->getChild(12));
    // Both minor arrows carry the minor selector's address as userData, which is how one handler
    // knows which value to change.
    EXPECT_EQ(reinterpret_cast<intptr_t>(&menu.minorSelector), menu.upArrows[1]->userData);
    EXPECT_EQ(reinterpret_cast<intptr_t>(&menu.minorSelector), menu.downArrows[1]->userData);
    EXPECT_EQ(50, menu.goButton->localTransform.translation.x.toInt());
    EXPECT_EQ(-50, menu.goButton->localTransform.translation.y.toInt());

    // Down below 1 without a bound, up without one.
    m.release(menu.downArrows[0]);
    m.release(menu.downArrows[0]);
    m.release(menu.upArrows[2]);
    m.release(menu.upArrows[2]);
    m.release(menu.upArrows[2]);
    EXPECT_EQ("-1 1 4", m.texts());
    EXPECT_EQ("data/social_learning_-1_1_4", menu.lessonName());

    // Go without a file: the wrong-answer sound; the written values stay until exit.
    m.release(menu.goButton);
    // Go writes major and minor into the player before the visit fails: −1 and 1 here, while the
    // menu stays current.
    EXPECT_EQ("h_KROM_WrongAnswerSfx_6.ogg", lastSfx(*menu.audioPlayer));
    EXPECT_EQ(-1, m.run.player().selLevel);
    EXPECT_EQ(1, m.run.player().selSubLevel);
    m.run.frame();
    EXPECT_EQ(&menu, m.run.current());

    // Every bit but 0x100 is ignored; back pops and writes the remembered values.
    menu.processButtonEvent(held(0xFF | 0x200));
    m.run.frame();
    EXPECT_EQ(&menu, m.run.current());
    menu.processButtonEvent(held(0x100));
    m.run.frame();
    EXPECT_TRUE(m.run.ended());
    EXPECT_EQ(3, m.run.player().selLevel);
    EXPECT_EQ(2, m.run.player().selSubLevel);
}

TEST(CheatMenu, GoPushesTheLessonWithThePlayersOwnLevelAndReturnsToTheLastValues)
{
    MenuRun m;
    CheatMenuState& menu = *m.menu;
    m.release(menu.upArrows[2]); // 1 1 2
    m.release(menu.goButton);
    // Go writes the selected major into the player at once; the lesson gets scene number 1 and the
    // file named by all three selectors.
    EXPECT_EQ(1, m.run.player().selLevel);
    m.run.frame();
    SocialLearningState* lesson = dynamic_cast<SocialLearningState*>(m.run.current());
    ASSERT_NE(nullptr, lesson);
    EXPECT_EQ(1, lesson->sceneNumber);
    EXPECT_EQ("data/social_learning_1_1_2", lesson->activityFile);
    EXPECT_EQ(3, m.run.player().selLevel) << "the menu's exit wrote the remembered level back";
    EXPECT_EQ(2, m.run.player().selSubLevel);

    // Back leaves the lesson: the same menu is entered again and shows 1 1 2.
    ASSERT_TRUE(m.run.runUntil([&] { return lesson->isLoaded(); }, 10000));
    m.run.frame();
    lesson->processButtonEvent(held(0x100));
    // The menu is entered again after the lesson and keeps its selectors at 1 1 2 instead of
    // rebuilding them from the player's 3 and 2.
    ASSERT_TRUE(m.run.runUntil([&] { return m.run.current() == &menu && menu.isLoaded(); }, 120000));
    m.run.frame();
    EXPECT_EQ("1 1 2", m.texts());
}

TEST(CheatMenu, CheckBoxSetsAndClearsTheFlagAndAnswersAreNotRecorded)
{
    SublevelingReset reset;
    MenuRun m;
    CheatMenuState& menu = *m.menu;
    EXPECT_FALSE(menu.disableBox->checked);
    // One release ticks the box and sets the static flag; with it set, a completed question and a
    // level test leave the status unchanged.
    menu.disableBox->onRelease(0, 0);
    EXPECT_TRUE(CheatMenuState::DISABLE_SUBLEVELING_CHEAT);

    SnorvelPlayer& player = m.run.player();
    player.selLevel = 1;
    player.selSubLevel = 1;
    const SELQuestionState::Type before = player.getSELQuestionStatus(1);
    player.setSELQuestionCompleted(1, static_cast<SELQuestionState::Type>(1));
    player.testForSELLevelUpDown();
    EXPECT_EQ(before, player.getSELQuestionStatus(1));

    // A new menu shows the box ticked.
    CheatMenuState* again = m.run.push(new CheatMenuState());
    ASSERT_TRUE(m.run.runUntil([&] { return m.run.current() == again && again->isLoaded(); }, 5000));
    EXPECT_TRUE(again->disableBox->checked);
    again->disableBox->onRelease(0, 0);
    EXPECT_FALSE(CheatMenuState::DISABLE_SUBLEVELING_CHEAT);
}

TEST(CheatMenu, JokeGoWrapsOverTheListAndRefusesAnEmptyOrUnsafeOne)
{
    MenuRun m;
    CheatMenuState& menu = *m.menu;
    ASSERT_TRUE(menu.jokeList.isArray());
    const int count = static_cast<int>(menu.jokeList.size());
    ASSERT_GT(count, 1);
    menu.jokeIndex = count - 1;
    // The button advances the index and wraps from the last entry to 0, yet the pushed visit plays
    // the entry that was current before: the last one, as scene 2.
    m.release(menu.jokeGoButton);
    EXPECT_EQ(0, menu.jokeIndex) << "wraps";
    m.run.frame();
    SocialLearningState* joke = dynamic_cast<SocialLearningState*>(m.run.current());
    ASSERT_NE(nullptr, joke);
    EXPECT_EQ(2, joke->sceneNumber);
    EXPECT_EQ(menu.jokeList[count - 1].asString(), joke->activityFile);
    ASSERT_TRUE(m.run.runUntil([&] { return joke->isLoaded(); }, 10000));
    m.run.frame();
    joke->processButtonEvent(held(0x100));
    ASSERT_TRUE(m.run.runUntil([&] { return m.run.current() == &menu && menu.isLoaded(); }, 120000));
    m.run.frame();

    // Names outside the title folder are refused and skipped.
    const int depth = m.run.states().getStackSize();
    const std::string listPath = m.run.playerData().root() + "/jokes.json";
    // One name climbs out with "..", the other is absolute. Both are skipped, and two presses over
    // the two-entry list bring the index back to 0 with nothing pushed.
    std::ofstream(listPath) << "{\"joke_list\": [\"../outside/joke\", \"/tmp/joke\"]}";
    Zuq::CJSonFile list(listPath, 0);
    list.Load();
    menu.jokeList = list.GetRoot()["joke_list"];
    menu.jokeIndex = 0;
    m.release(menu.jokeGoButton);
    m.release(menu.jokeGoButton);
    EXPECT_EQ(0, menu.jokeIndex);
    m.run.frame();
    EXPECT_EQ(depth, m.run.states().getStackSize()) << "no visit for an unsafe name";

    // A default Value is no array, so the button plays the wrong-answer sound and pushes nothing.
    menu.jokeList = Zuq::Value();
    m.release(menu.jokeGoButton);
    EXPECT_EQ("h_KROM_WrongAnswerSfx_6.ogg", lastSfx(*menu.audioPlayer));
    m.run.frame();
    EXPECT_EQ(depth, m.run.states().getStackSize()) << "nothing pushed for an empty list";
}
