// The dialog, the friends list and the trophy case drawn headless through the real
// OpenGL ES back end; screenshots go to GameRun::screenshotFolder().

#include "GameRun.h"
#include "HousePopUpHost.h"

#include "Progress/SnorvelPlayer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

using namespace Tolvane;

namespace {

int distance(const std::array<int, 4>& a, const std::array<int, 4>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class HousePopUpScreenshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 10; ++i) {
            run.player().friendship[i] = 10 * i;
        }
        run.player().trophies[0] = 1;
        host = run.push(new HousePopUpHost());
        run.frame();
        // The clear colour: a frame with the host's scene hidden.
        host->ownScene->cullMode = CullingMode::ALWAYS;
        run.frame();
        clear = run.pixel(160, 120);
        ASSERT_EQ(run.pixel(5, 5), clear);
        host->ownScene->cullMode = CullingMode::NEVER;
    }

    GameRun run;
    HousePopUpHost* host = nullptr;
    std::array<int, 4> clear{};
};

TEST_F(HousePopUpScreenshots, DialogOverTheScene)
{
    run.frame();
    const std::array<int, 4> scene = run.pixel(160, 120);
    host->dialog->setAsActive(host->uiManager, false);
    host->processButtonEvent(buttonWord(0x4)); // yes highlighted
    run.frame();
    EXPECT_FALSE(run.screenshot("dialog_over_scene.png").empty());
    // The pop-up covers the middle; the scene still shows at the edges.
    EXPECT_GT(distance(run.pixel(160, 120), clear), 60);
    EXPECT_GT(distance(run.pixel(160, 120), scene), 60);
    EXPECT_GT(distance(run.pixel(10, 230), clear), 60);
    // Yes (green) and no (red) buttons.
    std::array<int, 4> yes = run.pixel(81, 124), no = run.pixel(151, 124);
    EXPECT_GT(yes[1], yes[0]);
    EXPECT_GT(no[0], no[1]);
}

TEST_F(HousePopUpScreenshots, FriendsList)
{
    host->friends->open();
    host->friends->ScrollDown();
    run.frame();
    EXPECT_FALSE(run.screenshot("friends_list.png").empty());
    EXPECT_GT(distance(run.pixel(20, 120), clear), 60);
    EXPECT_GT(distance(run.pixel(30, 120), run.pixel(120, 60)), 30) << "rows over the panel";
}

TEST_F(HousePopUpScreenshots, TrophyCaseWithTheSparkle)
{
    host->trophies->open();
    ButtonPtr middle = typeCast<Button>(host->trophies->uiScene->getChild(2));
    middle->onPress(150, 120);
    middle->onRelease(150, 120);
    run.frame();
    run.frame();
    EXPECT_FALSE(run.screenshot("trophy_case.png").empty());
    EXPECT_GT(distance(run.pixel(20, 120), clear), 60);
    EXPECT_TRUE(host->trophies->sparkle->cullMode == CullingMode::NEVER);
}

} // namespace
