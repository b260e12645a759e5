// Number clips, the progress bar's segments, the camera glide and the title box's
// slide controller, each against its table.

#include "Behaviour/PuppyPointsPopUpController.h"
#include "Shell/ProgressBar.h"
#include "Shell/SnorvelCamera.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

typedef Vector3<tFixed> V;

// Converts each double coordinate to tFixed, so the expected positions below compare with the
// fixed-point values the camera and slide controller hold.
V at(double x, double y, double z)
{
    return V(tFixed(x), tFixed(y), tFixed(z));
}

// Joins with single spaces and no leading or trailing space: {"a", "b"} gives "a b", and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& list)
{
    std::string out;
    for (const std::string& s : list) {
        out += (out.empty() ? "" : " ") + s;
    }
    return out;
}

// Only the part above the thousands is spoken after one thousand clip, and the thousands digit is
// not said: 2024 gives the thousand clip, then 20, then 04, and 7011 gives the thousand clip, then
// 11. Below 1000, hundreds, tens and units each take a clip, but 1 to 19 take one clip, so 42 is
// 40 and 02. Zero and exact thousands have clips of their own, and a negative number adds nothing.
TEST(NumberClips, SayTheNumberWithOneThousandClip)
{
    const struct {
        int n;
        const char* clips;
    } cases[] = {
        {0, "WV2_BN0302.ogg"},
        {7, "Q7BN_OT_07_2.ogg"},
        {15, "Q7BN_OT_15_2.ogg"},
        {19, "Q7BN_OT_19_2.ogg"},
        {20, "Q7BN_OT_20_2.ogg"},
        {40, "Q7BN_OT_40_2.ogg"},
        {42, "Q7BN_OT_40_2.ogg Q7BN_OT_02_2.ogg"},
        {100, "Q7BN_OT_100_2.ogg"},
        {305, "Q7BN_OT_300_2.ogg Q7BN_OT_05_2.ogg"},
        {999, "Q7BN_OT_900_2.ogg Q7BN_OT_90_2.ogg Q7BN_OT_09_2.ogg"},
        {1000, "WV2_BN1538.ogg"},
        {2024, "WV2_BN1538.ogg Q7BN_OT_20_2.ogg Q7BN_OT_04_2.ogg"},
        {7011, "WV2_BN1538.ogg Q7BN_OT_11_2.ogg"},
        {-5, ""},
    };
    for (const auto& c : cases) {
        // The list starts with an entry, so the test can check that fillNumberAudioList appends to
        // the list and does not replace it.
        std::vector<std::string> list{"before"};
        SnorvelGameState::fillNumberAudioList(c.n, list);
        // The space goes in only when clips are expected, so the -5 case must leave exactly
        // "before".
        EXPECT_EQ(joined(list), std::string("before") + (*c.clips ? " " : "") + c.clips) << c.n;
    }
}

TEST(ProgressBar, SegmentKShowsWhileKMinusOneTimesCountIsBelowThePercent)
{
    SceneManager scene(TOLVANE_BUILD_DIR "/SampleTitle/");
    scene.addSceneInfo("housepopups");
    ProgressBarPtr bar = ProgressBar::create(scene, "housepopups/paw_meter.png", "housepopups/paw_meter_", ".png", 10);
    // Eleven children for a count of 10: child 0 is the background sprite and children 1 to 10 are
    // the segments.
    ASSERT_EQ(bar->getQuantity(), 11);
    EXPECT_TRUE(typeCast<Sprite>(bar->getChild(0).get()));
    EXPECT_TRUE(bar->getType().isDerived(UIBase::RuntimeType));
    EXPECT_STREQ(bar->getType().getName(), "Tolvane.ProgressBar");
    // Counts the segments that show (NEVER culled), checks that each segment is either NEVER or
    // ALWAYS culled, and checks that the shown ones are a run starting at child 1.
    auto shown = [&] {
        int n = 0;
        for (int k = 1; k <= 10; ++k) {
            bool on = bar->getChild(k)->cullMode == CullingMode::NEVER;
            EXPECT_TRUE(on || bar->getChild(k)->cullMode == CullingMode::ALWAYS);
            // Shown segments are the first ones.
            if (on) {
                EXPECT_EQ(n, k - 1);
                ++n;
            }
        }
        return n;
    };
    // With a count of 10, segment k shows while (k-1)*10 is below the percent. At 0.11 (11 %) the
    // thresholds 0 and 10 are below 11, so 2 segments show. At 0.1 only 0 is below 10, so 1 shows.
    // Under one percent nothing shows (0.005), and any fraction from 0.91 up is held to the 10
    // segments there are.
    const struct {
        float fraction;
        int segments;
    } cases[] = {{0.0f, 0},   {-0.5f, 0}, {0.005f, 0}, {0.01f, 1}, {0.1f, 1},  {0.11f, 2}, {0.5f, 5},
                 {0.501f, 5}, {0.51f, 6}, {0.91f, 10}, {1.0f, 10}, {3.0f, 10}, {0.2f, 2}};
    for (const auto& c : cases) {
        bar->SetPercentage(c.fraction);
        EXPECT_EQ(shown(), c.segments) << c.fraction;
    }
    // The press, release and rolloff calls must leave the segments from the last case (0.2, 2
    // segments) and the background's cull mode as they were.
    const CullingMode::Type background = bar->getChild(0)->cullMode;
    bar->onPress(10, 10);
    bar->onRelease(10, 10);
    bar->onRolloff(10, 10);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(bar->getChild(0)->cullMode, background);
}

