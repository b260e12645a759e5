// The parade: its scene, the contestants' runs, the announcement and the pop 2000 ms
// after it, and the exit and skip buttons by the first-show and developer flags.
#include "ShowKit.h"

#include "Behaviour/PuppyAIController.h"
#include "DogShow/DogShowState_Intro.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/Camera.h>

#include <gtest/gtest.h>

using namespace ShowKit;
using Tolvane::DogShowState_Intro;

namespace {

// Each test builds a run without drawing, a fresh profile and show, and pushes the parade; the
// fixture keeps only a raw pointer to it.
class Intro : public ::testing::Test {
protected:
    void start(bool draw = false)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        setUpProfile(run->player());
        show.reset(new DogShowState());
        intro = run->push(new DogShowState_Intro(*show));
        // Asserted so that no test reads the parade before it has begun; 5000 is the limit given
        // to runUntil.
        ASSERT_TRUE(run->runUntil([this] { return intro->hasBegun(); }, 5000));
    }

    // Declared first, so it is built before and destroyed after the show and the run.
    ScriptedRandom random{{0}};
    // The show outlives the run: states still on the stack are exited with it.
    std::unique_ptr<DogShowState> show;
    std::unique_ptr<GameRun> run;
    DogShowState_Intro* intro = nullptr;
};

TEST_F(Intro, BuildsThePlayersPuppyAndTheTwoContestantsAtTheirStarts)
{
    start();
    // Slot 0 is the player's puppy, slots 1 and 2 the contestants in the order of getNPCPuppyID(0)
    // and getNPCPuppyID(1).
    ASSERT_EQ(3u, intro->puppies.size());
    for (const auto& puppy : intro->puppies) {
        ASSERT_TRUE(puppy);
        EXPECT_EQ(intro->sceneRoot.get(), puppy->parent);
    }
    const Tolvane::Puppy& mine = *intro->puppies[0];
    EXPECT_EQ("Rex", mine.name);
    EXPECT_FALSE(mine.hasHat()) << "the saved outfit stays at home";
    EXPECT_FALSE(mine.hasGlasses());
    EXPECT_FALSE(mine.hasShirt());
    EXPECT_EQ(show->getNPCPuppyData(show->getNPCPuppyID(0)).name, intro->puppies[1]->name);
    EXPECT_EQ(show->getNPCPuppyData(show->getNPCPuppyID(1)).name, intro->puppies[2]->name);
    EXPECT_FALSE(mine.aiController->mover) << "the player's puppy does not move";
    for (int k = 1; k <= 2; ++k) {
        ASSERT_TRUE(intro->puppies[k]->aiController->mover);
    }
    EXPECT_EQ(60, Tolvane::AudioPlayer::musicVolume);
    Tolvane::Vector3<tFixed> eye, target, up;
    intro->camera->getLookAt(eye, target, up);
    // Raw fixed-point values are compared exactly, so any change to the camera's placing shows up
    // here.
    EXPECT_EQ(static_cast<int32_t>(0xFF45C51Fu), eye.y.raw());
    EXPECT_EQ(0x1A122D, target.z.raw());
}

TEST_F(Intro, ContestantsRunThroughAPointBeforeTheirPlaces)
{
    // contestantPath is static and needs no run: each contestant has two points, the pass point
    // first and its place second.
    const auto first = DogShowState_Intro::contestantPath(1);
    const auto second = DogShowState_Intro::contestantPath(2);
    ASSERT_EQ(2u, first.size());
    EXPECT_EQ(tFixed(-60), first[0].x);
    EXPECT_EQ(tFixed(10), first[0].y);
    EXPECT_EQ(tFixed(-50), first[1].x);
    EXPECT_EQ(tFixed(-50), first[1].y);
    EXPECT_EQ(tFixed(40), second[0].x);
    EXPECT_EQ(tFixed(50), second[1].x);
}

