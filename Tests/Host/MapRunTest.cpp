// The town map end to end: the host program on the generated sample title,
// headless on the virtual clock, along the game's road from the title menu.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class MapHostRun : public HostRunFixture {
protected:
    MapHostRun() : HostRunFixture("map") {}

    // A returning player: one named puppy, the house tutorial and both parts of
    // the map's tour done (a friend visit made).
    void returningPlayer(const std::string& extra = "") { makeSave(TOUR_DONE_SAVE + " " + extra); }

    int run(const std::string& script, const std::string& extra, std::string& output)
    {
        writeScript(script);
        return runHost("--headless --virtual-clock " + outOption() + " --player 0 " + scriptOption() + " " + extra,
                       output);
    }
};

// The arrows' yellow.
bool isArrow(const uint8_t* p)
{
    return p[0] > 220 && p[1] > 170 && p[1] < 225 && p[2] < 100;
}

bool isHouseWall(const uint8_t* p)
{
    return std::abs(p[0] - HOUSE_SCREEN.r) < 20 && std::abs(p[1] - HOUSE_SCREEN.g) < 20 &&
           std::abs(p[2] - HOUSE_SCREEN.b) < 20;
}

// A returning player (tour done) along the game's road: title, play, the house, its
// kitchen door out to the map (its ground colour and the arrows from the house); right glides to the
// clothing store, a touch at the screen centre enters it and back (0x100) returns to
// the map; left glides back to the house, whose spot enters the house.
TEST_F(MapHostRun, ReturningPlayerGoesOutToTheMapIntoTheStoreAndHome)
{
    returningPlayer();
    const std::string script = "13000 button 0x10\n"
                               "13050 button 0\n"
                               "16000 screenshot house.png\n"
                               "19000 touch down 60 100\n" // the kitchen door
                               "19050 touch up 60 100\n"
                               "22500 screenshot map.png\n"
                               "23000 button 0x4\n"
                               "23050 button 0\n"
                               "26000 screenshot store_view.png\n"
                               "26500 touch down 160 120\n"
                               "26550 touch up 160 120\n"
                               "28300 screenshot store_close.png\n"
                               "31000 button 0x100\n" // leaves the store
                               "31050 button 0\n"
                               "34000 screenshot map_again.png\n"
                               "34500 button 0x8\n"
                               "34550 button 0\n"
                               "37500 screenshot house_view.png\n"
                               "38000 touch down 160 120\n"
                               "38050 touch up 160 120\n"
                               "43000 screenshot house_again.png\n"
                               "43500 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, "", output)) << output;
    const std::vector<std::string> names = {"house.png",     "map.png",        "store_view.png", "store_close.png",
                                            "map_again.png", "house_view.png", "house_again.png"};
    keepScreenshots("map_", names);
    std::vector<uint8_t> house, map, storeView, storeClose, mapAgain, houseView, houseAgain;
    ASSERT_TRUE(load("house.png", house));
    ASSERT_TRUE(load("map.png", map));
    ASSERT_TRUE(load("store_view.png", storeView));
    ASSERT_TRUE(load("store_close.png", storeClose));
    ASSERT_TRUE(load("map_again.png", mapAgain));
    ASSERT_TRUE(load("house_view.png", houseView));
    ASSERT_TRUE(load("house_again.png", houseAgain));

    EXPECT_TRUE(isHouseWall(pixel(house, 10, 10))) << "the house first";
    EXPECT_GT(countPixels(map, isMapGround), 320 * 240 / 4) << "the map's ground";
    EXPECT_GT(countPixels(map, isArrow), 200) << "the arrows";
    EXPECT_GT(countPixels(storeView, isMapGround), 320 * 240 / 8) << "the map at the clothing store";
    EXPECT_LT(countPixels(storeClose, isArrow), 50) << "entering: the arrows hide, the camera glides in";
    EXPECT_LT(countPixels(storeClose, isMapGround), countPixels(storeView, isMapGround) / 2) << "the close-up";
    EXPECT_GT(countPixels(mapAgain, isMapGround), 320 * 240 / 8) << "back on the map after the store";
    EXPECT_GT(countPixels(mapAgain, isArrow), 200) << "the arrows again";
    EXPECT_TRUE(isHouseWall(pixel(houseAgain, 10, 10))) << "the house spot enters the house";
}