TEST(ProgressBar, NeverAddressesASegmentBeyondItsCount)
{
    std::vector<SpritePtr> none;
    for (int count : {-3, 0, 3, 25}) {
        std::vector<boost::shared_ptr<Sprite>> segments;
        for (int i = 0; i < count; ++i) {
            segments.push_back(SpritePtr());
        }
        // Null sprites and negative counts are allowed here. The test only checks that
        // SetPercentage touches no child past the count.
        ProgressBar bar(segments, SpatialPtr(new Node()), count);
        // A stranger beyond the segments stays as it is.
        NodePtr stranger(new Node());
        stranger->cullMode = CullingMode::DYNAMIC;
        // Segments sit at indices 1 to count, so index count+1 is the first one past them. A
        // negative count is clamped to 0 here, which puts the stranger at 1.
        bar.setChild(stranger, std::max(count, 0) + 1);
        bar.SetPercentage(1.0f);
        EXPECT_EQ(stranger->cullMode, CullingMode::DYNAMIC) << count;
    }
    // Three segments of 3 % each: at 100 % all three show.
    std::vector<boost::shared_ptr<Sprite>> three;
    std::vector<NodePtr> nodes;
    // The bar is built with no sprites and no background. Its segments come only from the setChild
    // calls below.
    ProgressBar bar(three, SpatialPtr(), 3);
    for (int k = 1; k <= 3; ++k) {
        nodes.push_back(NodePtr(new Node()));
        bar.setChild(nodes.back(), k);
    }
    // 5 % with 3 % segments: the thresholds are 0, 3 and 6, so segments 1 and 2 show and segment 3
    // stays hidden.
    bar.SetPercentage(0.05f);
    EXPECT_EQ(nodes[0]->cullMode, CullingMode::NEVER);
    EXPECT_EQ(nodes[1]->cullMode, CullingMode::NEVER);
    EXPECT_EQ(nodes[2]->cullMode, CullingMode::ALWAYS);
}

class Glide : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera.reset(new Camera());
        // The eye starts at the origin, the look-at point at (0, 50, 0), and up is +z. The later
        // tests measure their moves from here.
        camera->setLookAt(at(0, 0, 0), at(0, 50, 0), at(0, 0, 1));
        // The glide holds a raw pointer. The fixture's shared_ptr keeps the camera alive for the
        // whole test.
        glide.setCamera(camera.get());
    }
    V eye() const
    {
        V e, l, u;
        camera->getLookAt(e, l, u);
        return e;
    }
    V lookAt() const
    {
        V e, l, u;
        camera->getLookAt(e, l, u);
        return l;
    }
    boost::shared_ptr<Camera> camera;
    SnorvelCamera glide;
};

TEST_F(Glide, HundredUnitsAtSpeed160In125MsStepsLandOnTheFifth)
{
    glide.update(1000);
    // At 160 units per second, a 125 ms step moves 20 units, so the 100-unit move lands on the
    // fifth step. The look-at target is already the current look-at point.
    glide.moveCamera(at(100, 0, 0), at(0, 50, 0), tFixed(160));
    const double expected[] = {20, 40, 60, 80, 100};
    uint32_t now = 1000;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(glide.movingEye) << i;
        glide.update(now += 125);
        EXPECT_EQ(eye(), at(expected[i], 0, 0)) << i;
        // The look-at point stood on its target: that glide ended at the first step.
        EXPECT_FALSE(glide.movingLookAt);
        EXPECT_EQ(lookAt(), at(0, 50, 0));
    }
    EXPECT_FALSE(glide.movingEye);
    V e, l, up;
    camera->getLookAt(e, l, up);
    EXPECT_EQ(up, at(0, 0, 1));
    // No glide: only the time is kept.
    glide.update(now += 125);
    EXPECT_EQ(glide.lastTime, now);
    EXPECT_EQ(eye(), at(100, 0, 0));
}

TEST_F(Glide, FirstUpdateOnlyRecordsAndAMoveBetweenUpdatesCoversTheWholeGap)
{
    // The move is set before any update. Eye and look-at each travel 100 along z at 200 units per
    // second, which is 25 units per 125 ms.
    glide.moveCamera(at(0, 0, 100), at(0, 50, 100), tFixed(200));
    glide.update(5000); // first update: no step
    EXPECT_EQ(eye(), at(0, 0, 0));
    glide.update(5125);
    EXPECT_EQ(eye(), at(0, 0, 25));
    EXPECT_EQ(lookAt(), at(0, 50, 25));
    glide.update(5250);
    // The new eye move starts from where the eye stands, (0, 0, 50). The 250 ms gap at 200 units
    // per second covers 50 of its 100 units. The look-at point is exactly 50 from its target, so
    // it arrives and stops.
    glide.moveCamera(at(100, 0, 50), at(0, 50, 100), tFixed(200)); // from (0, 0, 50)
    glide.update(5500);
    EXPECT_EQ(eye(), at(50, 0, 50));
    EXPECT_EQ(lookAt(), at(0, 50, 100));
    EXPECT_TRUE(glide.movingEye);
    EXPECT_FALSE(glide.movingLookAt);
}

