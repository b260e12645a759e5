// The sequencer on the virtual clock with stand-in stages: the order of the
// stages, re-entry between them, quitting, the exit button, the stage results,
// the contestant ids, the outfit and the first-show flag.
#include "ShowKit.h"

#include "Puppy/Puppy.h"

#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

using namespace ShowKit;
using Tolvane::GameState;

namespace {

class Sequencer : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameRun::Options options;
        options.draw = false;
        run.reset(new GameRun(options));
        setUpProfile(run->player());
        map = run->push(new QuietState());
        run->frame();
        run->frame();
    }
    // Pushes a watched show and runs until it is gone.
    void playShow()
    {
        show = run->push(new WatchedShow());
        ASSERT_TRUE(run->runUntil([] { return WatchedShow::alive() == 0; }, 20000));
        run->frame();
        show = nullptr;
    }

    ScriptedRandom random{{0}};
    std::unique_ptr<GameRun> run;
    QuietState* map = nullptr;
    WatchedShow* show = nullptr;
};

TEST_F(Sequencer, PushesTheFiveStagesInOrderAndIsEnteredAgainAfterEach)
{
    StandIns standIns;
    int entersAtEnd = 0;
    StandInStage::action() = [&entersAtEnd](DogShowState& s, int) {
        entersAtEnd = static_cast<WatchedShow&>(s).enters;
    };
    playShow();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), StandInStage::built());
    // Entered once from the map and again after each of the five stages; the
    // results stand-in ran while the sequencer had been entered five times.
    EXPECT_EQ(5, entersAtEnd);
    EXPECT_EQ(map, run->current());
    EXPECT_EQ(0, run->player().firstDogShow);
    // The sequencer's own last save already carries the cleared flag.
    EXPECT_EQ(0, run->playerData().read("data.bin").at(4048));
}

TEST_F(Sequencer, PhasesWithoutAStageMoveOnAtOnce)
{
    // As the game runs until the dress-up and counting rounds are merged.
    StandIns standIns({3, 4});
    playShow();
    EXPECT_EQ((std::vector<int>{1, 2, 5}), StandInStage::built());
    EXPECT_EQ(map, run->current());
}

TEST_F(Sequencer, AQuitInAnyStageEndsTheShowWithNoLaterStage)
{
    for (int quitter = 1; quitter <= 5; ++quitter) {
        setUpProfile(run->player());
        StandIns standIns;
        StandInStage::action() = [quitter](DogShowState& s, int phase) {
            if (phase == quitter) {
                s.quitShow = true;
            }
        };
        playShow();
        std::vector<int> expected;
        for (int p = 1; p <= quitter; ++p) {
            expected.push_back(p);
        }
        EXPECT_EQ(expected, StandInStage::built()) << "quit in phase " << quitter;
        EXPECT_EQ(map, run->current());
        EXPECT_EQ(0, run->player().firstDogShow) << "cleared after a quit show too";
    }
}

TEST_F(Sequencer, ExitButtonInTheFrameThatWouldPushPushesNothing)
{
    // Without the guard the parade would be pushed in the frame of the pop and keep
    // a reference to the destroyed sequencer (ASan reports it when the stand-in
    // touches the show on its first update).
    StandIns standIns;
    StandInStage::action() = [](DogShowState& s, int) { s.quitShow = false; };
    show = run->push(new WatchedShow());
    ASSERT_TRUE(run->runUntil([this] { return show->hasBegun(); }, 5000));
    EXPECT_EQ(DogShowState::PHASE_INTRO, show->showPhase);
    postButton(0x100);
    run->frame();
    run->frame();
    run->frame();
    EXPECT_TRUE(StandInStage::built().empty());
    EXPECT_EQ(0, WatchedShow::alive());
    EXPECT_EQ(map, run->current());
}

TEST_F(Sequencer, StageResultsKeepOnlyStagesZeroToTwoAndStarsZeroToThree)
{
    DogShowState s;
    EXPECT_EQ(3, s.stageResults[0]);
    EXPECT_EQ(3, s.stageResults[1]);
    EXPECT_EQ(3, s.stageResults[2]);
    const struct {
        int stage, stars;
        bool kept;
    } table[] = {{3, 2, false}, {-1, 2, false}, {1, 4, false}, {1, -1, false},
                 {1, 0, true},  {0, 3, true},   {2, 1, true}};
    for (const auto& row : table) {
        const int before[3] = {s.stageResults[0], s.stageResults[1], s.stageResults[2]};
        s.setResultForStage(row.stage, row.stars);
        for (int k = 0; k < 3; ++k) {
            const int expected = row.kept && k == row.stage ? row.stars : before[k];
            EXPECT_EQ(expected, s.stageResults[k]) << row.stage << ", " << row.stars;
        }
    }
}

