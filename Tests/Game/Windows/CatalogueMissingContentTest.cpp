// A catalogue window and its tiles without the font and without the "anim2d"
// character still build and work: no coin or price text, no sparkle.

#include "CatalogueHost.h"
#include "GameRun.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/InventoryItem.h"

#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/UI/UIManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Tolvane;

TEST(CatalogueMissingContent, BuildsAndWorksWithoutFontAndSparkle)
{
    GameRun::Options options;
    options.draw = false;
    GameRun run(options);
    run.player().money = 30;
    CatalogueHost* host = run.push(new CatalogueHost(StoreWindow::STORE_TOYS, ""));
    run.frame();

    // A scene manager over a title folder holding only the store sheet and the toys'
    // icons: no "anim2d".
    const std::string title = run.playerData().root() + "/title/";
    std::filesystem::create_directories(title + "metadata");
    std::filesystem::create_directories(title + "images");
    // Copies each sheet's description and its image into the new title folder.
    for (const char* scene : {"store_menu", "store_icons_toys"}) {
        std::filesystem::copy_file(System::getPath() + "metadata/" + scene + ".tex",
                                   title + "metadata/" + scene + ".tex");
        std::filesystem::copy_file(System::getPath() + "images/" + scene + "_sheet.png",
                                   title + "images/" + scene + "_sheet.png");
    }
    SceneManager scene(title);
    // The font path is static, so it is saved and restored before any assertion can stop the test
    // and leave later tests without their font.
    const std::string savedFont = StoreWindow::fontFile;
    StoreWindow::fontFile = "fonts/no_such_font.ttf";
    // Swallows whatever the window prints about the missing font.
    testing::internal::CaptureStdout();
    StoreWindowPtr window(new StoreWindow(&scene, host->audioPlayer, StoreWindow::STORE_TOYS, &host->uiManager));
    window->addItemsFromJSON("data/toys.json");
    testing::internal::GetCapturedStdout();
    StoreWindow::fontFile = savedFont;
    window->updateVisibleButtons();
    host->uiManager.setActiveUIScene(window, true);

    // Without the font there is no coin text, and without anim2d there is no sparkle, yet the
    // piggy bank button is still built.
    EXPECT_FALSE(window->moneyText);
    EXPECT_FALSE(window->sparkle);
    ASSERT_TRUE(window->piggyBankButton);
    // The nine toys in toys.json; tile 2 is the rope.
    ASSERT_EQ(window->numItems, 9);
    InventoryItem* rope = typeCast<InventoryItem>(window->itemContainer->items[2].get());
    // The price circle is a sprite and survives; only the price text needs the font.
    EXPECT_FALSE(rope->priceText);
    EXPECT_TRUE(rope->priceCircle);

    // Each of these calls touches the missing coin text or sparkle and must still run.
    window->sparkleBuyButton(true);
    window->refreshMoney();
    window->onPiggyBankPressed(UIEventArgs(1, 1, nullptr));
    rope->onRelease(1, 1);
    window->buyButton->onRelease(1, 1);
    window->buyDialog->yesButton->onRelease(1, 1);
    // 30 coins less the rope's price leave 12, so the purchase went through the dialog's yes
    // button.
    EXPECT_EQ(run.player().money, 12);
    EXPECT_TRUE(rope->owned);
    // A bought tile hides its price circle.
    EXPECT_FALSE(rope->priceCircle->cullMode != CullingMode::ALWAYS);
    window->onExitPressed(UIEventArgs(1, 1, nullptr));
}