// The sparkle's white stars.
bool isSparkleWhite(const uint8_t* p)
{
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
}

// The dark gold edge of the sparkle's white star (170, 102, 0), which nothing else on
// the map shows.
bool isSparkleEdge(const uint8_t* p)
{
    return std::abs(p[0] - 170) < 12 && std::abs(p[1] - 102) < 12 && p[2] < 20;
}

// The meeting spots' red hydrant.
bool isHydrant(const uint8_t* p)
{
    return p[0] > 180 && p[1] < 70 && p[2] < 70;
}

// The dog park's green playground.
bool isPlayground(const uint8_t* p)
{
    return p[1] > 130 && p[0] < 130 && p[2] < 130;
}

// The box around the pixels that pass the test within columns x0-x1 and rows y0-y1
// (empty: right < left).
struct Box {
    int left = 320, right = -1, top = 240, bottom = -1;
    bool overlaps(const Box& o) const
    {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

Box boxOf(const std::vector<uint8_t>& rgba, bool (*test)(const uint8_t*), int x0 = 0, int x1 = 320, int y0 = 0,
          int y1 = 240)
{
    Box box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (test(pixel(rgba, x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// Meeting spot 8 in the middle of the screen: its sparkle stands on its hydrant.  The
// sample title's sparkle is a 48-pixel frame with its star in the middle: the frame
// around the stars overlaps the hydrant (the focused spot sits in the middle of the
// screen; other red props stand near its edges).
void expectSparkleOnTheHydrant(const std::vector<uint8_t>& shot)
{
    const Box hydrant = boxOf(shot, isHydrant, 80, 240, 60, 220);
    const Box stars = boxOf(shot, isSparkleEdge);
    ASSERT_GE(hydrant.right, hydrant.left) << "the hydrant";
    ASSERT_GE(stars.right, stars.left) << "the meeting spot's sparkle";
    Box frame;
    frame.left = (stars.left + stars.right) / 2 - 24;
    frame.right = frame.left + 48;
    frame.top = (stars.top + stars.bottom) / 2 - 24;
    frame.bottom = frame.top + 48;
    EXPECT_TRUE(frame.overlaps(hydrant)) << "sparkle frame x " << frame.left << "-" << frame.right << " y " << frame.top
                                         << "-" << frame.bottom << ", hydrant x " << hydrant.left << "-"
                                         << hydrant.right << " y " << hydrant.top << "-" << hydrant.bottom;
}

int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30 ? 1 : 0;
    }
    return n;
}

// A player who has adopted a puppy and been through the house goes out to the map for
// the first time: the tour's first part speaks over the overview, glides to meeting
// spot 8 and lights its sparkle; the pet shop is closed, the meeting spot's hydrant
// enters the friend visit; leaving the lesson, the tour's second part opens the whole
// map (flags 17, 18 and 19 saved).
TEST_F(MapHostRun, NewPlayersFirstMapVisitPlaysTheTourToAMeetingSpot)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    const std::string script = TITLE_TO_MAP +
                               "22000 screenshot tour_start.png\n"
                               "30000 screenshot tour_spot.png\n"
                               "30500 touch down 45 30\n" // the pet shop: closed during the tour
                               "30550 touch up 45 30\n"
                               "31500 screenshot tour_closed.png\n"
                               "32000 touch down 157 145\n" // meeting spot 8's hydrant
                               "32050 touch up 157 145\n"
                               "38000 screenshot tour_visit.png\n"
                               "38500 button 0x100\n" // leave the lesson
                               "38550 button 0\n"
                               "56000 screenshot tour_after.png\n"
                               "56500 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, "", output)) << output;
    const std::vector<std::string> names = {"tour_start.png", "tour_spot.png", "tour_closed.png", "tour_visit.png",
                                            "tour_after.png"};
    keepScreenshots("map_", names);
    std::vector<uint8_t> start, spot, closed, visit, after;
    ASSERT_TRUE(load("tour_start.png", start));
    ASSERT_TRUE(load("tour_spot.png", spot));
    ASSERT_TRUE(load("tour_closed.png", closed));
    ASSERT_TRUE(load("tour_visit.png", visit));
    ASSERT_TRUE(load("tour_after.png", after));

    EXPECT_GT(countPixels(start, isMapGround), 320 * 240 / 4) << "the map's overview";
    EXPECT_LT(countPixels(start, isArrow), 50) << "no arrows during the tour";
    EXPECT_GT(differingPixels(start, spot), 320 * 240 / 3) << "the camera glided to the meeting spot";
    expectSparkleOnTheHydrant(spot);
    EXPECT_LT(countPixels(spot, isArrow), 50) << "the arrows stay hidden";
    // Only the props and the sparkle move.
    EXPECT_LT(differingPixels(spot, closed), 320 * 240 / 12) << "touching the pet shop does nothing";
    EXPECT_LT(countPixels(visit, isMapGround), 320 * 240 / 50) << "the friend visit's lesson";
    // Back on the map after the visit the tour's second part opens the whole map.
    EXPECT_GT(countPixels(after, isMapGround), 320 * 240 / 4) << "back on the map after the friend visit";
    EXPECT_GT(countPixels(after, isArrow), 200) << "the second part ends showing the arrows";

    const std::vector<uint8_t> saved = readFile(dir + "/data/player0/data.bin");
    ASSERT_GT(saved.size(), 3781u);
    EXPECT_EQ(1, saved[3761 + 17]) << "a friend visited";
    EXPECT_EQ(1, saved[3761 + 18]) << "tour part one done";
    EXPECT_EQ(1, saved[3761 + 19]) << "tour part two done";
}

// Back from the first friend visit (flags 17 and 18 saved, 19 not): the map opens at
// meeting spot 8, the tour's second part speaks with the spot's sparkle and then shows
// the arrows; flag 19 is saved.
TEST_F(MapHostRun, AfterTheFirstFriendVisitTheTourOpensTheWholeMap)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1 --tutorial 17 --tutorial 18");
    const std::string script = TITLE_TO_MAP +
                               "25000 screenshot tour_two.png\n"
                               "31000 screenshot tour_two_done.png\n"
                               "31500 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, "", output)) << output;
    keepScreenshots("map_", {"tour_two.png", "tour_two_done.png"});
    std::vector<uint8_t> during, done;
    ASSERT_TRUE(load("tour_two.png", during));
    ASSERT_TRUE(load("tour_two_done.png", done));
    EXPECT_GT(countPixels(during, isMapGround), 320 * 240 / 4) << "the map at the meeting spot";
    EXPECT_LT(countPixels(during, isArrow), 50) << "no arrows while the tour speaks";
    expectSparkleOnTheHydrant(during);
    EXPECT_GT(countPixels(done, isArrow), 200) << "the arrows once the tour is done";
    const std::vector<uint8_t> saved = readFile(dir + "/data/player0/data.bin");
    ASSERT_GT(saved.size(), 3781u);
    EXPECT_EQ(1, saved[3761 + 19]) << "tour part two done";
}

// The spots in the order the walk below reaches them from the dog park, each with the
// direction button that leads there.
struct WalkStep {
    const char* button;
    const char* spot;
    bool building; // a building (or the dig's chest) under the view's centre
};
const WalkStep WALK[10] = {{"0x2", "training", true},  {"0x8", "meeting7", false}, {"0x8", "clothes", true},
                           {"0x8", "house", true},     {"0x8", "meeting8", false}, {"0x1", "pet_shop", true},
                           {"0x1", "meeting9", false}, {"0x1", "dog_show", true},  {"0x4", "adoption", true},
                           {"0x2", "dig", true}};

// A returning player left alone on the map: after ten quiet seconds the map suggests a
// place (the dog park, on this run), glides there and lights its sparkles over it.
// Then the player walks the whole map with the direction buttons, one spot after the
// other, and each spot's view shows the map with the spot in its middle.
TEST_F(MapHostRun, AnIdleReturningPlayerHearsASuggestionThenWalksTheMap)
{
    returningPlayer();
    std::string script = TITLE_TO_MAP + "23000 screenshot idle_start.png\n"
                                        "30000 screenshot idle_still.png\n"
                                        "35000 screenshot idle_suggestion.png\n";
    std::vector<std::string> walked;
    for (int k = 0; k < 10; ++k) {
        const int at = 42000 + 2600 * k;
        walked.push_back(std::string("walk_") + WALK[k].spot + ".png");
        script += std::to_string(at) + " button " + WALK[k].button + "\n" + std::to_string(at + 50) + " button 0\n" +
                  std::to_string(at + 2400) + " screenshot " + walked.back() + "\n";
    }
    script += "69000 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, "", output)) << output;
    std::vector<std::string> names = {"idle_start.png", "idle_still.png", "idle_suggestion.png"};
    names.insert(names.end(), walked.begin(), walked.end());
    keepScreenshots("map_", names);
    for (int k = 0; k < 10; ++k) {
        std::vector<uint8_t> view;
        ASSERT_TRUE(load(walked[size_t(k)], view));
        EXPECT_GT(countPixels(view, isMapGround), 320 * 240 / 20) << "the map at " << WALK[k].spot;
        EXPECT_GT(countPixels(view, isArrow), 200) << "the arrows at " << WALK[k].spot;
        if (WALK[k].building) {
            EXPECT_FALSE(isMapGround(pixel(view, 160, 120))) << WALK[k].spot << " in the middle";
        } else {
            EXPECT_GT(countPixels(view, isHydrant), 300) << "the hydrant at " << WALK[k].spot;
        }
    }
    std::vector<uint8_t> start, still, suggestion;
    ASSERT_TRUE(load("idle_start.png", start));
    ASSERT_TRUE(load("idle_still.png", still));
    ASSERT_TRUE(load("idle_suggestion.png", suggestion));
    EXPECT_LT(differingPixels(start, still), 320 * 240 / 6) << "only the props move before ten seconds";
    EXPECT_GT(differingPixels(start, suggestion), 320 * 240 / 3) << "the suggestion's glide";
    EXPECT_GT(countPixels(suggestion, isMapGround), 320 * 240 / 8) << "still the map";
    EXPECT_GT(countPixels(suggestion, isSparkleWhite), countPixels(still, isSparkleWhite) + 20)
        << "the suggested place sparkles";
    // Most of the four sparkles' stars lie over the park's playground.
    const Box park = boxOf(suggestion, isPlayground);
    ASSERT_GT(countPixels(suggestion, isPlayground), 2000) << "the dog park in the middle";
    int over = 0;
    int glow = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (isSparkleEdge(pixel(suggestion, x, y))) {
                ++glow;
                over += x >= park.left && x <= park.right && y >= park.top && y <= park.bottom ? 1 : 0;
            }
        }
    }
    EXPECT_GT(glow, 200) << "four sparkles";
    EXPECT_GT(over * 2, glow) << "over the park";
}

