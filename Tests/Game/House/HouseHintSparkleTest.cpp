// The hint's sparkles in free play: at a view where a hint spot's sparkle shows, the
// prop under the sparkle's middle is the one its line talks about, and a tap there
// does what the line says.

#include "CareKit.h"
#include "SparkleTouch.h"

#include "Dig/CollectiblesCaseWindow.h"
#include "Progress/Tutorials.h"
#include "Windows/FriendsListWindow.h"
#include "Windows/StoreWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Scene/Billboard.h>

#include <KavoInputTypes.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Tolvane;
using CareTest::CareRun;

namespace {

// Props by their index in the house's spot table.
enum Prop {
    TOY_BOX = 0,
    PIGGY_BANK = 1,
    FOOD_BOWL = 2,
    WATER_BOWL = 3,
    BATHROOM = 5,
    CLOSET = 6,
    LIVING_ROOM = 8,
    TROPHY_CASE = 9,
    COLLECTIBLES_CASE = 10,
    FRAMES = 11,
    FRAMES2 = 12,
    FRIDGE = 13
};

bool friendsListOpen(const HouseMenu* h)
{
    return h->friendsListWindow->isVisible();
}

struct Case {
    int spot;
    float view; // the view centre's x
    int prompt; // the play loop's prompt that shows the sparkle there, or 0: the hint button
    int prop;   // what the spot's line talks about
    bool (*done)(const HouseMenu*);
};

// Each spot at the view centred on it (the pan stops at -400.7 and 510).  The hint
// never picks spot 0 (at the left end spot 1 is nearer): its sparkle shows with the
// left end's prompt.  The frames' sparkles also at the ends of the views where the
// hint picks them and where the house opens (x -300, the frames' prompt).
const Case CASES[] = {
    {0, -400.7f, Tutorials::LEFT_END_PROMPT, LIVING_ROOM, [](const HouseMenu* h) { return h->mode == 9; }},
    {1, -400.7f, 0, FRAMES, friendsListOpen},
    {1, -337.5f, 0, FRAMES, friendsListOpen},
    {2, -237.5f, 0, FRAMES2, friendsListOpen},
    {2, -180.0f, 0, FRAMES2, friendsListOpen},
    {2, -300.0f, Tutorials::PICTURE_PROMPT, FRAMES2, friendsListOpen},
    {3, -250.0f, 0, TOY_BOX, [](const HouseMenu* h) { return CareTest::shown(h->toyBoxWindow); }},
    {4, -135.0f, 0, BATHROOM, [](const HouseMenu* h) { return h->mode == 11; }},
    {5, -50.0f, 0, CLOSET, [](const HouseMenu* h) { return h->mode == 10; }},
    {6, 0.0f, 0, PIGGY_BANK, [](const HouseMenu* h) { return CareTest::shown(h->coinsWindow); }},
    {7, 85.0f, 0, COLLECTIBLES_CASE, [](const HouseMenu* h) { return h->collectiblesCaseWindow->isVisible(); }},
    {8, 200.0f, 0, TROPHY_CASE, [](const HouseMenu* h) { return h->trophyCaseWindow->isVisible(); }},
    {9, 350.0f, 0, WATER_BOWL, [](const HouseMenu* h) { return CareTest::shown(h->waterPour); }},
    {10, 400.0f, 0, FOOD_BOWL, [](const HouseMenu* h) { return CareTest::shown(h->foodPour); }},
    {11, 500.0f, 0, FRIDGE, [](const HouseMenu* h) { return CareTest::shown(h->pointsWindow); }},
};

void touch(HouseMenu* house, const SparkleTouch::Point& p, int state)
{
    Quendral::Kavo::tTouchData t{};
    t.x = static_cast<int16_t>(p.x);
    t.y = static_cast<int16_t>(p.y);
    t.touchState = static_cast<uint8_t>(state);
    house->processTouchEvent(t);
}

} // namespace

TEST(HouseHintSparkle, ATapAtEachSpotsSparkleDoesWhatItsLineTalksAbout)
{
    for (const Case& k : CASES) {
        char view[16];
        std::snprintf(view, sizeof(view), "%.1f", k.view);
        const std::string where = "spot " + std::to_string(k.spot) + " at x " + view;
        // The frames' sparkles are drawn, for a look.
        CareRun c(1, k.spot <= 2);
        for (int32_t f = Tutorials::LEFT_END_PROMPT; f <= Tutorials::NEW_FOOD_PROMPT; ++f) {
            c.run.player().tutorialsDone[f] = f == k.prompt ? 0 : 1;
        }
        c.run.player().friendship[2] = 40; // a portrait, which the frames' prompt waits for
        HouseMenu* house = c.play();
        c.contentPuppies();
        c.place(0, k.view < 0 ? 450 : -350); // out of the way
        house->audioPlayer->stopSpeech();
        house->viewCentre.x = tFixed(k.view);
        house->placeCamera();
        if (k.prompt == 0) {
            ASSERT_EQ(k.spot, HouseMenu::hintSpotFor(house->viewCentre.x)) << where;
            Quendral::Kavo::tButtonData2 hint{};
            hint.buttonState = 0x200;
            house->processButtonEvent(hint);
        }
        // The billboard turns to the camera over the first frames.
        for (int f = 0; f < 4; ++f) {
            c.run.frame();
        }
        ASSERT_TRUE(CareTest::shown(house->hintSparkle)) << where;
        ASSERT_EQ(HouseMenu::hint_sparkle_pos[k.spot], house->hintSparkle->localTransform.translation) << where;
        if (k.spot <= 2) {
            c.run.screenshot("hint_sparkle_" + std::to_string(k.spot) + "_" +
                             std::to_string(static_cast<int>(-k.view)) + ".png");
        }

        const SparkleTouch::Point p = SparkleTouch::centreIn3D(house->hintSparkle.get(), *house->camera);
        ASSERT_TRUE(p.found && p.x >= 0 && p.x < 320 && p.y >= 0 && p.y < 240) << where;
        touch(house, p, 1);
        const UIBasePtr pressed = house->uiManager.pressedWidget;
        EXPECT_TRUE(pressed && pressed == house->spotNodes[k.prop]->getChild(1))
            << where << ": the sparkle's middle (" << p.x << ", " << p.y << ") is not on prop " << k.prop;
        touch(house, p, 0);
        EXPECT_TRUE(k.done(house)) << where << ": a tap at (" << p.x << ", " << p.y << ")";
    }
}
