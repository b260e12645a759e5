// The game-state shell on the virtual clock with simulated audio: badge pop-ups,
// the deferred pop, the title window, queueEarnedBadges, saving at exit and the
// downloaded-content folders.

#include "GameRun.h"
#include "ShellProbe.h"

#include "Progress/BadgeName.h"
#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/Scene/Texture.h>

#include <CAppManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Tolvane;

namespace {

// Options that only update without drawing, for tests that check logic and timing alone.
GameRun::Options logicOnly()
{
    GameRun::Options options;
    options.draw = false;
    return options;
}

class ShellRun : public ::testing::Test {
protected:
    ShellRun() : run(logicOnly()) {}

    // Pushes a probe and runs until its first update.
    ShellProbe* start()
    {
        // Each probe is owned by the run's state stack once pushed; the raw pointer stays usable
        // while the state is on the stack.
        ShellProbe* probe = run.push(new ShellProbe());
        run.runUntil([probe] { return probe->hasBegun(); }, 1000);
        // One frame past the first update; tests take their t0 from run.now() after this.
        run.frame();
        return probe;
    }

    static std::string textOf(const NodePtr& popUp)
    {
        // The caption is child 1 of a pop-up or title box. "(no text)" marks a box whose child 1
        // is not Text, so a mismatch shows up in the failure message.
        Text* text = typeCast<Text>(popUp->getChild(1).get());
        return text != nullptr ? text->text : std::string("(no text)");
    }

    static std::vector<std::string> queuedTexts(ShellProbe& probe)
    {
        std::vector<std::string> texts;
        // Takes the queue by value and drains the copy, leaving the probe's queue as it was.
        std::queue<NodePtr> copy = probe.badgePopUpQueue;
        for (; !copy.empty(); copy.pop()) {
            texts.push_back(textOf(copy.front()));
        }
        return texts;
    }

    static tFixed boxHeight(ShellProbe& probe)
    {
        // The box is child 0 of the title node. Its y is 0 in place and 80 once it has left; -1
        // marks no node or no box.
        SpatialPtr box = probe.titleWindowNode ? probe.titleWindowNode->getChild(0) : SpatialPtr();
        return box ? box->localTransform.translation.y : tFixed(-1);
    }

