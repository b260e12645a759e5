// The trophy case on a host state run headless on the virtual clock with the
// simulated audio: opening lines, holding and releasing boxes, the sparkle over
// time, the button words and the once-per-profile first-visit line.

#include "GameRun.h"
#include "HousePopUpHost.h"
#include "SpriteMatch.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// Builds a translation vector from whole pixels, with z = 0.
Vector3<tFixed> at(int x, int y)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0));
}

class TrophyCaseTest : public ::testing::Test {
protected:
    // One frame after the push lets the host load, so its trophy window exists. The window stays
    // owned by the host.
    void start()
    {
        host = run.push(new HousePopUpHost());
        run.frame();
        window = host->trophies.get();
    }

    // Child 0 of the window's scene is the base picture, so box i is child 1 + i.
    ButtonPtr box(int i) { return typeCast<Button>(window->uiScene->getChild(1 + i)); }

    // Finds the child named "trophy_sprite" inside box i, or returns an empty pointer when there
    // is none.
    SpatialPtr trophy(int i)
    {
        ButtonPtr b = box(i);
        for (int k = 0; k < b->getQuantity(); ++k) {
            if (b->getChild(k) && b->getChild(k)->name == "trophy_sprite") {
                return b->getChild(k);
            }
        }
        return SpatialPtr();
    }

    std::string speech() { return host->audioPlayer->getCurrentSpeechFile(); }
    // The sparkle is hidden with CullingMode::ALWAYS and shown with NEVER.
    bool sparkleShown() { return window->sparkle->cullMode == CullingMode::NEVER; }

    // Stopping the speech and sfx the opening started means later checks see only the sounds that
    // follow.
    void openQuietly()
    {
        window->open();
        host->audioPlayer->stopSpeech();
        host->audioPlayer->stopSfx();
    }

    void touch(int i)
    {
        box(i)->onPress(80, 120);
        box(i)->onRelease(80, 120);
    }

    // draw = false runs the host headless.
    GameRun run{[] {
        GameRun::Options options;
        options.draw = false;
        return options;
    }()};
    HousePopUpHost* host = nullptr;
    TrophyCaseWindow* window = nullptr;
};

TEST_F(TrophyCaseTest, BuildsBoxesWithTheirTrophiesAndAHiddenSparkle)
{
    start();
    EXPECT_STREQ(window->getType().getName(), "Tolvane.Node");
    EXPECT_FALSE(window->isVisible());
    NodePtr scene = window->uiScene;
    // Six children in this order: the base, the three boxes, the exit button and the sparkle.
    ASSERT_EQ(scene->getQuantity(), 6);
    EXPECT_TRUE(showsSprite(scene->getChild(0), host->sceneManager, "housepopups/trophy_collectible_base.png"));
    const char* const names[3] = {"Left", "Middle", "Right"};
    const int x[3] = {50, 123, 196};
    const char* const pictures[3] = {"housepopups/trophy_1st.png", "housepopups/trophy_2nd.png",
                                     "housepopups/trophy_3rd.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(box(i));
        EXPECT_EQ(box(i)->name, names[i]);
        EXPECT_EQ(window->GetButtonIndex(names[i]), i);
        EXPECT_EQ(box(i)->localTransform.translation, at(x[i], 135));
        EXPECT_TRUE(showsSprite(box(i)->releasedGeo, host->sceneManager, "housepopups/trophy_collectible_box_up.png"));
        EXPECT_FALSE(box(i)->highlightGeo);
        EXPECT_TRUE(showsSprite(trophy(i), host->sceneManager, pictures[i]));
    }
    // The names are matched by case: "left" is not "Left".
    EXPECT_EQ(window->GetButtonIndex("left"), -1);
    ButtonPtr exit = typeCast<Button>(scene->getChild(4));
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->localTransform.translation, at(-20, 0));
    EXPECT_EQ(scene->getChild(5), window->sparkle);
    EXPECT_EQ(window->sparkle->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(window->sparkle->localTransform.translation, at(60, 150));

    // Building leaves the UI manager's scene alone.
    NodePtr before = host->uiManager.activeUIScene;
    // A second window is built on the same managers to show that load() does not change the active
    // UI scene.
    TrophyCaseWindow other(host->sceneManager, *host->audioPlayer, host->uiManager);
    other.load();
    EXPECT_EQ(host->uiManager.activeUIScene, before);
}

