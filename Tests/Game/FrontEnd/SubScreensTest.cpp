// The title menu's sub-screens on the sample title, headless on the virtual clock:
// the micromods check marks, the badges' first visit, options, credits and erasing.

#include "GameRun.h"

#include "FrontEnd/MainMenuState.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Windows/StoreWindow.h"

#include <CAudioKox.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/TiledBillboard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

typedef MainMenuState Menu;
typedef std::vector<std::string> Clips;
// The menu's screen stack copied from begin to end, compared against expected stacks.
typedef std::vector<Menu::MenuScreenType> Stack;

class TitleSubScreens : public ::testing::Test {
protected:
    // Opens the title with one named puppy and lets the intro end.
    void open(bool draw = false)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset();
        run.reset(new GameRun(options));
        FixedText::setCut(run->player().puppyNames[0], "Rex");
        run->player().tricksLearned[0] = 1;
        run->player().tricksLearned[3] = 1;
        menu = run->push(new Menu());
        ASSERT_TRUE(run->runUntil([this] { return menu->hasBegun(); }, 2000));
        run->runFor(3000);
    }
    void press(uint32_t bits)
    {
        // Sends the bits pressed and then released, as in the other front-end tests.
        menu->processButtonEvent({bits, bits, 0, 0});
        menu->processButtonEvent({0, bits, 0, 0});
    }
    Stack stack() const { return Stack(menu->screenStack.begin(), menu->screenStack.end()); }
    AudioPlayer& audio() const { return *menu->audioPlayer; }
    Clips speech() const { return audio().getSpeechList(); }
    std::string sfx() const
    {
        Quendral::Kavo::tAudioInfo info;
        if (!AudioPlayer::getInstance()->GetAudioInfo(audio().getSfxId(), &info)) {
            return "";
        }
        return info.path.substr(info.path.find_last_of('/') + 1);
    }
    // "on", "off" or "" for each of the four places.
    std::vector<std::string> marks() const
    {
        // A place showing both marks fails; a place with neither gives "".
        std::vector<std::string> out;
        for (int i = 0; i < Menu::MICROMOD_PLACES; ++i) {
            const bool on = menu->micromodOnChecks[i]->cullMode == CullingMode::NEVER;
            const bool off = menu->micromodOffChecks[i]->cullMode == CullingMode::NEVER;
            EXPECT_FALSE(on && off) << i;
            out.push_back(on ? "on" : off ? "off" : "");
        }
        return out;
    }
    // The on-check of a place is passed as the event's source, whichever mark the place shows.
    void toggle(int place) { menu->micromodToggleCallback(UIEventArgs(0, 0, menu->micromodOnChecks[place].get())); }

    std::unique_ptr<GameRun> run;
    Menu* menu = nullptr;
};

TEST_F(TitleSubScreens, CheckMarksFollowThePagesAndTheSwitches)
{
    open();
    SnorvelPlayer& profile = *menu->player;
    // Switch 0 shows the on mark, 1 the off mark and 2 neither, so extras 0-3 with 0, 1, 2, 0 read
    // on, off, "", on.
    const int32_t switches[13] = {0, 1, 2, 0, 1, 0, 2, 2, 2, 2, 0, 1, 0};
    std::copy(switches, switches + 13, profile.microDownloadSwitches);
    menu->micromodsReleaseCallback(UIEventArgs{});
    ASSERT_EQ((Stack{Menu::MAIN_SCREEN, Menu::MICROMODS_SCREEN}), stack());
    ASSERT_EQ(13, menu->micromodsWindow->numItems);
    menu->refreshMicromodChecks();
    EXPECT_EQ((std::vector<std::string>{"on", "off", "", "on"}), marks()) << "extras 0-3";

    // Page k shows extras 2k to 2k+3: at scroll 1, extras 2-5 hold 2, 0, 1, 0, which read "", on,
    // off, on.
    press(0x4);
    run->frame();
    EXPECT_EQ(1, menu->micromodsScroll);
    EXPECT_EQ((std::vector<std::string>{"", "on", "off", "on"}), marks()) << "extras 2-5";

    // The last page: extras 10-12 and a place without a tile.
    for (int i = 0; i < 6; ++i) {
        press(0x4);
    }
    run->frame();
    ASSERT_EQ(5, menu->micromodsScroll);
    EXPECT_EQ((std::vector<std::string>{"on", "off", "on", ""}), marks());
    // 0x8 scrolls back to 4, where extras 8-11 hold 2, 2, 0, 1.
    press(0x8);
    run->frame();
    EXPECT_EQ(4, menu->micromodsScroll);
    EXPECT_EQ((std::vector<std::string>{"", "", "on", "off"}), marks());
}