TEST_F(Glide, ElapsedTimeIsExactAcrossTheClockWrapAndAfterHours)
{
    glide.update(0xFFFFFFF0u);
    glide.moveCamera(at(1000, 0, 0), at(0, 50, 0), tFixed(200));
    // The unsigned difference from 0xFFFFFFF0 across the wrap is still 125 ms, which gives 25
    // units.
    glide.update(0xFFFFFFF0u + 125u); // wraps past 0
    EXPECT_EQ(eye(), at(25, 0, 0));
    // Ten hours in: 125 ms still make exactly 25 units.
    glide.update(36000000u);
    // The camera is put back at the origin so the second move again starts 1000 units from its
    // target.
    camera->setLookAt(at(0, 0, 0), at(0, 50, 0), at(0, 0, 1));
    glide.moveCamera(at(1000, 0, 0), at(0, 50, 0), tFixed(200));
    glide.update(36000125u);
    EXPECT_EQ(eye(), at(25, 0, 0));
}

TEST_F(Glide, ArrivalIsWithinTheToleranceInclusive)
{
    // The distance to (3, 4, 0) is exactly 5, which counts as arrived. (3, 4.1, 0) is about 5.08,
    // which does not.
    EXPECT_TRUE(glide.testArrival(at(0, 0, 0), at(3, 4, 0), tFixed(5)));
    EXPECT_FALSE(glide.testArrival(at(0, 0, 0), at(3, 4.1, 0), tFixed(5)));
    SnorvelCamera none;
    // With no camera set, neither moveCamera nor update starts a glide.
    none.moveCamera(at(1, 1, 1), at(2, 2, 2), tFixed(10)); // no camera yet: nothing happens
    none.update(10);
    none.update(20);
    EXPECT_FALSE(none.movingEye);
}

TEST(TitleSlide, SlidesIn500MsRaisesAt2000ThenStopsItself)
{
    NodePtr box(new Node());
    boost::shared_ptr<PuppyPointsPopUpController> slide(new PuppyPointsPopUpController());
    EXPECT_EQ(slide->maxTime, 2000u);
    EXPECT_STREQ(slide->getType().getName(), "Tolvane.PuppyPointsPopUpController");
    slide->startPosition = at(0, 80, 2);
    slide->endPosition = at(0, 0, 2);
    box->addController(slide);
    std::vector<uint32_t> raised;
    struct Handler {
        std::vector<uint32_t>* raised;
        uint32_t* now;
        boost::shared_ptr<PuppyPointsPopUpController> slide;
        void onPopUp(const PuppyPointsPopUpController::PuppyPointsPopUpEventArgs& args)
        {
            EXPECT_EQ(args.type, 0);
            raised->push_back(*now);
            // The restart inside the handler is overridden, because the controller stops itself
            // right after it raises the event.
            slide->restart(); // undone by the stop that follows the event
        }
    };
    uint32_t now = 100;
    Handler handler{&raised, &now, slide};
    slide->popUpEvent.add(&handler, &Handler::onPopUp);

    EXPECT_FALSE(slide->update(now)); // not playing
    now += 10;
    slide->stop(); // armed as the shell arms it
    slide->play();
    // Played at 110, so this first update is at slide time 0 and places the box at the start.
    EXPECT_TRUE(slide->update(now));
    EXPECT_EQ(box->localTransform.translation, at(0, 80, 2));
    now += 250;
    // 250 of the 500 ms slide puts the box halfway from y 80 to y 0.
    EXPECT_TRUE(slide->update(now));
    EXPECT_EQ(box->localTransform.translation, at(0, 40, 2));
    EXPECT_FALSE(slide->update(now)); // same time: nothing
    now += 250;
    slide->update(now);
    EXPECT_EQ(box->localTransform.translation, at(0, 0, 2));
    // Time 2109 is slide time 1999, one short of maxTime, so no event is raised yet.
    now += 1499;
    slide->update(now);
    EXPECT_TRUE(raised.empty());
    now += 1;
    // Slide time 2000 reaches maxTime: the event fires with now at 2110, then the controller
    // stops, resets controlTime to 0 and leaves the box at the end position.
    EXPECT_TRUE(slide->update(now)); // 2000: event, stop, placed at the end
    EXPECT_EQ(raised, std::vector<uint32_t>{2110});
    EXPECT_FALSE(slide->active);
    EXPECT_EQ(slide->controlTime, 0u);
    EXPECT_EQ(box->localTransform.translation, at(0, 0, 2));
    now += 3000;
    EXPECT_FALSE(slide->update(now));
    EXPECT_EQ(raised.size(), 1u);
    // The handler lives on the stack, so it is removed before the test returns.
    slide->popUpEvent.clear();
}

} // namespace