    // Built from logicOnly() in the fixture constructor.
    GameRun run;
};

TEST_F(ShellRun, OneBadgeSoundsShowsAndLeavesAfter4000Ms)
{
    ShellProbe* probe = start();
    probe->showAchievementWindow("Paleontologist", false);
    // Records the virtual times at which badge sounds start.
    boost::shared_ptr<WavWatch> watch = WavWatch::attach(*probe);
    const uint32_t t0 = run.now();
    EXPECT_TRUE(probe->isAchievementWindowVisible());
    ASSERT_TRUE(run.runUntil([probe] { return !probe->isAchievementWindowVisible(); }, 10000));
    // One sound at t0, and the pop-up visible for exactly 4000 ms from then.
    EXPECT_EQ(watch->starts, std::vector<uint32_t>{t0});
    EXPECT_EQ(probe->lastBadgeVisible - t0, 4000u);
    // The finished node stays where its motion ended: back at the top path's start
    // (within a frame), under the pop-up node.
    ASSERT_EQ(probe->badgePopUpNode->getQuantity(), 1);
    SpatialPtr popUp = probe->badgePopUpNode->getChild(0);
    EXPECT_EQ(popUp->localTransform.translation.x, tFixed(115.5));
    EXPECT_GT(popUp->localTransform.translation.y, tFixed(250));
    EXPECT_EQ(textOf(boost::dynamic_pointer_cast<Node>(popUp)), "Paleontologist");
}

TEST_F(ShellRun, ThreeBadgesInOneFrameShowOneAfterTheOther)
{
    ShellProbe* probe = start();
    probe->showAchievementWindow("one", false);
    // true sends this badge on the bottom path. It rests at y 5 rather than at the top path's end
    // at y 186.
    probe->showAchievementWindow("two", true);
    probe->showAchievementWindow("three", false);
    boost::shared_ptr<WavWatch> watch = WavWatch::attach(*probe);
    const uint32_t t0 = run.now();
    // Only the first is attached; the others wait detached.
    EXPECT_EQ(probe->badgePopUpNode->getQuantity(), 1);
    // The queue holds all three in call order, the attached one included.
    EXPECT_EQ(queuedTexts(*probe), (std::vector<std::string>{"one", "two", "three"}));
    run.runFor(2000);
    // At 2000 ms the first pop-up rests at (115.5, 186, 2), the end of the top path.
    EXPECT_EQ(probe->badgePopUpNode->getChild(0)->localTransform.translation,
              Vector3<tFixed>(tFixed(115.5), tFixed(186), tFixed(2)));
    run.runFor(4000); // the second, on the bottom path, rests at its end
    EXPECT_EQ(probe->badgePopUpNode->getChild(1)->localTransform.translation,
              Vector3<tFixed>(tFixed(115.5), tFixed(5), tFixed(2)));
    ASSERT_TRUE(run.runUntil([probe] { return !probe->isAchievementWindowVisible(); }, 20000));
    // Each badge sounds and shows for 4000 ms in turn: sounds start at t0, t0 + 4000 and t0 +
    // 8000, and the last is visible until t0 + 12000.
    EXPECT_EQ(watch->starts, (std::vector<uint32_t>{t0, t0 + 4000, t0 + 8000}));
    EXPECT_EQ(probe->lastBadgeVisible - t0, 12000u);
    // Finished pop-ups stay attached, so all three are children at the end.
    EXPECT_EQ(probe->badgePopUpNode->getQuantity(), 3);
}

TEST_F(ShellRun, APopWaitsForTheLastBadgeAndHappensInTheNextUpdate)
{
    ShellProbe* probe = start();
    probe->showAchievementWindow("one", true);
    const uint32_t t0 = run.now();
    run.runFor(1000);
    // A pop requested while a badge shows is only marked pending.
    probe->popGameState();
    EXPECT_TRUE(probe->popPending);
    EXPECT_FALSE(probe->popped);
    ASSERT_TRUE(run.runUntil([this] { return run.ended(); }, 10000));
    // The pending pop runs on the first update after the badge's 4000 ms: t0 + 4000 plus one 16 ms
    // frame.
    EXPECT_EQ(probe->poppedAt, t0 + 4000 + 16);
    // Exactly one pop request reached the app manager.
    EXPECT_EQ(CAppManager::Instance()->GetPopRequests(), 1);
}

TEST_F(ShellRun, TwoPopRequestsGiveOnePop)
{
    ShellProbe* below = start();
    ShellProbe* top = run.push(new ShellProbe());
    run.runUntil([top] { return top->hasBegun(); }, 1000);
    top->showAchievementWindow("one", false);
    top->popGameState();
    // Two requests while a badge shows result in a single pop. below is entered a second time and
    // stays current, with a stack size of one.
    top->popGameState();
    // The 6000 ms limit leaves room for the 4000 ms badge before the pending pop runs.
    ASSERT_TRUE(run.runUntil([below] { return below->entries == 2 && below->hasBegun(); }, 6000));
    run.runFor(100);
    EXPECT_EQ(run.current(), below);
    EXPECT_EQ(run.states().getStackSize(), 1);
    EXPECT_FALSE(run.ended());
    EXPECT_EQ(below->entries, 2);
}

TEST_F(ShellRun, CoveringAStateSavesItAndDropsItsWaitingBadges)
{
    // Set before the state is covered, so the save at exit can be checked from disk.
    run.player().puppyPoints = 33;
    ShellProbe* below = start();
    below->showAchievementWindow("one", false);
    below->showAchievementWindow("two", false);
    below->showAchievementWindow("three", false);
    run.runFor(1000);
    ShellProbe* top = run.push(new ShellProbe());
    run.frame(); // the switch: the state below exits
    EXPECT_EQ(below->exits, 1);
    EXPECT_FALSE(below->isAchievementWindowVisible());
    // Exiting drops the waiting pop-ups along with the pop-up node.
    EXPECT_FALSE(below->badgePopUpNode);
    {
        // A fresh player loaded from disk sees 33, so exiting saved the profile.
        SnorvelPlayer saved;
        saved.load();
        EXPECT_EQ(saved.puppyPoints, 33);
    }
    run.runUntil([top] { return top->hasBegun(); }, 1000);
    top->popGameState();
    ASSERT_TRUE(run.runUntil([below] { return below->entries == 2 && below->hasBegun(); }, 1000));
    boost::shared_ptr<WavWatch> watch = WavWatch::attach(*below);
    // 13000 ms is longer than three 4000 ms badges take. No sound starts, so the dropped badges
    // are not shown again after re-entry.
    run.runFor(13000);
    EXPECT_TRUE(watch->starts.empty());
    EXPECT_FALSE(below->badgePopUpNode);
    EXPECT_FALSE(below->isAchievementWindowVisible());
}

TEST_F(ShellRun, TitleAnnouncementSaysThePointsAndTheTitle)
{
    run.player().puppyPoints = 42;
    ShellProbe* probe = start();
    std::vector<std::string> list;
    // Ten clips for 42 points and this title, with a silence clip between each of the later ones.
    probe->fillAudioListForTitle(AchievementTitle::DOGGIE_DO_RIGHT, list);
    const std::vector<std::string> expected = {
        "WV2_BN0032.ogg",          "Q7BN_OT_40_2.ogg", "Q7BN_OT_02_2.ogg",        "WV2_BN0505.ogg",
        "half_second_silence.ogg", "WV2_BN0509.ogg",   "half_second_silence.ogg", "WV2_BN1628.ogg",
        "half_second_silence.ogg", "WV2_BN1629.ogg"};
    EXPECT_EQ(list, expected);

    // Spoken: the box comes down, stays while the list plays, then goes up.
    probe->showNewTitleWindow(AchievementTitle::DOGGIE_DO_RIGHT);
    // The speech player receives exactly the list that fillAudioListForTitle builds.
    EXPECT_EQ(probe->audioPlayer->getSpeechList(), expected);
    EXPECT_TRUE(probe->titleWindowShowing);
    EXPECT_EQ(textOf(boost::dynamic_pointer_cast<Node>(probe->titleWindowNode->getChild(0))),
              run.player().getPuppyPointTitle(AchievementTitle::DOGGIE_DO_RIGHT));
    const uint32_t t0 = run.now();
    run.runFor(3000); // longer than the controller's 2000 ms: no delegate, the box stays
    EXPECT_EQ(boxHeight(*probe), tFixed(0));
    EXPECT_TRUE(probe->titleWindowShowing);
    // The box starts to leave, rising above height 0, only after the spoken list ends.
    ASSERT_TRUE(run.runUntil([probe] { return boxHeight(*probe) > tFixed(0); }, 30000));
    // The ten clips (9.3 s in the sample title) have played out.
    EXPECT_GE(run.now() - t0, 9300u);
    EXPECT_EQ(probe->audioPlayer->getSpeechIndex(), 9); // the last clip
    EXPECT_FALSE(probe->audioPlayer->isSpeechPlaying());
    const uint32_t leaving = run.now();
    ASSERT_TRUE(run.runUntil([probe] { return !probe->titleWindowShowing; }, 5000));
    // Leaving takes the controller's 2000 ms, plus at most two frames, and ends at height 80.
    EXPECT_LE(run.now() - leaving, 2000u + 2 * 16u);
    EXPECT_EQ(boxHeight(*probe), tFixed(80));
}

TEST_F(ShellRun, SilentTitleLeavesAfter2000MsAndThenLetsThePendingPopThrough)
{
    ShellProbe* probe = start();
    probe->audioPlayer->playSpeech("WV2_BN0505.ogg");
    probe->showNewTitleWindow(AchievementTitle::TIP_TOP_TAIL_WAGGER);
    // The pop waits behind the title window.
    probe->popGameState();
    EXPECT_TRUE(probe->popPending);
    const uint32_t t0 = run.now();
    std::vector<std::pair<uint32_t, tFixed>> heights;
    // Records each update's time since t0 together with the box height.
    probe->onUpdate = [&](unsigned int now) { heights.push_back({now - t0, boxHeight(*probe)}); };
    ASSERT_TRUE(run.runUntil([this] { return run.ended(); }, 10000));

    uint32_t inPlace = 0, leaving = 0;
    for (const auto& h : heights) {
        // inPlace is the first recorded time at height 0; leaving is the first time after that
        // when the height rises above 0.
        if (inPlace == 0 && h.second == tFixed(0)) {
            inPlace = h.first;
        }
        if (inPlace != 0 && leaving == 0 && h.second > tFixed(0)) {
            leaving = h.first;
        }
    }
    // Updates see the scene of the frame before: in place by 500 ms, leaving within
    // one frame after 2000 ms.
    EXPECT_LE(inPlace, 500u + 2 * 16u);
    // Slide-out begins in the first frame after 2000 ms, at 2016 with 16 ms frames. That is why
    // the flag and pop times below are 2016 + 2000 and one frame later.
    EXPECT_GT(leaving, 2000u);
    EXPECT_LE(leaving, 2000u + 3 * 16u);
    // The flag clears 2000 ms after the slide-out started, the pop follows at once.
    EXPECT_EQ(probe->lastTitleShowing - t0, 2016u + 2000u);
    EXPECT_EQ(probe->poppedAt - t0, 2016u + 2000u + 16u);
}

TEST_F(ShellRun, ASecondTitleReplacesTheBox)
{
    ShellProbe* probe = start();
    probe->showNewTitleWindow(AchievementTitle::PUPPY_GUARDIAN);
    run.runFor(1000);
    SpatialPtr first = probe->titleWindowNode->getChild(0);
    // A second title while one shows detaches the first box and strips its controller. A new box
    // is attached, driven by titleController, with the new title's text.
    probe->showNewTitleWindow(AchievementTitle::POOCH_PROTECTOR);
    ASSERT_EQ(probe->titleWindowNode->getQuantity(), 1);
    SpatialPtr second = probe->titleWindowNode->getChild(0);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getControllerQuantity(), 0);
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_EQ(second->getController(0), probe->titleController);
    EXPECT_EQ(textOf(boost::dynamic_pointer_cast<Node>(second)),
              run.player().getPuppyPointTitle(AchievementTitle::POOCH_PROTECTOR));
    run.frame();
    EXPECT_EQ(boxHeight(*probe), tFixed(80)); // starts again from sliding in
    ASSERT_TRUE(run.runUntil([probe] { return !probe->titleWindowShowing; }, 20000));
}

