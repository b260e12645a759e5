// A traced line's dots drawn in the interface pass of the real OpenGL ES back end
// (headless) and read back: traced points show black, the end guide dot red.

#include "UIRendererFixture.h"
#include "TaskTestKit.h"

#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

using namespace RenderTest;
using namespace TaskTest;

namespace {

class TaskDotPixels : public RenderTest::UIRendererFixture {};

} // namespace

TEST_F(TaskDotPixels, TracedPointsShowBlackAndTheEndDotRed)
{
    TempFolder folder;
    Task t(folder.write("line.task", task({line({segment(40, 120, 240, 120, "[140]", "[120]")}, "\"radii\": 26")})));
    ASSERT_TRUE(t.isTraceable(0));
    TaskLine& l = t._lines[0];
    Tolvane::SceneManager scene(sampleTitle());
    l.addBlackDots(scene, ui, 240);
    l.initGuideDots(scene);
    for (const auto& dot : l._guideDots) {
        ui->addChild(dot);
    }
    testing::internal::CaptureStdout();
    t.newAnswer();
    Stroke s = trace(t, {{40, 120}, {140, 120}}); // lifted halfway
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(s.result, Tolvane::RESULT_RELEASED_SHORT);
    l.setGuideDotCullingMode(1, Tolvane::CullingMode::NEVER);
    draw();

    const RGBA black{17, 17, 17, 255}, red{221, 34, 34, 255}, background{0, 0, 255, 255};
    const int last = static_cast<int>(l._points.size()) - 1;
    int traced = 0;
    for (int i = 0; i <= last; ++i) {
        SCOPED_TRACE(i);
        int x = l._points[i].x.raw() >> 16;
        int y = 240 - (l._points[i].y.raw() >> 16);
        RGBA expected = i == last ? red : l._traced[i] ? black : background;
        traced += l._traced[i] ? 1 : 0;
        EXPECT_TRUE(near(pixel(x, y), expected, 20)) << str(pixel(x, y)) << " for " << str(expected);
    }
    EXPECT_GT(traced, 3);
    EXPECT_LT(traced, last);
    // Between the dots: background.
    EXPECT_TRUE(near(pixel(40, 150), background, 20));
}