TEST_F(TitleSubScreens, CheckMarksSitOnTheirTiles)
{
    open(true);
    SnorvelPlayer& profile = *menu->player;
    const int32_t switches[4] = {0, 1, 2, 0};
    std::copy(switches, switches + 4, profile.microDownloadSwitches);
    menu->micromodsReleaseCallback(UIEventArgs{});
    menu->refreshMicromodChecks();
    run->frame();
    run->screenshot("title_micromods_checks.png");
    // Place 0 (top-left tile) shows the green on mark, place 1 (below it) the grey off
    // mark, place 2 (top-right tile) nothing: the tile's own colours there.
    const std::array<int, 4> on = run->pixel(153, 240 - 140);
    // The on mark reads as low red and high green; the off mark as grey near 150; the third probe
    // must not match the on mark.
    EXPECT_LT(on[0], 80);
    EXPECT_GT(on[1], 160);
    const std::array<int, 4> off = run->pixel(153, 240 - 60);
    EXPECT_NEAR(150, off[0], 20);
    EXPECT_NEAR(150, off[1], 20);
    const std::array<int, 4> none = run->pixel(233, 240 - 140);
    EXPECT_FALSE(none[0] < 80 && none[1] > 160);
}

TEST_F(TitleSubScreens, TogglingSpeaksAndFlipsTheMarkAndIsSavedWhenTheTitleExits)
{
    open();
    SnorvelPlayer& profile = *menu->player;
    // All extras start without a mark except extra 0 (on) and extra 1 (off).
    std::fill(profile.microDownloadSwitches, profile.microDownloadSwitches + 13, 2);
    profile.microDownloadSwitches[0] = 0;
    profile.microDownloadSwitches[1] = 1;
    menu->micromodsReleaseCallback(UIEventArgs{});
    menu->refreshMicromodChecks();
    const std::string name0 = menu->micromodsWindow->getAudioString(0);
    ASSERT_FALSE(name0.empty());

    // Toggling flips 0 to 1, speaks the extra's audio name then a line, plays the select sound and
    // turns place 0 from on to off.
    toggle(0);
    EXPECT_EQ(1, profile.microDownloadSwitches[0]);
    EXPECT_EQ((Clips{name0, "WV2_BN0009.ogg"}), speech());
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", sfx());
    EXPECT_EQ((std::vector<std::string>{"off", "off", "", ""}), marks());

    // Toggling 1 gives 0, with a different line after the name.
    toggle(1);
    EXPECT_EQ(0, profile.microDownloadSwitches[1]);
    EXPECT_EQ((Clips{menu->micromodsWindow->getAudioString(1), "WV2_BN0055.ogg"}), speech());
    EXPECT_EQ((std::vector<std::string>{"off", "on", "", ""}), marks());

    // A place past the 13 extras switches nothing.
    const std::vector<int32_t> before(profile.microDownloadSwitches, profile.microDownloadSwitches + 13);
    // At scroll 6, place 1 stands for extra 13, past the last extra.
    menu->micromodsScroll = 6;
    toggle(1);
    EXPECT_EQ(before, std::vector<int32_t>(profile.microDownloadSwitches, profile.microDownloadSwitches + 13));
    menu->micromodsScroll = 0;

    // The exit button: select sound, back to the main screen.
    menu->micromodsWindow->onExitPressed(UIEventArgs{});
    EXPECT_EQ((Stack{Menu::MAIN_SCREEN}), stack());

    // Read after the toggles but before quitting, then compared with the file once the run has
    // ended.
    const std::vector<uint8_t> saved = run->playerData().read("microdownloads.bin");
    press(0x100);
    menu->quitDialog->onYesButton(UIEventArgs{});
    ASSERT_TRUE(run->runUntil([this] { return run->ended(); }, 10000));
    EXPECT_NE(saved, run->playerData().read("microdownloads.bin")) << "the new switches are written at exit";
}