TEST_F(ShellRun, OnlyTheFifteenTitlesOpenTheWindow)
{
    ShellProbe* probe = start();
    // -1, 15, 99 and -7 lie outside the fifteen titles. They open no window and start no speech.
    for (int title : {-1, 15, 99, -7}) {
        probe->showNewTitleWindow(static_cast<AchievementTitle::Type>(title));
        probe->playNewTitleAudio(static_cast<AchievementTitle::Type>(title), false);
    }
    EXPECT_FALSE(probe->titleWindowShowing);
    EXPECT_FALSE(probe->titleWindowNode);
    EXPECT_FALSE(probe->audioPlayer->isSpeechPlaying());
}

TEST_F(ShellRun, ExitWithTheTitleUpDoesNotHoldBackTheNextPop)
{
    ShellProbe* below = start();
    below->showNewTitleWindow(AchievementTitle::BOW_WOW_BEGINNER);
    run.runFor(300);
    ShellProbe* top = run.push(new ShellProbe());
    // The covering frame makes below exit, which clears the title flag, node and controller.
    run.frame();
    EXPECT_FALSE(below->titleWindowShowing);
    EXPECT_FALSE(below->titleWindowNode);
    EXPECT_FALSE(below->titleController);
    run.runUntil([top] { return top->hasBegun(); }, 1000);
    top->popGameState();
    ASSERT_TRUE(run.runUntil([below] { return below->entries == 2 && below->hasBegun(); }, 1000));
    below->popGameState();
    // The title was torn down at exit, so this pop is not held back. The next frame ends the run.
    EXPECT_TRUE(below->popped);
    run.frame();
    EXPECT_TRUE(run.ended());
}

