// The pet shop and the clothing store end to end: the host program on the generated
// sample title, headless on the virtual clock, along the game's road from the title
// menu through the house and the town map.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ShopsHostRun : public HostRunFixture {
protected:
    ShopsHostRun() : HostRunFixture("shops") {}

    int run(const std::string& script, std::string& output)
    {
        writeScript(script);
        return runHost("--headless --virtual-clock " + outOption() + " --player 0 " + scriptOption(), output);
    }

    void keepScreenshots(const std::vector<std::string>& names) { HostRunFixture::keepScreenshots("shops_", names); }
};

bool near(const uint8_t* p, const ScreenColour& c, int by)
{
    return std::abs(p[0] - c.r) < by && std::abs(p[1] - c.g) < by && std::abs(p[2] - c.b) < by;
}

// The back walls, drawn lit.
bool isShopWall(const uint8_t* p)
{
    return near(p, PETSHOP_SCREEN, 40) && p[1] > p[0] + 40;
}
bool isStoreWall(const uint8_t* p)
{
    return near(p, STORE_SCREEN, 40) && p[0] > p[1] + 40 && p[2] > p[1] + 40;
}
// The catalogue window's frame (a warm brown and cream).
bool isWindowFrame(const uint8_t* p)
{
    return p[0] > 150 && p[1] > 100 && p[2] < 120 && p[0] > p[2] + 60;
}
// Pixels of the columns x0 <= x < x1 that pass the test.
int countColumns(const std::vector<uint8_t>& rgba, int x0, int x1, bool (*test)(const uint8_t*))
{
    int n = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += test(pixel(rgba, x, y)) ? 1 : 0;
        }
    }
    return n;
}
// The yes button's green in the purchase dialog.
bool isYesGreen(const uint8_t* p)
{
    return p[1] > 140 && p[0] < 100 && p[2] < 120;
}

} // namespace

