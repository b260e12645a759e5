// The title menu on the sample title, run headless on the virtual clock with the
// simulated audio: its screen stack, buttons, quit dialog, play flow and puppies.

#include "GameRun.h"
#include "ScriptedRandom.h"

#include "Behaviour/HouseLife.h"
#include "Behaviour/PuppyAIController.h"
#include "FrontEnd/MainMenuState.h"
#include "FrontEnd/PuppyPicker.h"
#include "FrontEnd/SplashState.h"
#include "House/HouseMenu.h"
#include "Town/MainMap.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"

#include <CAudioKox.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

typedef MainMenuState Menu;
typedef std::vector<std::string> Clips;

const char* const LIMIT = "h_KROM_LimitSfx_6.ogg";

// Each test builds its own GameRun and keeps `menu` as a raw pointer to the state it pushed. Tests
// that rebuild `run` themselves must also set `menu` again before calling the helpers below,
// because every helper reads through it.
class TitleMenu : public ::testing::Test {
protected:
    // Opens the title for a profile with `named` named slots (0 or 1) and runs it
    // until it has begun.
    Menu* open(int named, bool developer = false)
    {
        // Resetting first ends the previous run before the new one is built, so two runs never
        // exist at once. This lets a test call open() twice, as the named-slots test does with
        // open(1) and then open(0).
        run.reset();
        run.reset(new GameRun(noDraw()));
        SnorvelPlayer& profile = run->player();
        // All three slots are written. Slots below `named` get "Rex" and the rest get "+++", so
        // open(1) names only slot 0.
        for (int slot = 0; slot < 3; ++slot) {
            FixedText::setCut(profile.puppyNames[slot], slot < named ? "Rex" : "+++");
        }
        profile.developer = developer;
        // Clearing the log here means records() counts only what the menu writes from its
        // construction on. This is why the construction test can expect exactly one "TitleStart".
        run->playerData().clearLog();
        menu = run->push(new Menu());
        // EXPECT rather than ASSERT, so a title that never begins still hands back the pointer and
        // the caller's own checks report the failure.
        EXPECT_TRUE(run->runUntil([this] { return menu->hasBegun(); }, 2000));
        return menu;
    }
    // The options turn drawing off, since these tests check screens, audio and records rather than
    // pixels.
    static GameRun::Options noDraw()
    {
        GameRun::Options options;
        options.draw = false;
        return options;
    }