TEST_F(ShellRun, EarnedBadgesAreAwardedOnceInTheirOrder)
{
    ShellProbe* probe = start();
    SnorvelPlayer& player = run.player();
    // 499 earns nothing: no badge, no pop-up and no sound channel taken.
    player.moneyEarned = 499;
    probe->queueEarnedBadges();
    EXPECT_FALSE(probe->isAchievementWindowVisible());
    EXPECT_FALSE(player.hasBadge(BadgeName::DOGGIE_DOLLAR_DOG));
    for (int c = 0; c < AudioPlayer::WAV_CHANNELS; ++c) {
        EXPECT_FALSE(probe->audioPlayer->isWavChannelTaken(c));
    }

    // 1200 earns two badges at once. They are queued DOGGIE_DOLLAR_DOG first, then RICH_POOCH, and
    // both are recorded on the player.
    player.moneyEarned = 1200;
    probe->queueEarnedBadges();
    EXPECT_EQ(queuedTexts(*probe), (std::vector<std::string>{player.getBadgeName(BadgeName::DOGGIE_DOLLAR_DOG),
                                                             player.getBadgeName(BadgeName::RICH_POOCH)}));
    EXPECT_TRUE(player.hasBadge(BadgeName::DOGGIE_DOLLAR_DOG));
    EXPECT_TRUE(player.hasBadge(BadgeName::RICH_POOCH));
    // Top path.
    boost::shared_ptr<BadgePopUpController> controller =
        boost::dynamic_pointer_cast<BadgePopUpController>(probe->badgePopUpQueue.front()->getController(0));
    ASSERT_TRUE(controller);
    // The first queued pop-up runs on the top path, which ends at y 186.
    EXPECT_EQ(controller->endPosition.y, tFixed(186));

    probe->queueEarnedBadges(); // nothing new
    // Badges already held are not queued again, so the queue stays at two.
    EXPECT_EQ(probe->badgePopUpQueue.size(), 2u);

    // Coins read as unsigned: a negative total counts as very many.
    EXPECT_FALSE(player.hasBadge(BadgeName::PERFECT_SNORVEL));
}