TEST_F(Intro, TheAnnouncementPlaysAndTheStagePopsOnTheFirstUpdate2000MsAfterIt)
{
    start();
    run->frame();
    EXPECT_EQ((std::vector<std::string>{"WV2_DNA0164.ogg", "half_second_silence.ogg", "WV2_DNA0002.ogg"}),
              intro->audioPlayer->getSpeechList());
    EXPECT_TRUE(intro->speechPlaying);
    const float startX = intro->puppies[1]->localTransform.translation.x.toFloat();
    // The contestants move while the speech plays; WAIT follows once the list has been heard.
    ASSERT_TRUE(run->runUntil([this] { return intro->currentState == DogShowState_Intro::WAIT; }, 30000));
    EXPECT_GT(intro->puppies[1]->localTransform.translation.x.toFloat(), startX + 50.0f) << "contestant 1 ran in";
    const uint32_t found = intro->stateTime;
    EXPECT_EQ(run->now() - 16, found) << "stamped by the update that saw the list completed";
    // Every frame before found + 2000 must leave the parade in place; for a stamp of 1000, frames
    // below 3000 do nothing and the first at or past 3000 pops.
    while (run->now() < found + 2000) {
        EXPECT_FALSE(intro->popped) << run->now() - found;
        run->frame();
    }
    EXPECT_FALSE(intro->popped);
    run->frame(); // the first update at or past 2000 ms
    EXPECT_TRUE(intro->popped);
    // Popping by time does not quit the show.
    EXPECT_FALSE(show->quitShow);
}

// A missing contestant file is not fatal: the parade still runs to its pop with both contestants
// built.
TEST_F(Intro, WithoutAContestantFileTheParadeRunsWithEmptyLooks)
{
    GameRun::Options options;
    options.draw = false;
    run.reset(new GameRun(options));
    setUpProfile(run->player());
    show.reset(new DogShowState());
    show->loadContestants(run->playerData().root() + "/no_such_file.json");
    intro = run->push(new DogShowState_Intro(*show));
    ASSERT_TRUE(run->runUntil([this] { return intro->popped; }, 30000));
    ASSERT_EQ(3u, intro->puppies.size());
    EXPECT_TRUE(intro->puppies[1] && intro->puppies[2]) << "entry 0 twice, built with default parts";
}

// The table reads: on a first show without the developer flag, 0x10 and 0x20 only make the limit
// sound, 0x40 and 0x80 do nothing and 0x100 pops and quits; with the developer flag or after the
// first show, 0x10 to 0x100 pop, 0x10 and 0x20 still make the sound and only 0x100 quits; 0x01
// does nothing.
TEST_F(Intro, SkipRulesByFirstShowAndDeveloperFlags)
{
    const struct {
        bool firstShow, developer;
        uint32_t button;
        bool pops, limitSound, quits;
    } table[] = {
        {true, false, 0x10, false, true, false},  {true, false, 0x20, false, true, false},
        {true, false, 0x40, false, false, false}, {true, false, 0x80, false, false, false},
        {true, false, 0x100, true, false, true},  {true, true, 0x10, true, true, false},
        {true, true, 0x40, true, false, false},   {true, true, 0x80, true, false, false},
        {false, false, 0x10, true, true, false},  {false, false, 0x20, true, true, false},
        {false, false, 0x40, true, false, false}, {false, false, 0x80, true, false, false},
        {false, false, 0x100, true, false, true}, {false, true, 0x100, true, false, true},
        {false, false, 0x01, false, false, false},
    };
    for (const auto& row : table) {
        start();
        // Set after start, before the button is handled, so the outcome depends on the flags at
        // that moment.
        run->player().firstDogShow = row.firstShow ? 1 : 0;
        run->player().developer = row.developer;
        const uint32_t sfxBefore = intro->audioPlayer->getSfxId();
        intro->processButtonEvent(buttonWord(row.button));
        const std::string what = "first " + std::to_string(row.firstShow) + " developer " +
                                 std::to_string(row.developer) + " button " + std::to_string(row.button);
        EXPECT_EQ(row.pops, intro->popped) << what;
        EXPECT_EQ(row.quits, show->quitShow) << what;
        // A changed sfx id is how the limit sound is detected.
        EXPECT_EQ(row.limitSound, intro->audioPlayer->getSfxId() != sfxBefore) << what;
        // Cleared in this order so no pointer outlives the run, and the show still exists while
        // the run exits its states.
        intro = nullptr;
        run.reset();
        show.reset();
    }
}

} // namespace