TEST_F(TitleSubScreens, FirstVisitsAddTheirLineOnceAcrossARestart)
{
    open();
    // Both first-visit flags are cleared, so each screen adds its line after a half-second
    // silence.
    menu->player->tutorialsDone[Tutorials::BADGE_SCREEN] = 0;
    menu->player->tutorialsDone[Tutorials::MICRO_DOWNLOAD_SCREEN] = 0;
    menu->badgesReleaseCallback(UIEventArgs{});
    EXPECT_EQ((Clips{"h_SX_SelectSfx_6.ogg", "WV2_BN0050.ogg", "half_second_silence.ogg", "WV2_BN1416.ogg"}), speech());
    menu->badgesWindow->onExitPressed(UIEventArgs{});
    EXPECT_EQ((Stack{Menu::MAIN_SCREEN}), stack());
    menu->micromodsReleaseCallback(UIEventArgs{});
    EXPECT_EQ((Clips{"h_SX_SelectSfx_6.ogg", "WV2_BN0051.ogg", "half_second_silence.ogg", "WV2_BN1428.ogg"}), speech());
    EXPECT_EQ(37, menu->badgesWindow->numItems);
    menu->player->save();

    // A fresh profile loaded from the save shows both flags set.
    SnorvelPlayer again;
    again.load();
    EXPECT_EQ(1, again.tutorialsDone[Tutorials::BADGE_SCREEN]);
    EXPECT_EQ(1, again.tutorialsDone[Tutorials::MICRO_DOWNLOAD_SCREEN]);
    // Back to the main screen, then badges again speaks only its own line.
    press(0x100);
    menu->badgesReleaseCallback(UIEventArgs{});
    EXPECT_EQ((Clips{"h_SX_SelectSfx_6.ogg", "WV2_BN0050.ogg"}), speech());
}

TEST_F(TitleSubScreens, MicromodsHintSpeaksBothLines)
{
    open();
    menu->micromodsReleaseCallback(UIEventArgs{});
    // A hint pressed while the entry lines play does not replace them.
    press(0x200);
    EXPECT_NE(Clips{"WV2_BN0053.ogg"}, speech()) << "not over the entry lines";
    ASSERT_TRUE(run->runUntil([this] { return !audio().isSpeechPlaying(); }, 20000));
    // Once silent, the hint speaks its first line and then its second.
    press(0x200);
    EXPECT_EQ(Clips{"WV2_BN0053.ogg"}, speech());
    ASSERT_TRUE(run->runUntil([this] { return speech() == Clips{"WV2_BN0054.ogg"}; }, 5000));
}

TEST_F(TitleSubScreens, CreditsRiseFromTheirStartAndStopPastTheTop)
{
    open();
    menu->optionsReleaseCallback(UIEventArgs{});
    ASSERT_EQ((Stack{Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN}), stack());
    // Options opens with two items, the first highlighted, and the erase dialog hidden.
    EXPECT_EQ(0, menu->optionsContainer->currentIndex);
    EXPECT_EQ(2, menu->optionsContainer->getCount());
    EXPECT_EQ(CullingMode::ALWAYS, menu->eraseDialog->cullMode);
    menu->creditsReleaseCallback(UIEventArgs{});
    ASSERT_EQ((Stack{Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN, Menu::CREDITS_SCREEN}), stack());
    const Vector3<tFixed> start = menu->creditsText->localTransform.translation;
    EXPECT_EQ(tFixed(228.5f), start.x);
    EXPECT_EQ(tFixed(-1750), start.y);
    EXPECT_EQ(256, menu->creditsText->tileSize);
    EXPECT_EQ(180, menu->creditsText->imageWidth) << "the sample's credits, narrow enough for the screen";
    run->runFor(1000);
    // raw() / 65536 converts the 16.16 value: after 1 s y is -1730, 20 units above the start.
    EXPECT_NEAR(-1730.0, menu->creditsText->localTransform.translation.y.raw() / 65536.0, 0.5);

    // Back: one screen, back sound.
    press(0x100);
    // Back pops only the credits screen, with the back sound.
    EXPECT_EQ((Stack{Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN}), stack());
    EXPECT_EQ("h_KROM_BackSfx_6.ogg", sfx());
    // Every entry starts again at -1750; the exit button goes back with the select sound.
    menu->creditsReleaseCallback(UIEventArgs{});
    EXPECT_EQ(tFixed(-1750), menu->creditsText->localTransform.translation.y);
    // The exit button pops the credits too, with a sound other than the back sound.
    menu->optionsXCallback(UIEventArgs{});
    EXPECT_EQ((Stack{Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN}), stack());
    EXPECT_NE("h_KROM_BackSfx_6.ogg", sfx());

    // Once the image has left the top, it stays put (no 16.16 overflow on a long stay).
    menu->creditsReleaseCallback(UIEventArgs{});
    const int half = menu->creditsText->imageHeight / 2;
    // The image is placed one unit beyond SCREEN_HEIGHT plus half its height, and 5 s later it has
    // not moved.
    menu->creditsText->setPosition(Vector3<tFixed>(tFixed(228.5f), tFixed(Menu::SCREEN_HEIGHT + half + 1), tFixed(0)));
    run->runFor(5000);
    EXPECT_EQ(tFixed(Menu::SCREEN_HEIGHT + half + 1), menu->creditsText->localTransform.translation.y);
}