TEST_F(ShellRun, TheLastMissingBadgeBringsTheAllBadgesBadgeBehindIt)
{
    ShellProbe* probe = start();
    SnorvelPlayer& player = run.player();
    // Marks every badge before PERFECT_SNORVEL as earned except DOGGIE_DOLLAR_DOG.
    for (int b = 0; b < BadgeName::PERFECT_SNORVEL; ++b) {
        player.badges[b] = b == BadgeName::DOGGIE_DOLLAR_DOG ? 0 : 1;
    }
    // 600 is enough for DOGGIE_DOLLAR_DOG, where 499 was not. Earning it completes the set, so
    // PERFECT_SNORVEL is queued right behind it.
    player.moneyEarned = 600;
    probe->queueEarnedBadges();
    EXPECT_EQ(queuedTexts(*probe), (std::vector<std::string>{player.getBadgeName(BadgeName::DOGGIE_DOLLAR_DOG),
                                                             player.getBadgeName(BadgeName::PERFECT_SNORVEL)}));
    EXPECT_TRUE(player.hasBadge(BadgeName::PERFECT_SNORVEL));
    // Earned badges stay earned on disk.
    SnorvelPlayer saved;
    // Reloading from disk shows the award was saved.
    saved.load();
    EXPECT_TRUE(saved.hasBadge(BadgeName::PERFECT_SNORVEL));
}

TEST_F(ShellRun, CoinsEarnedAreReadAsAnUnsignedCount)
{
    ShellProbe* probe = start();
    // -1 read as an unsigned count is the largest possible total, so both money badges are
    // awarded.
    run.player().moneyEarned = -1;
    probe->queueEarnedBadges();
    EXPECT_TRUE(run.player().hasBadge(BadgeName::DOGGIE_DOLLAR_DOG));
    EXPECT_TRUE(run.player().hasBadge(BadgeName::RICH_POOCH));
}

