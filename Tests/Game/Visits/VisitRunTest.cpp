// A joke visit end to end, drawn headless on the sample title: the sidewalk with both
// puppies after the walk-in, the thought cloud after the joke line, then the touch,
// the laughs and the pop.  Screenshots go to GameRun::screenshotFolder().

#include "VisitKit.h"

#include "Progress/Tutorials.h"
#include "screen_colours.h"

#include <cstdlib>

using namespace Tolvane;
using namespace VisitKit;

namespace {

bool near(const std::array<int, 4>& p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// Share of the frame's pixels near the colour.
double share(GameRun& run, int r, int g, int b, int tolerance, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += near(run.pixel(x, y), r, g, b, tolerance) ? 1 : 0;
        }
    }
    return static_cast<double>(n) / ((x1 - x0) * (y1 - y0));
}

TEST(VisitRun, TheSidewalkTheCloudAndTheLaughs)
{
    SocialJoke::firstActivation = 0;
    Visit v(
        "data/social_joke_7", "charlie", [](SnorvelPlayer& p) { p.friendship[6] = 10; }, true, 2);
    ASSERT_TRUE(v.joke());
    SocialJoke& joke = *v.joke();
    GameRun& run = *v.run;
    // The walk-in ends when the joke starts (a known friend: no greeting).
    ASSERT_TRUE(v.until([&] { return !v.state->introducing; }, 20000));
    run.frame();
    run.screenshot("visit_walk_in.png");
    // The wall behind the friends, in the sidewalk's colour (drawn lit).
    EXPECT_GT(share(run, SIDEWALK_SCREEN.r, SIDEWALK_SCREEN.g, SIDEWALK_SCREEN.b, 60, 0, 0, 320, 60), 0.3);
    // Both puppies stand in the middle of the frame: not the sidewalk's grey, not the wall.
    const double middle = share(run, SIDEWALK_SCREEN.r, SIDEWALK_SCREEN.g, SIDEWALK_SCREEN.b, 60, 60, 90, 260, 200);
    EXPECT_LT(middle, 0.9);

    ASSERT_TRUE(
        v.until([&] { return joke.questionMark->active && joke.questionMark->cullMode == CullingMode::NEVER; }, 60000));
    run.frame();
    run.screenshot("visit_cloud.png");
    // The white cloud in the upper middle (lower-left corner at (100, 160) of the 2D layer).
    EXPECT_GT(share(run, 250, 250, 255, 30, 110, 20, 200, 70), 0.5);
    tapCloud(*v.state);
    ASSERT_TRUE(v.until(
        [&] {
            return joke.playerPuppy->getBodyTopClipName().find("laugh") != std::string::npos ||
                   joke.playerPuppy->getBodyTopClipName() == "giggle";
        },
        60000));
    run.frame();
    run.screenshot("visit_laughs.png");
    EXPECT_LT(share(run, 250, 250, 255, 30, 110, 20, 200, 70), 0.2) << "the cloud is gone";
    SnorvelPlayer& player = run.player();
    ASSERT_TRUE(v.leave(30000));
    EXPECT_EQ(player.tutorialsDone[Tutorials::FIRST_FRIEND_VISIT], 1);
    EXPECT_EQ(player.friendship[6], 10);
}

} // namespace