TEST_F(TrophyCaseTest, OpeningLinesDependOnTheFirstVisitAndTheTrophiesWon)
{
    struct Case {
        uint8_t introDone;
        uint8_t trophies[3];
        const char* line;
    };
    // Each case gives the first-visit flag, the trophy counts and the line expected on opening.
    const Case cases[] = {
        {0, {0, 0, 0}, "WV2_BN1349.ogg"}, {0, {2, 1, 0}, "WV2_BN1349.ogg"}, // the first visit, whatever was won
        {1, {0, 0, 0}, "WV2_BN1348.ogg"}, {1, {1, 0, 0}, "WV2_BN0312.ogg"},
        {1, {0, 0, 3}, "WV2_BN0312.ogg"}, {1, {0, 1, 0}, "WV2_BN0312.ogg"},
    };
    start();
    for (const Case& c : cases) {
        SnorvelPlayer& player = run.player();
        player.tutorialsDone[6] = c.introDone;
        for (int t = 0; t < 3; ++t) {
            player.trophies[t] = c.trophies[t];
        }
        window->open();
        EXPECT_EQ(speech(), c.line) << int(c.introDone) << " " << int(c.trophies[0]) << int(c.trophies[1])
                                    << int(c.trophies[2]);
        // Opening sets the first-visit flag, but the next case sets it again from the table.
        EXPECT_EQ(player.tutorialsDone[6], 1);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(host->uiManager.activeUIScene, window->uiScene);
        window->close();
        EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene);
    }
}

TEST_F(TrophyCaseTest, HintSpeaksTheLaterLineAlsoOnTheFirstOpening)
{
    start();
    window->open();
    EXPECT_EQ(speech(), "WV2_BN1349.ogg");
    // Word 0x200 plays the later opening line even on the first visit, and the window stays open.
    host->processButtonEvent(buttonWord(0x200));
    EXPECT_EQ(speech(), "WV2_BN1348.ogg");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrophyCaseTest, HoldingSinksTheTrophyAndSlidingOffRaisesItSilently)
{
    start();
    openQuietly();
    const Vector3<tFixed> rest = trophy(1)->localTransform.translation;
    box(1)->onPress(150, 120);
    EXPECT_EQ(trophy(1)->localTransform.translation, rest + at(0, -5));
    EXPECT_EQ(window->buttonPressed[1], 1);
    // While the box is held, a second press does not sink the trophy again.
    box(1)->onPress(150, 120); // pressed again while held: no second sink
    EXPECT_EQ(trophy(1)->localTransform.translation, rest + at(0, -5));
    // Sliding off raises the trophy and clears the pressed flag, so the release that follows has
    // nothing to act on.
    box(1)->onRolloff(150, 60);
    EXPECT_EQ(trophy(1)->localTransform.translation, rest);
    EXPECT_EQ(window->buttonPressed[1], 0);
    // A release without a new press plays nothing and moves nothing.
    box(1)->onRelease(150, 120);
    EXPECT_EQ(trophy(1)->localTransform.translation, rest);
    EXPECT_EQ(speech(), "");
    EXPECT_FALSE(sparkleShown());
}

TEST_F(TrophyCaseTest, ReleasingSpeaksTheTrophyWhileTheSparkleShines)
{
    start();
    openQuietly();
    const Vector3<tFixed> rest = trophy(1)->localTransform.translation;
    touch(1);
    EXPECT_EQ(trophy(1)->localTransform.translation, rest);
    EXPECT_EQ(window->buttonPressed[1], 0);
    EXPECT_EQ(host->audioPlayer->getSpeechList(), std::vector<std::string>({"Sparkle_Sfx.ogg", "WV2_BN0314.ogg"}));
    EXPECT_EQ(speech(), "Sparkle_Sfx.ogg");
    EXPECT_TRUE(sparkleShown());
    // The sparkle moves over the released box: (130, 150) for box 1 and (210, 150) for box 2.
    EXPECT_EQ(window->sparkle->localTransform.translation, at(130, 150));
    EXPECT_TRUE(window->sparkle->isAnimating("hintwhite"));

    // Through the sparkle sound into the line, and out when the line ends.
    ASSERT_TRUE(run.runUntil([&] { return speech() == "WV2_BN0314.ogg"; }, 5000));
    EXPECT_TRUE(sparkleShown());
    ASSERT_TRUE(run.runUntil([&] { return !sparkleShown(); }, 10000));
    EXPECT_EQ(speech(), "");
}

TEST_F(TrophyCaseTest, ASecondBoxCutsTheFirstLineOffAndTakesTheSparkle)
{
    start();
    openQuietly();
    touch(0);
    run.runFor(100);
    touch(2);
    // The new list replaces the first one.
    EXPECT_EQ(host->audioPlayer->getSpeechList(), std::vector<std::string>({"Sparkle_Sfx.ogg", "WV2_BN0315.ogg"}));
    EXPECT_TRUE(sparkleShown());
    EXPECT_EQ(window->sparkle->localTransform.translation, at(210, 150));
    run.runFor(100);
    // The first list's stop must not hide the sparkle that now belongs to the second box.
    EXPECT_TRUE(sparkleShown()) << "the stop of the first list does not put out the second";
}