TEST_F(TitleSubScreens, EraseNoAndBackReturnToOptionsAndOnlyNoSpeaks)
{
    open();
    menu->optionsReleaseCallback(UIEventArgs{});
    for (int answer = 0; answer < 2; ++answer) {
        // The erase question speaks its line, turns off buttons and touch and makes the dialog the
        // active scene.
        menu->newGameReleaseCallback(UIEventArgs{});
        EXPECT_EQ(Clips{"WV2_BN0163.ogg"}, speech());
        EXPECT_FALSE(menu->uiManager.buttonsEnabled);
        EXPECT_FALSE(menu->uiManager.touchEnabled);
        EXPECT_EQ(CullingMode::NEVER, menu->eraseDialog->cullMode);
        EXPECT_EQ(menu->eraseDialog, menu->uiManager.activeUIScene);
        // Back during the question: only the back sound.
        press(0x100);
        EXPECT_EQ(CullingMode::NEVER, menu->eraseDialog->cullMode);
        ASSERT_TRUE(run->runUntil([this] { return menu->uiManager.touchEnabled; }, 20000));
        EXPECT_TRUE(menu->uiManager.buttonsEnabled) << "input comes back after the spoken answers";
        EXPECT_FALSE(audio().isSpeechPlaying());
        // Input returns after the spoken line, with no dialog button highlighted.
        EXPECT_EQ(-1, menu->eraseDialog->buttonContainer->currentIndex);
        // No speaks a line, while back on the dialog closes it silently.
        if (answer == 0) {
            menu->eraseDialog->onNoButton(UIEventArgs{});
            EXPECT_EQ(Clips{"WV2_BN0008.ogg"}, speech());
        } else {
            press(0x100);
            EXPECT_FALSE(audio().isSpeechPlaying());
        }
        // Either way the options screen is active again with credits highlighted and the masks 0x2
        // and 0x10.
        EXPECT_EQ(CullingMode::ALWAYS, menu->eraseDialog->cullMode);
        EXPECT_EQ(menu->optionsScreen, menu->uiManager.activeUIScene);
        EXPECT_EQ(menu->optionsContainer, menu->uiManager.highlightContainer);
        EXPECT_EQ(0, menu->optionsContainer->currentIndex) << "credits highlighted";
        EXPECT_EQ(0x2u, menu->uiManager.nextMask);
        EXPECT_EQ(0x10u, menu->uiManager.selectMask);
        EXPECT_EQ((Stack{Menu::MAIN_SCREEN, Menu::OPTIONS_SCREEN}), stack());
        run->runFor(2000);
    }
    // Neither answer erased the named slot.
    EXPECT_EQ("Rex", std::string(menu->player->puppyNames[0]).substr(0, 3));
}

TEST_F(TitleSubScreens, EraseYesWritesTheResetProfileBeforeTheSong)
{
    open();
    menu->optionsReleaseCallback(UIEventArgs{});
    menu->newGameReleaseCallback(UIEventArgs{});
    ASSERT_TRUE(run->runUntil([this] { return menu->uiManager.touchEnabled; }, 20000));
    // Yes puts the song screen above main, starts the ten song clips, keeps input off and keeps
    // the title scene shown.
    menu->eraseDialog->onYesButton(UIEventArgs{});
    EXPECT_EQ((Stack{Menu::MAIN_SCREEN, Menu::SONG_SCREEN}), stack());
    EXPECT_EQ(Clips(Menu::SONG_CLIPS, Menu::SONG_CLIPS + 10), speech());
    EXPECT_FALSE(menu->uiManager.touchEnabled);
    EXPECT_FALSE(menu->uiManager.buttonsEnabled);
    EXPECT_EQ(CullingMode::NEVER, menu->root->cullMode) << "the title scene stays shown for the song";
    EXPECT_EQ(0, menu->namedSlots());

    // The saved profile has all three slots reset to "+++"; trick 0 is still learned while trick 3
    // is cleared.
    SnorvelPlayer saved;
    saved.load();
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ("+++", std::string(saved.puppyNames[slot]).substr(0, 3)) << slot;
    }
    EXPECT_EQ(1, saved.tricksLearned[0]);
    EXPECT_EQ(0, saved.tricksLearned[3]);
}

} // namespace