// A returning player with 200 coins: title, play, the house's kitchen door, the map;
// left and up to the pet shop, whose spot enters it; the first visit's tour plays,
// its sparkles on the food shelf, the toy table and the door; then a tap where the
// first food sparkle stood opens the food window, a bag of kibble (5 coins) is bought
// (yes in the dialog), 0x20 closes the window and a tap where the first door sparkle
// stood leads back to the map.  Right, right to the clothing store, whose tour plays
// (shirts, hats, glasses, door); its door leads back again.
TEST_F(ShopsHostRun, ReturningPlayerBuysFoodAndVisitsTheClothingStore)
{
    makeSave(TOUR_DONE_SAVE + " --money 200");
    const std::string dataFile = dir + "/data/player0/data.bin";
    const std::vector<uint8_t> before = readFile(dataFile);
    ASSERT_GT(before.size(), 4048u);

    const std::string script = TITLE_TO_MAP +
                               "22500 screenshot map.png\n"
                               "23000 button 0x8\n"
                               "23050 button 0\n"
                               "26000 button 0x1\n"
                               "26050 button 0\n"
                               "29000 screenshot shop_spot.png\n"
                               "29500 touch down 160 120\n"
                               "29550 touch up 160 120\n"
                               "35000 screenshot shop_tour_food.png\n"
                               "37500 screenshot shop_tour_toys.png\n"
                               "40500 screenshot shop_tour_door.png\n"
                               "44000 screenshot shop.png\n"
                               "48500 touch down 239 123\n" // the food shelf's first sparkle
                               "48550 touch up 239 123\n"
                               "52000 screenshot food.png\n"
                               "56000 touch down 175 62\n" // kibble
                               "56050 touch up 175 62\n"
                               "58000 touch down 296 217\n" // buy
                               "58050 touch up 296 217\n"
                               "59000 screenshot dialog.png\n"
                               "59500 touch down 107 144\n" // yes
                               "59550 touch up 107 144\n"
                               "62000 screenshot bought.png\n"
                               "62500 button 0x20\n"
                               "62550 button 0\n"
                               "63000 screenshot closed.png\n"
                               "63500 touch down 109 98\n" // the door's first sparkle
                               "63550 touch up 109 98\n"
                               "67000 screenshot map_shop.png\n"
                               "67500 button 0x4\n"
                               "67550 button 0\n"
                               "70500 button 0x4\n"
                               "70550 button 0\n"
                               "73500 screenshot store_spot.png\n"
                               "74000 touch down 160 120\n"
                               "74050 touch up 160 120\n"
                               "79500 screenshot store_tour_shirts.png\n"
                               "81000 screenshot store_tour_hats.png\n"
                               "83000 screenshot store_tour_glasses.png\n"
                               "85000 screenshot store_tour_door.png\n"
                               "90000 screenshot store.png\n"
                               "90500 touch down 50 30\n" // the door
                               "90550 touch up 50 30\n"
                               "94000 screenshot map_store.png\n"
                               "94500 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, output)) << output;
    const std::vector<std::string> names = {"map.png",
                                            "shop_spot.png",
                                            "shop_tour_food.png",
                                            "shop_tour_toys.png",
                                            "shop_tour_door.png",
                                            "shop.png",
                                            "food.png",
                                            "dialog.png",
                                            "bought.png",
                                            "closed.png",
                                            "map_shop.png",
                                            "store_spot.png",
                                            "store_tour_shirts.png",
                                            "store_tour_hats.png",
                                            "store_tour_glasses.png",
                                            "store_tour_door.png",
                                            "store.png",
                                            "map_store.png"};
    keepScreenshots(names);
    std::vector<uint8_t> map, shop, food, dialog, bought, closed, mapShop, store, mapStore;
    ASSERT_TRUE(load("map.png", map));
    ASSERT_TRUE(load("shop.png", shop));
    ASSERT_TRUE(load("food.png", food));
    ASSERT_TRUE(load("dialog.png", dialog));
    ASSERT_TRUE(load("bought.png", bought));
    ASSERT_TRUE(load("closed.png", closed));
    ASSERT_TRUE(load("map_shop.png", mapShop));
    ASSERT_TRUE(load("store.png", store));
    ASSERT_TRUE(load("map_store.png", mapStore));

    EXPECT_GT(countPixels(map, isMapGround), 320 * 240 / 4) << "the map";
    EXPECT_GT(countPixels(shop, isShopWall), 320 * 240 / 5) << "the pet shop's wall";
    EXPECT_TRUE(isShopWall(pixel(shop, 200, 20)));
    EXPECT_LT(countColumns(food, 112, 320, isShopWall), 208 * 240 / 50) << "the food window covers the right";
    EXPECT_GT(countColumns(food, 0, 108, isShopWall), 1000) << "and leaves the room in view on the left";
    EXPECT_GT(countPixels(food, isWindowFrame), 320 * 240 / 10) << "the food window";
    EXPECT_GT(countPixels(dialog, isYesGreen), 500) << "the purchase dialog";
    EXPECT_LT(countPixels(bought, isYesGreen), countPixels(dialog, isYesGreen)) << "the dialog answered";
    EXPECT_GT(countPixels(closed, isShopWall), 320 * 240 / 5) << "the window closed";
    EXPECT_GT(countPixels(mapShop, isMapGround), 320 * 240 / 4) << "the door leads back to the map";
    EXPECT_GT(countPixels(store, isStoreWall), 320 * 240 / 5) << "the clothing store's wall";
    EXPECT_GT(countPixels(mapStore, isMapGround), 320 * 240 / 4) << "back on the map";

    // Each tour step shows its sparkles, where the counter or the door stands: the
    // halo's orange in a box around each sparkle's middle.
    const struct {
        const char* shot;
        std::vector<std::pair<int, int>> middles;
    } tours[] = {{"shop_tour_food.png", {{239, 123}, {294, 118}, {244, 53}, {289, 48}}},
                 {"shop_tour_toys.png", {{174, 168}, {224, 173}, {274, 178}}},
                 {"shop_tour_door.png", {{109, 98}, {139, 98}}},
                 {"store_tour_shirts.png", {{259, 133}}},
                 {"store_tour_hats.png", {{254, 66}}},
                 {"store_tour_glasses.png", {{254, 195}}},
                 {"store_tour_door.png", {{119, 100}}}};
    for (const auto& tour : tours) {
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(load(tour.shot, rgba)) << tour.shot;
        for (const auto& m : tour.middles) {
            int halo = 0;
            for (int y = m.second - 14; y <= m.second + 14; ++y) {
                for (int x = m.first - 14; x <= m.first + 14; ++x) {
                    const uint8_t* p = pixel(rgba, x, y);
                    halo += p[0] > 150 && p[0] < 215 && p[1] > 60 && p[1] < 115 && p[2] < 60 ? 1 : 0;
                }
            }
            EXPECT_GT(halo, 10) << tour.shot << ": a sparkle at (" << m.first << ", " << m.second << ")";
        }
    }

    const std::vector<uint8_t> saved = readFile(dataFile);
    ASSERT_GT(saved.size(), 4048u);
    EXPECT_EQ(int32At(saved, 4044), int32At(before, 4044) - 5) << "one bag of kibble bought";
}
