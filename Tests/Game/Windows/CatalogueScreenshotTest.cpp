// The food shop and the house toy box drawn headless through the real OpenGL ES back
// end; screenshots go to GameRun::screenshotFolder().

#include "CatalogueHost.h"
#include "GameRun.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/InventoryItem.h"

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

class CatalogueScreenshots : public ::testing::Test {
protected:
    void start(int flags, const std::string& file)
    {
        run.player().money = 25;
        host = run.push(new CatalogueHost(flags, file));
        run.frame();
        // The clear colour: a frame with the window hidden.
        host->window->cullMode = CullingMode::ALWAYS;
        run.frame();
        clear = run.pixel(160, 120);
        host->window->cullMode = CullingMode::NEVER;
    }

    GameRun run;
    CatalogueHost* host = nullptr;
    std::array<int, 4> clear{};
};

TEST_F(CatalogueScreenshots, FoodShopPage)
{
    start(StoreWindow::STORE_FOOD, "data/food.json");
    InventoryItem* stew = typeCast<InventoryItem>(host->window->itemContainer->items[3].get());
    stew->onPress(250, 150);
    stew->onRelease(250, 150);
    run.frame();
    EXPECT_FALSE(run.screenshot("catalogue_food_shop.png").empty());
    // Screen pixels: x from the left, y from the top.  The window's panel on the
    // right (the scene shows on the left), a tile's icon, the enabled ok button.
    EXPECT_GT(distance(run.pixel(122, 60), clear), 60);
    EXPECT_EQ(run.pixel(60, 60), clear);
    EXPECT_GT(distance(run.pixel(176, 64), clear), 60);
    EXPECT_GT(distance(run.pixel(176, 64), run.pixel(122, 60)), 30);
    const std::array<int, 4> ok = run.pixel(297, 218);
    EXPECT_GT(ok[1], ok[0]) << "green ok button";
    // The stew is chosen: its yellow highlight ring.
    const std::array<int, 4> ring = run.pixel(216, 150);
    EXPECT_GT(ring[0], 200);
    EXPECT_GT(ring[1], 180);
    EXPECT_LT(ring[2], 100);
    // The coin count, white, on the piggy bank.
    bool white = false;
    for (int x = 195; x < 230 && !white; ++x) {
        for (int y = 205; y < 230 && !white; ++y) {
            const std::array<int, 4> p = run.pixel(x, y);
            white = p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
    }
    EXPECT_TRUE(white);
}

TEST_F(CatalogueScreenshots, ToyShopAskingToBuy)
{
    start(StoreWindow::STORE_TOYS, "data/toys.json");
    StoreWindow& window = *host->window;
    window.scrollRight(); // the tennis ball (owned) and the rocket (locked) on the page
    InventoryItem* rope = typeCast<InventoryItem>(window.itemContainer->items[2].get());
    rope->onPress(180, 60);
    rope->onRelease(180, 60);
    window.buyButton->onPress(290, 220);
    window.buyButton->onRelease(290, 220);
    run.frame();
    EXPECT_FALSE(run.screenshot("catalogue_toy_shop_dialog.png").empty());
    EXPECT_EQ(host->uiManager.activeUIScene, window.buyDialog);
    // The dialog's yes (green) and no (red) buttons over the window: the dialog at
    // (65, -20), its buttons at (10, 100) and (80, 100), 64 x 32.
    const std::array<int, 4> yes = run.pixel(65 + 10 + 5, 240 - (-20 + 100 + 16));
    const std::array<int, 4> no = run.pixel(65 + 80 + 5, 240 - (-20 + 100 + 16));
    EXPECT_GT(yes[1], yes[0]);
    EXPECT_GT(no[0], no[1]);
}

TEST_F(CatalogueScreenshots, ToyBox)
{
    start(StoreWindow::STORE_TOY_BOX, "data/toys.json");
    ASSERT_EQ(host->window->numItems, 3); // the toys owned at start
    run.frame();
    EXPECT_FALSE(run.screenshot("catalogue_toy_box.png").empty());
    // The toy box base around (87, 36) from the bottom-left; outside it the clear colour.
    EXPECT_GT(distance(run.pixel(92, 240 - 40), clear), 60);
    EXPECT_GT(distance(run.pixel(120, 240 - 60), clear), 60); // the first small icon
    EXPECT_EQ(run.pixel(20, 20), clear);
}

} // namespace
