// The dressing room drawn headless and touched as the child would: the room with the
// puppy and OK, the hats window opened from the hat stand, the confirmed hat on the
// puppy, and the star panel.

#include "DressupKit.h"

#include "screen_colours.h"

#include <Tolvane/Scene/BoundingVolume.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Ray.h>

#include <cstdlib>

namespace {

using namespace DressupKit;

bool near(const std::array<int, 4>& p, const ScreenColour& c, int tolerance)
{
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

class DressupShots : public StageFixture {
protected:
    // The rack, glasses stand and hat stand buttons, in the order the stage adds them.
    std::vector<Tolvane::Button*> stands()
    {
        std::vector<Tolvane::Button*> out;
        for (int i = 0; i < stage->sceneRoot->getQuantity(); ++i) {
            if (Tolvane::Button* b = Tolvane::typeCast<Tolvane::Button>(stage->sceneRoot->getChild(i).get())) {
                out.push_back(b);
            }
        }
        return out;
    }
    // The middle of the screen region whose rays meet the spatial's world bound.
    std::pair<int, int> centreOf(const Tolvane::Spatial& spatial)
    {
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < 240; y += 2) {
            for (int x = 0; x < 320; x += 2) {
                Tolvane::Ray<tFixed> ray;
                stage->camera->createRay(ray, x, y);
                if (spatial.worldBound && spatial.worldBound->isIntersecting(ray)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        return n == 0 ? std::make_pair(-1, -1) : std::make_pair(static_cast<int>(sx / n), static_cast<int>(sy / n));
    }
    void tap(int x, int y)
    {
        for (uint16_t state : {uint16_t(1), uint16_t(0)}) {
            Quendral::Kavo::tTouchData record{};
            record.touchState = state;
            record.x = static_cast<int16_t>(x);
            record.y = static_cast<int16_t>(y);
            stage->processTouchEvent(record);
        }
        frame();
    }
    int differing(int x0, int y0, int x1, int y1, const std::vector<uint8_t>& before)
    {
        const std::vector<uint8_t> after = run->frameRGBA();
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 320 + x) * 4;
                n += std::abs(after[i] - before[i]) + std::abs(after[i + 1] - before[i + 1]) > 40;
            }
        }
        return n;
    }
};

TEST_F(DressupShots, TheRoomTheHatsWindowTheHatAndTheStars)
{
    // Two items; the hats window lists cap and bow (see ConfirmingCancellingAndCountClips).
    start(0, true, "", {0, 5, 0, 0, 0, 7, 0});
    toDressing();
    frame();
    EXPECT_FALSE(run->screenshot("dressup_room.png").empty());
    EXPECT_TRUE(near(run->pixel(300, 20), DRESSUP_SCREEN, 60)) << "the dressing room's back wall";
    const auto ok = run->pixel(300, 232);
    EXPECT_GT(ok[1], ok[0] + 40) << "the green OK button at the lower right";
    const std::vector<uint8_t> bare = run->frameRGBA();

    const std::vector<Tolvane::Button*> buttons = stands();
    ASSERT_EQ(buttons.size(), 3u);
    for (Tolvane::Button* b : buttons) {
        const std::pair<int, int> at = centreOf(*b);
        EXPECT_GE(at.first, 0) << "every stand is on the screen";
    }
    const std::pair<int, int> hatStand = centreOf(*buttons[2]);
    tap(hatStand.first, hatStand.second);
    ASSERT_TRUE(shown(stage->hatsWindow)) << "the hat stand opens the hats window";
    EXPECT_FALSE(shown(stage->shirtsWindow));
    frame();
    EXPECT_FALSE(run->screenshot("dressup_hats_window.png").empty());

    const Tolvane::InventoryItem* cap = tile(*stage->hatsWindow, "cap");
    ASSERT_TRUE(cap);
    raise(stage->hatsWindow->itemSelectedEvent, cap);
    raise(stage->hatsWindow->itemBoughtEvent, cap);
    ASSERT_FALSE(shown(stage->hatsWindow));
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_FALSE(run->screenshot("dressup_hat_on.png").empty());
    EXPECT_EQ(puppyHat(), cap->worldModel);
    EXPECT_GT(differing(0, 0, 320, 200, bare), 50) << "the hat shows on the puppy";

    // OK at the lower right ends the dressing.
    tap(300, 232);
    EXPECT_TRUE(stage->okPressed);
    ASSERT_TRUE(frameUntil([&] { return stage->currentState == 2 && stage->subStep == 4; }));
    frame();
    EXPECT_FALSE(run->screenshot("dressup_stars.png").empty());
    EXPECT_TRUE(shown(stage->starPanel));
}

} // namespace