TEST_F(ShellRun, LoadingScreenIsThePictureWithThePawInFrontOrThePictureAlone)
{
    ShellProbe probe; // never entered
    NodePtr alone(new Node());
    // Output from this call is captured and discarded.
    testing::internal::CaptureStdout();
    probe.setupLoadingScreen(alone); // no "shared" directory yet: no "paw" character
    testing::internal::GetCapturedStdout();
    // Without "shared" only the picture sprite is added.
    ASSERT_EQ(alone->getQuantity(), 1);
    EXPECT_TRUE(typeCast<Sprite>(alone->getChild(0).get()));

    // Once "shared" is registered, a paw Character is added as child 1 at z 1, in front of the
    // picture. It has one controller whose idle and current animation are both "paw".
    probe.sceneManager.addSceneInfo("shared");
    NodePtr screen(new Node());
    probe.setupLoadingScreen(screen);
    ASSERT_EQ(screen->getQuantity(), 2);
    Character* paw = typeCast<Character>(screen->getChild(1).get());
    ASSERT_NE(paw, nullptr);
    EXPECT_EQ(paw->localTransform.translation, Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
    ASSERT_EQ(paw->getControllerQuantity(), 1);
    CharacterController* controller = typeCast<CharacterController>(paw->getController(0).get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getIdleAnimationName(), "paw");
    EXPECT_EQ(controller->getCurrentAnimationName(), "paw");
}

// Downloaded folders A and B (in that order) hold a sprite sheet, an image and a
// sound of the same names as each other; B's are found.  Each folder is listed
// once per state, however often it is entered.
TEST_F(ShellRun, TheLastDownloadedFolderWins)
{
    // The downloaded folders live under the run's temporary player-data root.
    const std::string root = run.playerData().root();
    const std::string audio = std::string(TOLVANE_BUILD_DIR) + "/SampleTitle/audio/";
    struct Folder {
        std::string path;
        int sheetWidth;
        int imageWidth;
        const char* sound;
    };
    // Sound lengths: "zero" is short, "puppy points. You are now a" is long.
    const Folder folders[] = {{root + "/A/", 8, 16, "WV2_BN0505.ogg"}, {root + "/B/", 32, 64, "WV2_BN0302.ogg"}};
    for (const Folder& f : folders) {
        std::filesystem::create_directories(f.path + "metadata");
        std::filesystem::create_directories(f.path + "images");
        std::filesystem::create_directories(f.path + "audio");
        // A's sheet and image are 8 and 16 wide, B's are 32 and 64, so the width of a loaded file
        // shows which folder it came from.
        std::vector<uint8_t> sheet(static_cast<size_t>(f.sheetWidth) * f.sheetWidth * 4, 200);
        ASSERT_TRUE(GameRun::writePng(f.path + "images/dl_sheet.png", sheet, f.sheetWidth, f.sheetWidth));
        std::vector<uint8_t> image(static_cast<size_t>(f.imageWidth) * f.imageWidth * 4, 100);
        ASSERT_TRUE(GameRun::writePng(f.path + "images/dl_picture.png", image, f.imageWidth, f.imageWidth));
        // "dl.tex": the sheet and one sprite covering it.
        std::string tex;
        // A name is one length byte followed by its characters, so only lengths below 256 survive
        // the cast.
        auto name = [&tex](const std::string& s) {
            tex += static_cast<char>(s.size());
            tex += s;
        };
        // A word is four bytes, least significant first.
        auto word = [&tex](int32_t v) {
            for (int i = 0; i < 4; ++i) tex += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        };
        name("dl_sheet.png");
        word(1);
        name("dl/whole.png");
        // The sprite's seven words; two of them are the sheet width shifted left by 16 bits.
        for (int32_t v : {0, 0, f.sheetWidth << 16, 0, f.sheetWidth << 16, 0, 0}) {
            word(v);
        }
        std::ofstream(f.path + "metadata/dl.tex", std::ios::binary) << tex;
        std::filesystem::copy_file(audio + f.sound, f.path + "audio/dl_sound.ogg");
    }
    // B is listed last, and its files are the ones found.
    run.player().contentFolders = {folders[0].path, folders[1].path};

    ShellProbe* probe = start();
    probe->sceneManager.addSceneInfo("dl");
    SpritePtr whole = probe->sceneManager.getSprite("dl/whole.png", PixelFormat::RGBA4444);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(whole->textures[0]);
    // 32 and 64 are B's widths.
    EXPECT_EQ(whole->textures[0]->getWidth(), 32);
    SpritePtr picture = probe->sceneManager.getSprite("dl_picture.png", PixelFormat::RGBA4444);
    ASSERT_TRUE(picture && picture->textures[0]);
    EXPECT_EQ(picture->textures[0]->getWidth(), 64);

    bool finished = false;
    struct Done : AudioPlayer::AudioDelegate {
        explicit Done(bool* flag) : flag(flag) {}
        void operator()(const AudioEventArgs& args) override { *flag = args.kind == AudioEventArgs::COMPLETED; }
        bool* flag;
    };
    probe->audioPlayer->playSpeech("dl_sound.ogg", new Done(&finished));
    const uint32_t t0 = run.now();
    ASSERT_TRUE(run.runUntil([&] { return finished; }, 10000));
    // A's clip is long and B's is short, so finishing in under 1500 ms means B's sound was played.
    EXPECT_LT(run.now() - t0, 1500u); // B's short clip, not A's long one

    // Covered and uncovered: entered again, each folder still listed once.
    ShellProbe* top = run.push(new ShellProbe());
    run.runUntil([top] { return top->hasBegun(); }, 1000);
    top->popGameState();
    run.runUntil([probe] { return probe->hasBegun() && probe->entries == 2; }, 1000);
    const std::vector<std::string>& paths = probe->audioPlayer->getAudioPaths();
    // After the second entry, each folder's audio directory appears exactly once in the search
    // paths.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), folders[0].path + "audio/"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), folders[1].path + "audio/"), 1);
}

} // namespace
