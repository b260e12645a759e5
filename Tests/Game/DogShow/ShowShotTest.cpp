// What the parade and the ceremony show, drawn headless: the arena with the three
// puppies after the announcement, the podium, and the certificate with its amount.
#include "ShowKit.h"

#include "screen_colours.h"
#include "DogShow/DogShowState_Intro.h"
#include "DogShow/DogShowState_Results.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ShowKit;
using Tolvane::DogShowState_Intro;
using Tolvane::DogShowState_Results;

namespace {

bool near(const std::array<int, 4>& p, const ScreenColour& c, int tolerance)
{
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

// Pixels of the box that differ from the arena's wall and floor by more than a little.
int busyPixels(GameRun& run, int x0, int y0, int x1, int y1, const std::array<int, 4>& background)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto p = run.pixel(x, y);
            n += std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 40;
        }
    }
    return n;
}

class ShowShots : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.reset(new GameRun());
        setUpProfile(run->player());
        show.reset(new DogShowState());
    }

    ScriptedRandom random{{0}};
    // The show outlives the run: states still on the stack are exited with it.
    std::unique_ptr<DogShowState> show;
    std::unique_ptr<GameRun> run;
};

TEST_F(ShowShots, TheParadeEndsWithThreePuppiesInTheArena)
{
    DogShowState_Intro* intro = run->push(new DogShowState_Intro(*show));
    ASSERT_TRUE(run->runUntil([intro] { return intro->currentState == DogShowState_Intro::WAIT; }, 30000));
    run->runFor(1500);
    ASSERT_FALSE(intro->popped);
    EXPECT_FALSE(run->screenshot("dogshow_parade.png").empty());
    EXPECT_TRUE(near(run->pixel(160, 60), SHOW_ARENA_SCREEN, 40)) << "the arena's back wall";
    const auto floor = run->pixel(20, 225);
    // The player's puppy in the middle, a contestant on each side.
    EXPECT_GT(busyPixels(*run, 140, 120, 180, 200, floor), 40);
    EXPECT_GT(busyPixels(*run, 60, 120, 140, 200, floor), 40);
    EXPECT_GT(busyPixels(*run, 180, 120, 260, 200, floor), 40);
}

TEST_F(ShowShots, TheCeremonyShowsThePodiumThenTheCertificate)
{
    show->setResultForStage(2, 3);
    DogShowState_Results* results = run->push(new DogShowState_Results(*show));
    ASSERT_TRUE(run->runUntil([results] { return results->currentState == DogShowState_Results::OUTRO; }, 60000));
    EXPECT_FALSE(run->screenshot("dogshow_podium.png").empty());
    EXPECT_TRUE(near(run->pixel(160, 60), SHOW_ARENA_SCREEN, 40)) << "the arena's back wall";
    ASSERT_TRUE(run->runUntil([results] { return results->currentState == DogShowState_Results::SHOW_PRIZE; }, 60000));
    run->runFor(500);
    EXPECT_FALSE(run->screenshot("dogshow_certificate.png").empty());
    // The paper's cream across the certificate's middle.
    const auto paper = run->pixel(60, 150);
    EXPECT_GT(paper[0], 200);
    EXPECT_GT(paper[1], 200);
}

} // namespace