TEST_F(Sequencer, ContestantIdsOnlyForZeroAndOne)
{
    DogShowState s;
    s.npcPuppyIDs[0] = 4;
    s.npcPuppyIDs[1] = 6;
    const struct {
        int which, id;
    } table[] = {{0, 4}, {1, 6}, {2, -1}, {-1, -1}, {100, -1}};
    for (const auto& row : table) {
        EXPECT_EQ(row.id, s.getNPCPuppyID(row.which)) << row.which;
    }
}

TEST_F(Sequencer, TheOutfitIsSavedInPhaseOneAndWrittenBackWhole)
{
    StandIns standIns;
    // The dress-up stand-in puts other items on the profile and restores nothing;
    // the results stand-in restores as the real ceremony does in its exit.
    StandInStage::action() = [this](DogShowState& s, int phase) {
        SnorvelPlayer& p = run->player();
        if (phase == 3) {
            EXPECT_EQ("varrow/hats/top hat.VR2", s.originalHat);
            EXPECT_EQ("varrow/glasses/round_glasses.VR2", s.originalGlasses);
            EXPECT_EQ("shirts/shirt_blue.png", s.originalShirt);
            p.setPuppyHat(0, "varrow/hats/crown.VR2");
            p.setPuppyGlasses(0, "");
            p.setPuppyShirt(0, "shirts/shirt_orange.png");
        }
        if (phase == 5) {
            s.restoreOriginalClothes();
        }
    };
    playShow();
    SnorvelPlayer& p = run->player();
    EXPECT_EQ("varrow/hats/top hat.VR2", FixedText::get(p.puppyHats[0]));
    EXPECT_EQ("varrow/glasses/round_glasses.VR2", FixedText::get(p.puppyGlasses[0]));
    EXPECT_EQ("shirts/shirt_blue.png", FixedText::get(p.puppyShirts[0]));
}

TEST_F(Sequencer, RestoreWritesGlassesHatAndShirtOfTheActiveSlotOnly)
{
    SnorvelPlayer& p = run->player();
    p.activeSlot = 1;
    FixedText::setOrRefuse(p.puppyHats[1], "varrow/hats/beret.VR2");
    DogShowState s;
    s.saveOriginalClothes();
    EXPECT_EQ("varrow/hats/beret.VR2", s.originalHat);
    p.setPuppyHat(1, "varrow/hats/crown.VR2");
    p.setPuppyGlasses(1, "varrow/glasses/heart_glasses.VR2");
    s.restoreOriginalClothes();
    s.restoreOriginalClothes(); // twice does no harm
    EXPECT_EQ("varrow/hats/beret.VR2", FixedText::get(p.puppyHats[1]));
    EXPECT_EQ("", FixedText::get(p.puppyGlasses[1]));
    EXPECT_EQ("varrow/hats/top hat.VR2", FixedText::get(p.puppyHats[0])) << "slot 0 untouched";
    // An active slot out of range counts as slot 0.
    p.activeSlot = 7;
    EXPECT_EQ(0, s.activeSlot());
}

TEST_F(Sequencer, FirstShowFlagIsClearedOnlyWhenTheSequencerGoesAway)
{
    SnorvelPlayer& p = run->player();
    ASSERT_EQ(1, p.firstDogShow);
    {
        DogShowState s;
        EXPECT_EQ(1, p.firstDogShow);
    }
    EXPECT_EQ(0, p.firstDogShow);
}

TEST_F(Sequencer, DressUpClothesPutOnlyTheChosenItemsOnTheBuiltPuppy)
{
    DogShowState s;
    Tolvane::SceneManager scenes;
    Tolvane::PuppyPtr puppy = run->player().getPlayerPuppy(nullptr, scenes, boost::shared_ptr<Tolvane::Camera>(), 0,
                                                           false, false, nullptr);
    ASSERT_TRUE(puppy);
    s.loadDressupClothes(puppy, scenes);
    EXPECT_FALSE(puppy->hasHat());
    EXPECT_FALSE(puppy->hasGlasses());
    EXPECT_FALSE(puppy->hasShirt());
    s.dressupGlasses = "varrow/glasses/round_glasses.VR2";
    s.loadDressupClothes(puppy, scenes);
    EXPECT_TRUE(puppy->hasGlasses());
    EXPECT_FALSE(puppy->hasHat());
    EXPECT_FALSE(puppy->hasShirt());
    s.dressupHat = "varrow/hats/crown.VR2";
    s.dressupShirt = "shirts/no_such_shirt.png"; // the fallback texture
    s.loadDressupClothes(puppy, scenes);
    EXPECT_TRUE(puppy->hasHat());
    EXPECT_TRUE(puppy->hasShirt());
    s.loadDressupClothes(Tolvane::PuppyPtr(), scenes); // no puppy: nothing
    // The profile is not touched.
    EXPECT_EQ("varrow/hats/top hat.VR2", FixedText::get(run->player().puppyHats[0]));
}

} // namespace