bool isMound(const uint8_t* p)
{
    return p[0] > 120 && p[0] < 200 && p[1] > 70 && p[1] < 130 && p[2] > 20 && p[2] < 80;
}

bool isCoinPicture(const uint8_t* p)
{
    return p[0] > 220 && p[1] > 180 && p[2] < 90;
}

bool isPopUp(const uint8_t* p)
{
    return p[0] > 240 && p[1] > 235 && p[2] > 180 && p[2] < 235;
}

// The treasure dig along the game's road: title, play, the house's kitchen door, the
// map; right to the clothing store, up to the digging spot, a touch at the screen
// centre enters the dig.  Taps every 100 ms over a grid covering the mound field
// until the dig ends (a tap outside the player's pick or off a mound does nothing);
// the dig pops back to the map.  The run is deterministic on the virtual clock: the
// taps stop right after the dig's end (111 s on this sample title), before the
// map takes touches again.
TEST_F(MapHostRun, TheRoadToTheDiggingSpotAndAWholeDig)
{
    returningPlayer();
    std::string script = TITLE_TO_MAP +
                         "22500 screenshot map.png\n"
                         "23000 button 0x4\n"
                         "23050 button 0\n"
                         "26000 button 0x1\n"
                         "26050 button 0\n"
                         "28800 screenshot dig_spot.png\n"
                         "29000 touch down 160 120\n"
                         "29050 touch up 160 120\n";
    const int shots[3] = {39000, 80000, 109000};
    const char* const names[3] = {"dig_field.png", "dig_find.png", "dig_end.png"};
    int tap = 0;
    int shot = 0;
    for (int t = 33000; t <= 111000; t += 100, ++tap) {
        const int x = 10 + (tap % 16) * 20;
        const int y = 70 + ((tap / 16) % 10) * 16;
        if (shot < 3 && shots[shot] <= t) {
            script += std::to_string(shots[shot]) + " screenshot " + names[shot] + "\n";
            ++shot;
        }
        script += std::to_string(t) + " touch down " + std::to_string(x) + " " + std::to_string(y) + "\n";
        script += std::to_string(t + 32) + " touch up " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    script += "115000 screenshot map_after.png\n"
              "115500 quit\n";
    const std::string dataFile = dir + "/data/player0/data.bin";
    std::vector<uint8_t> before = readFile(dataFile);
    ASSERT_GT(before.size(), 4048u) << dataFile;

    std::string output;
    ASSERT_EQ(0, run(script, "", output)) << output;
    
    const std::vector<std::string> kept = {"map.png",      "dig_spot.png", "dig_field.png",
                                           "dig_find.png", "dig_end.png",  "map_after.png"};
    keepScreenshots("dig_road_", kept);
    std::vector<uint8_t> map, spot, field, find, end, after;
    ASSERT_TRUE(load("map.png", map));
    ASSERT_TRUE(load("dig_spot.png", spot));
    ASSERT_TRUE(load("dig_field.png", field));
    ASSERT_TRUE(load("dig_find.png", find));
    ASSERT_TRUE(load("dig_end.png", end));
    ASSERT_TRUE(load("map_after.png", after));

    EXPECT_GT(countPixels(map, isMapGround), 320 * 240 / 4) << "the map";
    EXPECT_GT(countPixels(spot, isMapGround), 320 * 240 / 4) << "the map at the digging spot";
    EXPECT_LT(countPixels(field, isMapGround), 320 * 240 / 50) << "the dig's field";
    EXPECT_GT(countPixels(field, isMound), 2000) << "the mounds";
    EXPECT_GT(countPixels(find, isCoinPicture), 500) << "a find above its hole";
    EXPECT_GT(countPixels(end, isPopUp), 10000) << "the end pop-up";
    EXPECT_GT(countPixels(after, isMapGround), 320 * 240 / 4) << "back on the map";

    std::vector<uint8_t> saved = readFile(dataFile);
    ASSERT_EQ(before.size(), saved.size());
    EXPECT_EQ(int32At(before, 3680) + 1, int32At(saved, 3680)) << "dig count";
    const int32_t earned = int32At(saved, 3676) - int32At(before, 3676);
    EXPECT_GT(earned, 0) << "coins earned";
    EXPECT_EQ(earned, int32At(saved, 4044) - int32At(before, 4044)) << "money grew by the coins found";
}

} // namespace