    // Each press is delivered straight to the menu, bypassing the run's input queue, as two words.
    // The first carries the bits in its first field and the second carries 0 there; the second
    // field holds the bits in both words.
    void press(uint32_t bits)
    {
        menu->processButtonEvent({bits, bits, 0, 0});
        menu->processButtonEvent({0, bits, 0, 0});
    }
    // Copies the screen stack in iteration order, bottom screen first, so it can be compared with
    // a vector literal such as {MAIN_SCREEN, OPTIONS_SCREEN}.
    std::vector<Menu::MenuScreenType> stack() const
    {
        return std::vector<Menu::MenuScreenType>(menu->screenStack.begin(), menu->screenStack.end());
    }
    AudioPlayer& audio() const { return *menu->audioPlayer; }
    Clips speech() const { return audio().getSpeechList(); }
    // The file on the sound-effect channel, "" when none plays.
    std::string sfx() const
    {
        Quendral::Kavo::tAudioInfo info;
        if (!AudioPlayer::getInstance()->GetAudioInfo(audio().getSfxId(), &info)) {
            return "";
        }
        return info.path.substr(info.path.find_last_of('/') + 1);
    }
    // This index covers five items, and item 4 is the invisible fifth one that up and down must
    // skip.
    int highlight() const { return menu->mainContainer->currentIndex; }
    // Counts log records whose "record" member equals `name`. A record without that member reads
    // as an empty string, so it never matches a non-empty name.
    int records(const std::string& name) const
    {
        int count = 0;
        for (const Json::Value& record : run->playerData().logRecords()) {
            count += record["record"].asString() == name ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<GameRun> run;
    Menu* menu = nullptr;
};

TEST_F(TitleMenu, ConstructionWritesTheTitleStartOnceAndSetsTheFirstTimeFlags)
{
    // first_act is static, so it is zeroed first. That way the loop below sees flags set by this
    // construction rather than left over from another test.
    for (uint8_t& flag : HouseLife::first_act) {
        flag = 0;
    }
    open(1);
    EXPECT_EQ(1, records("TitleStart"));
    EXPECT_EQ(0, records("TitleExit"));
    for (uint8_t flag : HouseLife::first_act) {
        EXPECT_EQ(1, flag);
    }
}

TEST_F(TitleMenu, TheNamedSlotsChooseTheFirstScreen)
{
    open(1);
    EXPECT_EQ(std::vector<Menu::MenuScreenType>{Menu::MAIN_SCREEN}, stack());
    // With one named slot the title opens on the main screen with the music and a single intro
    // clip.
    EXPECT_EQ(Clips{"WV2_BN0048.ogg"}, speech()) << "the intro replaces the quarter-second pause";
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(menu->root, menu->uiManager.activeUIScene);
    EXPECT_EQ(0, highlight());
    EXPECT_EQ(5, menu->mainContainer->getCount());
    EXPECT_EQ(4, menu->mainScreen->getQuantity() - 1) << "four buttons and the quit dialog";
    EXPECT_EQ(CullingMode::ALWAYS, menu->quitDialog->cullMode);

    // With no named slot it opens on the song screen instead: the ten song clips, no music and no
    // active UI scene.
    open(0);
    EXPECT_EQ(std::vector<Menu::MenuScreenType>{Menu::SONG_SCREEN}, stack());
    EXPECT_EQ(Clips(Menu::SONG_CLIPS, Menu::SONG_CLIPS + 10), speech());
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(nullptr, menu->uiManager.activeUIScene);
    EXPECT_EQ(CullingMode::ALWAYS, menu->mainScreen->cullMode);
}

// The first screen is begun by begin() on the main thread, not at the end of the
// load on the loading thread: until then no speech starts and no scene is active.
TEST_F(TitleMenu, TheFirstScreenIsBegunOnTheMainThreadInBegin)
{
    for (int named : {0, 1}) {
        run.reset();
        run.reset(new GameRun(noDraw()));
        FixedText::setCut(run->player().puppyNames[0], named ? "Rex" : "+++");
        menu = run->push(new Menu());
        // One frame finishes the load but does not begin the title, although the first screen is
        // already on the stack.
        run->frame();
        ASSERT_TRUE(menu->isLoaded()) << named;
        ASSERT_FALSE(menu->hasBegun()) << named;
        EXPECT_EQ(1u, menu->screenStack.size()) << named;
        EXPECT_TRUE(speech().empty()) << named;
        EXPECT_FALSE(audio().isSpeechPlaying()) << named;
        EXPECT_EQ(nullptr, menu->uiManager.activeUIScene) << named;
        ASSERT_TRUE(run->runUntil([this] { return menu->hasBegun(); }, 1000));
        EXPECT_TRUE(audio().isSpeechPlaying()) << named;
    }
}

TEST_F(TitleMenu, ANewMicromodIsAnnouncedOnceWithTheSparkles)
{
    // Same setup as open(1), but with newMicroDownload raised before the menu is pushed.
    run.reset();
    run.reset(new GameRun(noDraw()));
    FixedText::setCut(run->player().puppyNames[0], "Rex");
    run->player().newMicroDownload = true;
    menu = run->push(new Menu());
    ASSERT_TRUE(run->runUntil([this] { return menu->hasBegun(); }, 2000));
    // The announcement follows the intro after a half-second silence, and the flag is cleared so
    // it is spoken only once.
    EXPECT_EQ((Clips{"WV2_BN0048.ogg", "half_second_silence.ogg", "WV2_BN1407.ogg"}), speech());
    EXPECT_FALSE(run->player().newMicroDownload);
    ASSERT_EQ(4u, menu->sparkles.size());
    // The sparkles are first shown (NEVER culled) and later hidden again; the second wait ends
    // that phase, after which no speech is left playing.
    EXPECT_TRUE(run->runUntil([this] { return menu->sparkles[0]->cullMode == CullingMode::NEVER; }, 5000));
    EXPECT_TRUE(run->runUntil([this] { return menu->sparkles[0]->cullMode == CullingMode::ALWAYS; }, 10000));
    EXPECT_FALSE(audio().isSpeechPlaying()) << "out when the announcement ends";
    for (const CharacterPtr& sparkle : menu->sparkles) {
        EXPECT_EQ(CullingMode::ALWAYS, sparkle->cullMode);
    }
}

// Every trigger of the screen table from the main screen, with the stack and the
// speech that follow.
TEST_F(TitleMenu, ScreenStackTable)
{
    open(1);
    // Zeroing both tutorial flags makes the first visit to each screen add the tutorial clip after
    // a half-second silence. For badges that is BN1416; the "badges again" step hears only BN0050.
    run->player().tutorialsDone[Tutorials::BADGE_SCREEN] = 0;
    run->player().tutorialsDone[Tutorials::MICRO_DOWNLOAD_SCREEN] = 0;
    const UIEventArgs none{};
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<Menu::MenuScreenType> stack;
        Clips speech;
    };
    // Each step acts and then checks the stack and the speech list right away. Only afterwards
    // does the loop run a frame, so the checks see the immediate effect of the act.
    const Step steps[] = {
        {"micromods",
         [&] { menu->micromodsReleaseCallback(none); },
         {Menu::MAIN_SCREEN, Menu::MICROMODS_SCREEN},
         {"h_SX_SelectSfx_6.ogg", "WV2_BN0051.ogg", "half_second_silence.ogg", "WV2_BN1428.ogg"}},
        {"back from micromods", [&] { press(0x100); }, {Menu::MAIN_SCREEN}, {"quarter_second_silence.ogg"}},
        {"badges",
         [&] { menu->badgesReleaseCallback(none); },
         {Menu::MAIN_SCREEN, Menu::BADGES_SCREEN},
         {"h_SX_SelectSfx_6.ogg", "WV2_BN0050.ogg", "half_second_silence.ogg", "WV2_BN1416.ogg"}},
        {"back from badges", [&] { press(0x20); }, {Menu::MAIN_SCREEN}, {"quarter_second_silence.ogg"}},
        {"badges again",
         [&] { menu->badgesReleaseCallback(none); },
         {Menu::MAIN_SCREEN, Menu::BADGES_SCREEN},
         {"h_SX_SelectSfx_6.ogg", "WV2_BN0050.ogg"}},
        {"back", [&] { press(0x100); }, {Menu::MAIN_SCREEN}, {"quarter_second_silence.ogg"}},
        {"options",
         [&] { menu->optionsReleaseCallback(none); },
         {Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN},
         {"h_SX_SelectSfx_6.ogg", "WV2_BN0052.ogg"}},
        {"credits",
         [&] { menu->pushState(Menu::CREDITS_SCREEN); },
         {Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN, Menu::CREDITS_SCREEN},
         {"h_SX_SelectSfx_6.ogg", "WV2_BN0057.ogg"}},
        {"back from credits",
         [&] { press(0x100); },
         {Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN},
         {"h_SX_SelectSfx_6.ogg", "WV2_BN0052.ogg"}},
        {"back from options", [&] { press(0x100); }, {Menu::MAIN_SCREEN}, {"quarter_second_silence.ogg"}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(step.stack, stack()) << step.what;
        EXPECT_EQ(step.speech, speech()) << step.what;
        EXPECT_EQ(menu->root, menu->uiManager.activeUIScene) << step.what;
        run->frame();
    }
    // Visiting each screen once sets its tutorial flag to 1, and none of the steps leaves the
    // title.
    EXPECT_EQ(1, run->player().tutorialsDone[Tutorials::BADGE_SCREEN]);
    EXPECT_EQ(1, run->player().tutorialsDone[Tutorials::MICRO_DOWNLOAD_SCREEN]);
    EXPECT_EQ(0, records("TitleExit"));
}

TEST_F(TitleMenu, QuitYesWritesTheExitOnceAndTheRunEnds)
{
    open(1);
    // Back (0x100) on the main screen opens the quit dialog rather than leaving.
    press(0x100);
    EXPECT_EQ(CullingMode::NEVER, menu->quitDialog->cullMode);
    EXPECT_EQ(Clips{"WV2_BN0047.ogg"}, speech());
    menu->quitDialog->onYesButton(UIEventArgs{});
    EXPECT_EQ(Clips{"WV2_BN0017.ogg"}, speech());
    // Answering yes speaks BN0017 but leaves the stack alone; the run only ends after that clip.
    EXPECT_EQ(std::vector<Menu::MenuScreenType>{Menu::MAIN_SCREEN}, stack()) << "until the clip ends";
    ASSERT_TRUE(run->runUntil([this] { return run->ended(); }, 10000));
    EXPECT_EQ(1, records("TitleExit"));
    EXPECT_EQ(1, records("TitleStart"));
}

TEST_F(TitleMenu, QuitDialogBackClosesSilentlyAndNoSpeaksAndRestoresTheMasks)
{
    open(1);
    run->runFor(3000);
    press(0x100);
    ASSERT_EQ(CullingMode::NEVER, menu->quitDialog->cullMode);
    EXPECT_EQ(menu->quitDialog, menu->uiManager.activeUIScene);
    // While the dialog is open the UI manager's next mask is 4, the bit later pressed to move
    // between the answers.
    EXPECT_EQ(4u, menu->uiManager.nextMask);

    // Back again: closed, with nothing new spoken.
    press(0x100);
    EXPECT_EQ(CullingMode::ALWAYS, menu->quitDialog->cullMode);
    EXPECT_EQ(Clips{"WV2_BN0047.ogg"}, speech());
    EXPECT_EQ(menu->mainScreen, menu->uiManager.activeUIScene);
    EXPECT_EQ(menu->mainContainer, menu->uiManager.highlightContainer);
    EXPECT_EQ(0, highlight());

    // No: closed with "no" spoken and the main screen's masks.
    press(0x100);
    menu->quitDialog->onNoButton(UIEventArgs{});
    EXPECT_EQ(CullingMode::ALWAYS, menu->quitDialog->cullMode);
    EXPECT_EQ(Clips{"WV2_BN0008.ogg"}, speech());
    // No restores the main screen's masks: next 0x2 and prev 0x1 are the same bits the up-and-down
    // test uses for down and up.
    EXPECT_EQ(0x2u, menu->uiManager.nextMask);
    EXPECT_EQ(0x1u, menu->uiManager.prevMask);
    EXPECT_EQ(0x10u, menu->uiManager.selectMask);
    EXPECT_EQ(menu->mainScreen, menu->uiManager.activeUIScene);
    EXPECT_EQ(0, highlight());
    EXPECT_EQ(std::vector<Menu::MenuScreenType>{Menu::MAIN_SCREEN}, stack());

    // Moving between the answers speaks them.
    press(0x100);
    // Starting from the reopened dialog, 0x4 lands on yes (BN0017), and a second 0x4 goes back to
    // no (BN0008).
    press(0x4);
    EXPECT_EQ(Clips{"WV2_BN0017.ogg"}, speech());
    press(0x4);
    EXPECT_EQ(Clips{"WV2_BN0008.ogg"}, speech());
    EXPECT_EQ(0, records("TitleExit"));
}

TEST_F(TitleMenu, SongScreenButtonsPlayOnlyTheLimitSound)
{
    open(0);
    run->runFor(500);
    const Clips song = speech();
    // Each of these bits is refused on the song screen. The limit sound plays while the song's
    // list keeps playing unchanged and the stack stays on the song screen.
    for (uint32_t bits : {0x100u, 0x20u, 0x200u, 0x1u, 0x2u, 0x4u, 0x8u}) {
        press(bits);
        EXPECT_EQ(LIMIT, sfx()) << bits;
        EXPECT_EQ(song, speech()) << bits;
        EXPECT_TRUE(audio().isSpeechPlaying()) << bits;
        EXPECT_EQ(std::vector<Menu::MenuScreenType>{Menu::SONG_SCREEN}, stack()) << bits;
    }
    // The developer skip without the developer flag: the limit sound too.
    press(0xC0);
    EXPECT_EQ(LIMIT, sfx());
    EXPECT_TRUE(audio().isSpeechPlaying());
}

TEST_F(TitleMenu, DeveloperSkipEndsTheSongAndElsewherePlaysTheLimit)
{
    open(0, true);
    // With the developer flag, 0xC0 stops the song. The next frame pushes the new-game states, and
    // the one after makes the picker current.
    press(0xC0);
    EXPECT_FALSE(audio().isSpeechPlaying());
    run->frame();
    EXPECT_TRUE(menu->newGameStatesPushed);
    run->frame();
    EXPECT_NE(nullptr, dynamic_cast<PuppyPicker*>(run->current())) << "the carousel above the house";

    // On the main screen 0xC0 is refused even for a developer.
    open(1, true);
    press(0xC0);
    EXPECT_EQ(LIMIT, sfx());
}

TEST_F(TitleMenu, UpAndDownPassOverTheInvisibleFifthItem)
{
    open(1);
    ASSERT_EQ(0, highlight());
    // Up from item 0 wraps past the invisible item 4 to item 3.
    press(0x1);
    EXPECT_EQ(3, highlight()) << "up from play reaches options";
    EXPECT_EQ(Clips{"WV2_BN0052.ogg"}, speech());
    press(0x2);
    EXPECT_EQ(0, highlight()) << "down from options reaches play";
    EXPECT_EQ(Clips{"WV2_BN0049.ogg"}, speech());
    // Nine downs and three ups (at i = 4 and 9) visit 1, 2, 3, 0, 3, 0, 1, 2, 3, 2, 3, 0. This
    // crosses the 3–0 wrap in both directions without landing on item 4 or hearing the intro clip.
    for (int i = 0; i < 12; ++i) {
        press(i % 5 == 4 ? 0x1 : 0x2);
        EXPECT_NE(4, highlight()) << i;
        EXPECT_NE(Clips{"WV2_BN0048.ogg"}, speech()) << i;
    }
    press(0x4);
    EXPECT_EQ(LIMIT, sfx()) << "right on the main screen";
}

TEST_F(TitleMenu, HintSpeaksTheFiveInstructionsWithInputOff)
{
    open(1);
    run->runFor(3000);
    // Up first moves the highlight to 3, so the hint's reset of the highlight shows at the end.
    press(0x1);
    press(0x200);
    EXPECT_TRUE(menu->uiManager.instructionsRunning);
    EXPECT_FALSE(menu->uiManager.touchEnabled);
    EXPECT_FALSE(menu->uiManager.buttonsEnabled);
    Clips heard;
    ASSERT_TRUE(run->runUntil(
        [&] {
            // `heard` takes a clip only when it differs from the last one recorded, so a clip seen
            // over many steps counts once. The input checks run at every step while the
            // instructions last.
            const std::string now = audio().isSpeechPlaying() ? audio().getCurrentSpeechFile() : "";
            if (!now.empty() && (heard.empty() || heard.back() != now)) {
                heard.push_back(now);
            }
            if (menu->uiManager.instructionsRunning) {
                EXPECT_FALSE(menu->uiManager.touchEnabled);
                EXPECT_FALSE(menu->uiManager.buttonsEnabled);
            }
            return !menu->uiManager.instructionsRunning;
        },
        20000));
    EXPECT_EQ(Clips(Menu::MAIN_INSTRUCTIONS, Menu::MAIN_INSTRUCTIONS + 5), heard);
    EXPECT_TRUE(menu->uiManager.touchEnabled);
    EXPECT_TRUE(menu->uiManager.buttonsEnabled);
    EXPECT_EQ(0, highlight());
}

TEST_F(TitleMenu, PlayPushesTheHouseOnlyWhenTheClipCompletes)
{
    open(1);
    const int below = run->states().getStackSize();
    menu->playReleaseCallback(UIEventArgs{});
    EXPECT_EQ((Clips{"h_SX_SelectSfx_6.ogg", "WV2_BN0049.ogg"}), speech());
    AudioEventArgs stopped;
    stopped.kind = AudioEventArgs::STOPPED;
    // A STOPPED event is ignored; only the clip completing on its own pushes the next states.
    menu->playAudioCallback(stopped);
    EXPECT_EQ(below, run->states().getStackSize()) << "a stopped list is ignored";
    ASSERT_TRUE(run->runUntil([&] { return run->states().getStackSize() > below; }, 5000));
    // Two states are pushed: the town map, and the house above it.
    EXPECT_EQ(below + 2, run->states().getStackSize()) << "the town map with the house above it";
    run->frame();
    EXPECT_NE(nullptr, dynamic_cast<HouseMenu*>(run->current()));
    EXPECT_TRUE(menu->isExited());

    // Back in the house leaves for the town map; back on the map returns to the
    // title, entered again on its main screen.
    run->current()->processButtonEvent({0x100, 0x100, 0, 0});
    ASSERT_TRUE(run->runUntil(
        [&] { return dynamic_cast<MainMap*>(run->current()) != nullptr && run->current()->hasBegun(); }, 5000));
    run->current()->processButtonEvent({0x100, 0x100, 0, 0});
    ASSERT_TRUE(run->runUntil([&] { return run->current() == menu && menu->hasBegun(); }, 5000));
    EXPECT_EQ(std::vector<Menu::MenuScreenType>{Menu::MAIN_SCREEN}, stack());
    EXPECT_EQ(4u, menu->titlePuppies.size());
}

TEST_F(TitleMenu, SongHandsOverOnceAfterItsListEnds)
{
    open(0);
    const int below = run->states().getStackSize();
    int pushes = 0;
    bool speechWhenPushed = true;
    int32_t lastClipStarted = -1;
    int32_t indexWhenPushed = -1;
    ASSERT_TRUE(run->runUntil(
        [&] {
            // The highest speech index seen is recorded only until the push happens, so
            // indexWhenPushed is the last clip started before the hand-over.
            if (pushes == 0 && audio().getSpeechIndex() > lastClipStarted) {
                lastClipStarted = audio().getSpeechIndex();
            }
            if (run->states().getStackSize() > below && pushes == 0) {
                ++pushes;
                speechWhenPushed = audio().isSpeechPlaying();
                indexWhenPushed = lastClipStarted;
            }
            return pushes > 0;
        },
        60000));
    EXPECT_FALSE(speechWhenPushed);
    // Index 9 is the tenth and last of the song clips checked in the named-slots test.
    EXPECT_EQ(9, indexWhenPushed) << "pushed after the last clip, not between two";
    EXPECT_TRUE(menu->newGameStatesPushed);
    EXPECT_EQ(below + 3, run->states().getStackSize()) << "the map, the house and the carousel, once";
    run->frame();
    EXPECT_NE(nullptr, dynamic_cast<PuppyPicker*>(run->current()));
}

TEST_F(TitleMenu, RotationOfTheTitlePuppies)
{
    struct Case {
        int degrees;
        int32_t w, z;
    };
    // Raw fixed values use 65536 as 1.0, as the 0° case shows. 25° gives w = cos 12.5° · 65536 ≈
    // 63982 and z = sin 12.5° · 65536 ≈ 14183, a rotation about z. A negative angle flips only z.
    for (const Case& c : {Case{25, 63982, 14183}, Case{-25, 63982, -14183}, Case{0, 65536, 0}}) {
        const Quaternion<tFixed> q = Menu::titleRotation(c.degrees);
        EXPECT_EQ(c.w, q.w.raw()) << c.degrees;
        EXPECT_EQ(0, q.x.raw()) << c.degrees;
        EXPECT_EQ(0, q.y.raw()) << c.degrees;
        EXPECT_EQ(c.z, q.z.raw()) << c.degrees;
    }
}

TEST_F(TitleMenu, PuppiesArePlacedForTheSongAndTheMainScreen)
{
    open(1);
    ASSERT_EQ(4u, menu->titlePuppies.size());
    for (int i = 0; i < 4; ++i) {
        const Puppy& puppy = *menu->titlePuppies[i];
        const Vector3<tFixed>& at = puppy.localTransform.translation;
        // Puppy 3 is the player's puppy and the only one shown on the main screen. The other three
        // are hidden at x = 1000 with random idles off.
        if (i == 3) {
            EXPECT_EQ(CullingMode::NEVER, puppy.cullMode);
            EXPECT_EQ(tFixed(-20), at.x);
            EXPECT_EQ(tFixed(45), at.y);
        } else {
            EXPECT_EQ(CullingMode::ALWAYS, puppy.cullMode) << i;
            EXPECT_EQ(tFixed(1000), at.x) << i;
            EXPECT_EQ(tFixed(0), at.y) << i;
            EXPECT_FALSE(puppy.aiController->randomIdlesEnabled) << i;
        }
        EXPECT_EQ(Menu::titleRotation(Menu::PLAYER_INIT_ROT[i]).z.raw(), puppy.localTransform.rotation.z.raw());
        EXPECT_FALSE(puppy.pettingEnabled) << i;
        // Idle delays are staggered by 1500 ms, so puppy 3 waits 2000 + 4500 = 6500.
        EXPECT_EQ(2000u + 1500u * static_cast<uint32_t>(i), puppy.aiController->idleDelay) << i;
    }

    // Resetting for the song swaps the sets: the three visitors appear at their PLAYER_INIT
    // positions with idles on, and the player's puppy is hidden.
    menu->resetPuppies(Menu::SONG_SCREEN);
    for (int i = 0; i < 4; ++i) {
        const Puppy& puppy = *menu->titlePuppies[i];
        const Vector3<tFixed>& at = puppy.localTransform.translation;
        EXPECT_EQ(tFixed(Menu::PLAYER_INIT_X[i]), at.x) << i;
        EXPECT_EQ(tFixed(Menu::PLAYER_INIT_Y[i]), at.y) << i;
        EXPECT_EQ(i == 3 ? CullingMode::ALWAYS : CullingMode::NEVER, puppy.cullMode) << i;
        EXPECT_TRUE(puppy.aiController->randomIdlesEnabled) << i;
    }
    EXPECT_EQ(CullingMode::ALWAYS, menu->mainScreen->cullMode);
}

TEST_F(TitleMenu, VisitorsRunInOnTheSongScreen)
{
    open(0);
    const Vector3<tFixed> start = menu->titlePuppies[0]->localTransform.translation;
    run->runFor(6000);
    ASSERT_FALSE(menu->newGameStatesPushed) << "the song still plays";
    const Vector3<tFixed> end = menu->titlePuppies[0]->localTransform.translation;
    // Within 6 s of the song, visitor 0 moves more than 300 units to the right.
    EXPECT_GT(end.x.raw(), start.x.raw() + tFixed(300).raw()) << "the left visitor runs right";
}

TEST_F(TitleMenu, TouchingThePlayersPuppyStartsATrickNeverPetting)
{
    open(1);
    // The scripted draws 4 and then 8 pick the trick index in mainmenu_idles for each touch in
    // turn.
    ScriptedRandom random({4, 8});
    Puppy& puppy = *menu->titlePuppies[3];
    menu->puppyCallback(UIEventArgs{});
    EXPECT_EQ(Menu::mainmenu_idles[4], puppy.aiController->getCurCommand());
    menu->puppyCallback(UIEventArgs{});
    EXPECT_EQ(Menu::mainmenu_idles[8], puppy.aiController->getCurCommand()) << "a touch restarts";
    EXPECT_FALSE(puppy.pettingEnabled);
}

TEST_F(TitleMenu, TheSplashPushesTheTitle)
{
    run.reset();
    run.reset(new GameRun(noDraw()));
    run->push(new SplashState());
    ASSERT_TRUE(run->runUntil([&] { return dynamic_cast<Menu*>(run->current()) != nullptr; }, 9000));
    // The splash hands over to the title only after more than 7000 ms of virtual time, leaving two
    // states on the stack.
    EXPECT_GT(run->now(), 7000u);
    EXPECT_EQ(2, run->states().getStackSize());
}

} // namespace