TEST_F(TrophyCaseTest, AnUnknownSenderChangesNothing)
{
    start();
    openQuietly();
    // A button named "Shelf" matches no box, so all three callbacks leave the flags, speech and
    // sparkle alone.
    ButtonPtr stranger(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    stranger->name = "Shelf";
    UIEventArgs args(10, 10, stranger.get());
    window->ButtonPressedCallback(args);
    window->ButtonReleasedCallback(args);
    window->ButtonRolloffCallback(args);
    EXPECT_EQ(window->buttonPressed[0], 0);
    EXPECT_EQ(window->buttonPressed[1], 0);
    EXPECT_EQ(window->buttonPressed[2], 0);
    EXPECT_EQ(speech(), "");
    EXPECT_FALSE(sparkleShown());
}

TEST_F(TrophyCaseTest, ButtonWords)
{
    start();
    struct Case {
        uint32_t word;
        bool stillOpen;
        const char* speechAfter; // while a trophy line played
        const char* sfx;
    };
    // Each case gives a button word and what follows it: whether the window stays open, the speech
    // left playing and the sfx played.
    const Case cases[] = {
        {0x10, true, "Sparkle_Sfx.ogg", "h_KROM_LimitSfx_6.ogg"},
        {0x110, false, "", "h_KROM_LimitSfx_6.ogg"},
        {0x100, false, "", ""},
        {0x20, false, "", ""},
        {0x210, true, "WV2_BN1348.ogg", "h_KROM_LimitSfx_6.ogg"},
        {0x300, false, "", ""}, // the hint line starts and is cut off by the close
        {0x1, true, "Sparkle_Sfx.ogg", ""},
    };
    // The first visit is marked done, so the hint words give the later line.
    run.player().tutorialsDone[6] = 1;
    for (const Case& c : cases) {
        openQuietly();
        // Touching box 0 starts a trophy line. The sfx is stopped so only the sound the word plays
        // is seen.
        touch(0);
        host->audioPlayer->stopSfx();
        host->processButtonEvent(buttonWord(c.word));
        EXPECT_EQ(window->isVisible(), c.stillOpen) << c.word;
        EXPECT_EQ(speech(), c.speechAfter) << c.word;
        EXPECT_EQ(host->sfx(), c.sfx) << c.word;
        if (!c.stillOpen) {
            EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene) << c.word;
        }
        if (window->isVisible()) {
            window->close();
        }
    }

    // Hidden: nothing at all.
    touch(1);
    host->audioPlayer->stopSfx();
    // While the window is hidden, these words play nothing and leave the UI scene alone. The
    // sparkle sound from the touch goes on.
    for (uint32_t word : {0x10u, 0x110u, 0x200u, 0x3FFu}) {
        window->processButtonEvent(buttonWord(word));
    }
    EXPECT_EQ(speech(), "Sparkle_Sfx.ogg");
    EXPECT_EQ(host->sfx(), "");
    EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene);
}

TEST_F(TrophyCaseTest, ExitClicksAndLetsTheLineFinish)
{
    start();
    openQuietly();
    touch(2);
    // Child 4 is the exit button.
    ButtonPtr exit = typeCast<Button>(window->uiScene->getChild(4));
    exit->onPress(20, 220);
    exit->onRelease(20, 220);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(host->sfx(), "h_SX_SelectSfx_6.ogg");
    EXPECT_EQ(speech(), "Sparkle_Sfx.ogg");
    // Closing clicks but leaves the speech and the sparkle, which go out when the line ends.
    EXPECT_TRUE(sparkleShown()) << "closing leaves the sparkle to its line";
    ASSERT_TRUE(run.runUntil([&] { return !sparkleShown(); }, 10000));

    // Flags of a held box survive closing.
    window->open();
    box(0)->onPress(60, 120);
    window->close();
    EXPECT_EQ(window->buttonPressed[0], 1);
}

TEST(TrophyCaseFirstVisit, SavedWithThePlayerData)
{
    GameRun::Options options;
    options.draw = false;
    GameRun run(options);
    SnorvelPlayer& player = run.player();
    player.save();
    std::vector<uint8_t> fresh = run.playerData().read("data.bin");
    // The test reads the first-visit flag at byte 3767 of data.bin, and it is 0 in a fresh save.
    ASSERT_GT(fresh.size(), 3767u);
    ASSERT_EQ(fresh[3767], 0);

    HousePopUpHost* host = run.push(new HousePopUpHost());
    run.frame();
    host->trophies->open();
    EXPECT_EQ(host->audioPlayer->getCurrentSpeechFile(), "WV2_BN1349.ogg");
    host->trophies->close();
    host->trophies->open();
    // The second opening already plays the later line, since the flag was set by the first.
    EXPECT_EQ(host->audioPlayer->getCurrentSpeechFile(), "WV2_BN1348.ogg");

    // Popping the host ends the run, which saves the player data.
    host->popGameState();
    run.frame();
    ASSERT_TRUE(run.ended());
    std::vector<uint8_t> saved = run.playerData().read("data.bin");
    ASSERT_EQ(saved.size(), fresh.size());
    EXPECT_EQ(saved[3767], 1);
    // Clearing the flag byte makes the two saves equal only if no other byte changed.
    saved[3767] = 0;
    EXPECT_TRUE(saved == fresh) << "only the trophy case's flag changed";
}

} // namespace
