// The shell drawn through the real OpenGL ES back end, headless: the loading screen
// with the hopping paw while a load is held, then a badge pop-up at rest.

#include "GameRun.h"
#include "ShellProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

typedef std::array<int, 4> RGBA;

bool near(const RGBA& a, const RGBA& b, int tolerance = 12)
{
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

std::string str(const RGBA& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// The paw's square (x 144..175, y 160..191 from the top), as bytes.
std::vector<int> pawSquare(const GameRun& run)
{
    std::vector<int> bytes;
    for (int y = 160; y < 192; ++y) {
        for (int x = 144; x < 176; ++x) {
            RGBA p = run.pixel(x, y);
            bytes.insert(bytes.end(), p.begin(), p.begin() + 3);
        }
    }
    return bytes;
}

TEST(ShellPixels, LoadingScreenWithThePawThenABadgePopUpAtRest)
{
    GameRun run;
    ShellProbe* probe = new ShellProbe();
    probe->gate = std::make_shared<LoadGate>();
    run.push(probe);

    // Loading: the hourglass picture (64x64, centred) and the paw under it.
    std::set<std::vector<int>> pawFrames;
    for (int i = 0; i < 24; ++i) {
        run.frameWhileLoading();
        pawFrames.insert(pawSquare(run));
    }
    EXPECT_FALSE(probe->isLoaded());
    // Colours as the 4-bit channels of RGBA4444 give them back.
    const RGBA disc{255, 255, 204, 255}, hourglass{85, 85, 85, 255}, paw{153, 85, 34, 255};
    EXPECT_TRUE(near(run.pixel(134, 120), disc)) << str(run.pixel(134, 120));
    EXPECT_TRUE(near(run.pixel(160, 100), hourglass)) << str(run.pixel(160, 100));
    EXPECT_TRUE(near(run.pixel(160, 181), paw)) << str(run.pixel(160, 181));
    EXPECT_FALSE(near(run.pixel(20, 20), paw));
    // The paw hops: its frames change while the load goes on.
    EXPECT_GE(pawFrames.size(), 3u);
    EXPECT_FALSE(run.screenshot("shell_loading.png").empty());

    probe->gate->open();
    ASSERT_TRUE(run.runUntil([probe] { return probe->hasBegun(); }, 2000));
    // Loaded: the loading screen is gone.
    run.frame();
    EXPECT_FALSE(near(run.pixel(160, 181), paw));
    EXPECT_FALSE(near(run.pixel(134, 120), disc));

    probe->showAchievementWindow("Paleontologist", false);
    run.runFor(1500);
    // At rest on the top path: the 170x50 box from x 149.5, y 4 (from the top),
    // with the badge's name in white in its middle.
    const RGBA gold{255, 187, 34, 255};
    EXPECT_TRUE(near(run.pixel(155, 10), gold)) << str(run.pixel(155, 10));
    EXPECT_TRUE(near(run.pixel(312, 48), gold)) << str(run.pixel(312, 48));
    EXPECT_FALSE(near(run.pixel(140, 30), gold));
    EXPECT_FALSE(near(run.pixel(200, 60), gold));
    int white = 0;
    for (int y = 20; y < 40; ++y) {
        for (int x = 170; x < 300; ++x) {
            white += near(run.pixel(x, y), RGBA{255, 255, 255, 255}, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40);
    EXPECT_FALSE(run.screenshot("shell_badge_pop_up.png").empty());

    // The title box in place under the badge: 140x40 from x 108, y 20.
    probe->showNewTitleWindow(Tolvane::AchievementTitle::DOGGIE_DO_RIGHT);
    run.runFor(600);
    const RGBA blue{34, 85, 204, 255};
    EXPECT_TRUE(near(run.pixel(120, 40), blue)) << str(run.pixel(120, 40));
    EXPECT_TRUE(near(run.pixel(155, 10), gold)) << str(run.pixel(155, 10));
    EXPECT_FALSE(near(run.pixel(120, 70), blue));
    EXPECT_FALSE(run.screenshot("shell_title_window.png").empty());
}

} // namespace
