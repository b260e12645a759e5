// Shape files, curve sampling and dots of the trick tracing task.

#include "TaskTestKit.h"

#include "Windows/TaskLineSegment.h"

#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>

#include <gtest/gtest.h>

#include <set>

using namespace TaskTest;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Tolvane::TaskLineSegment;

namespace {

TaskLineSegment makeSegment(std::vector<Vector2<tFixed>> points)
{
    TaskLineSegment s;
    s._points = std::move(points);
    return s;
}

// Puts one segment in a new line and samples it. calcNumTestPoints must run before initAllPoints,
// because the sampling reads the segment's test point count. The radius is handed over both as the
// line's integer radius and as a 16.16 value.
TaskLine lineOf(const TaskLineSegment& s, int radius = 26)
{
    TaskLine l;
    l._radius = radius;
    l._segments.push_back(s);
    l._segments.back().calcNumTestPoints(tFixed(radius));
    l.initAllPoints();
    return l;
}

} // namespace

// Part of the sampling: length, test points, step and the point count.
TEST(TaskSampling, LengthsTestPointsAndPoints)
{
    // One sampling case. The segment holds exactly the given points, and `points` is always
    // `testPoints` plus one, since sampling runs from parameter 0 through `testPoints` steps.
    struct Case {
        const char* what;
        std::vector<Vector2<tFixed>> given;
        int radius;
        double length; // pixels, to 0.01
        int testPoints;
        int points;
    };
    // The expected counts agree with the floor of twice the length over the radius. For example, 2
    // × 99.97 / 26 = 7.69 gives 7, and at radius 10, 19.99 gives 19. With two or five given
    // points, 134.16 is the distance from (60, 120) to (0, 0).
    const std::vector<Case> cases = {
        {"quadratic along the top", {P(0, 0), P(100, 0), P(50, 0)}, 26, 99.97, 7, 8},
        {"same at radius 10", {P(0, 0), P(100, 0), P(50, 0)}, 10, 99.97, 19, 20},
        {"quadratic arch", {P(60, 200), P(260, 200), P(160, 40)}, 26, 266.54, 20, 21},
        {"cubic", {P(60, 120), P(260, 120), P(120, 20), P(200, 220)}, 26, 238.21, 18, 19},
        {"no control point", {P(60, 120), P(260, 120)}, 26, 134.16, 10, 11},
        {"three control points", {P(60, 120), P(260, 120), P(1, 1), P(2, 2), P(3, 3)}, 26, 134.16, 10, 11},
    };
    // Each case runs the whole path: it measures the raw segment, then samples it inside a line
    // and checks the counts, the cleared traced flags and both ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskLineSegment s = makeSegment(c.given);
        // measureLength returns 16.16 fixed point, so dividing by 65536 gives pixels.
        EXPECT_NEAR(s.measureLength() / 65536.0, c.length, 0.01);
        TaskLine l = lineOf(s, c.radius);
        EXPECT_EQ(l._segments[0]._numTestPoints, c.testPoints);
        ASSERT_EQ(static_cast<int>(l._points.size()), c.points);
        EXPECT_EQ(l._traced, std::vector<bool>(c.points, false));
        // The step is a whole number of raw units and is rounded down. With 7 test points, 65536 /
        // 7 = 9362, so the last sample sits at 7 × 9362 = 65534, just short of parameter 1.0
        // rather than on the end point.
        int step = 65536 / c.testPoints;
        EXPECT_EQ(l._points.back(), s.func(tFixed::fromRaw((c.points - 1) * step)));
        // Only segments with 3 or 4 points are sampled as curves. Any other count yields samples
        // at the origin, so even the first point is (0, 0) and not the given start.
        EXPECT_EQ(l._points.front(), c.given.size() == 3 || c.given.size() == 4 ? c.given[0] : P(0, 0));
        if (c.given.size() != 3 && c.given.size() != 4) {
            for (const Vector2<tFixed>& p : l._points) {
                EXPECT_EQ(p, P(0, 0));
            }
        }
    }
    // The step of the first case, spelled out.
    TaskLine l = lineOf(makeSegment({P(0, 0), P(100, 0), P(50, 0)}));
    EXPECT_EQ(l._points.back(), makeSegment({P(0, 0), P(100, 0), P(50, 0)}).func(tFixed::fromRaw(7 * 9362)));
}

// The segment is 5 pixels long, so 2 × 5 / 26 rounds down to 0. The reported count of 0 is raised
// to 1. One step of 65536 then lands the second sample exactly on the end point, (105, 100).
TEST(TaskSampling, ShortSegmentReportsAndTakesOneTestPoint)
{
    CaptureStdout();
    TaskLine l = lineOf(makeSegment({P(100, 100), P(105, 100), P(102, 100)}));
    EXPECT_EQ(GetCapturedStdout(), "NUM_TEST_POINTS: 0\n");
    EXPECT_EQ(l._segments[0]._numTestPoints, 1);
    ASSERT_EQ(l._points.size(), 2u);
    EXPECT_EQ(l._points[0], P(100, 100));
    EXPECT_EQ(l._points[1], P(105, 100));
}

// A chord from a far start point to (0, 0) no longer wraps its sum, and a radius
// that wraps as 16.16 cannot give a negative count: both sample a finite line.
TEST(TaskSampling, FarStartAndHugeRadiusGiveFiniteLines)
{
    // The chord from (300, 200) to the origin is 360.55 pixels. That gives 27 test points at
    // radius 26, and 28 samples.
    TaskLine far = lineOf(makeSegment({P(300, 200), P(0, 0)}));
    EXPECT_NEAR(far._segments[0].measureLength() / 65536.0, 360.55, 0.01);
    EXPECT_EQ(far._segments[0]._numTestPoints, 27);
    EXPECT_EQ(far._points.size(), 28u);

    CaptureStdout();
    // 40000 × 65536 does not fit in a 32-bit raw value. The test therefore checks only that the
    // report line begins with its prefix, not the printed number.
    TaskLine huge = lineOf(makeSegment({P(0, 0), P(100, 0), P(50, 0)}), 40000);
    EXPECT_EQ(GetCapturedStdout().rfind("NUM_TEST_POINTS: ", 0), 0u);
    EXPECT_EQ(huge._segments[0]._numTestPoints, 1);
    EXPECT_EQ(huge._points.size(), 2u);
}

// Builds a two-segment line by hand, bypassing the reader. It shows that initAllPoints
// concatenates per-segment samples and resets the attempt state.
TEST(TaskSampling, JointsListedTwiceAndSegmentRecords)
{
    TaskLine l;
    l._segments.push_back(makeSegment({P(0, 0), P(100, 0), P(50, 0)}));
    l._segments.push_back(makeSegment({P(100, 0), P(100, 100), P(100, 50)}));
    for (TaskLineSegment& s : l._segments) {
        s.calcNumTestPoints(tFixed(26));
    }
    // These are nonzero values, set so the test can see initAllPoints clear them.
    l._startIndex = 5;
    l._tracedCount = 3;
    l._direction = 1;
    l.initAllPoints();
    // Each segment has 7 test points and 8 samples, and they are appended without removing the
    // shared joint, giving 16.
    ASSERT_EQ(l._points.size(), 16u);
    EXPECT_EQ(l._points[8], P(100, 0)); // the second segment's start follows the first's last sample
    ASSERT_EQ(l._segmentInfo.size(), 2u);
    EXPECT_EQ(l._segmentInfo[0].firstIndex, 0);
    EXPECT_EQ(l._segmentInfo[0].lastIndex, 7);
    // middleIndex is first plus half the span, rounded down: 0 + 7 / 2 = 3, and for the second
    // segment 8 + 3 = 11.
    EXPECT_EQ(l._segmentInfo[0].middleIndex, 3);
    EXPECT_EQ(l._segmentInfo[1].firstIndex, 8);
    EXPECT_EQ(l._segmentInfo[1].lastIndex, 15);
    EXPECT_EQ(l._segmentInfo[1].middleIndex, 11);
    EXPECT_EQ(l._startIndex, 0);
    EXPECT_EQ(l._endIndex, 15);
    EXPECT_EQ(l._tracedCount, 0);
    EXPECT_EQ(l._direction, 0);
}

// The reader, one file per case.
TEST(TaskReader, FieldsFromTheFile)
{
    // Each case writes the same file name again and builds a fresh Task from it. This checks how
    // the radius and start rule are read.
    TempFolder folder;
    const std::string quad = segment(60, 200, 260, 200, "[160]", "[40]");
    struct Case {
        const char* what;
        std::string members; // of the line
        int radius;
        int startAt;
    };
    // A radius that is missing, not positive or not a number becomes 10. A start rule of 2 is
    // stored as 3, and any other integer is kept, even 7.
    const std::vector<Case> cases = {
        {"radii 0", "\"radii\": 0", 10, 0},
        {"radii -3", "\"radii\": -3", 10, 0},
        {"radii absent", "", 10, 0},
        {"radii 26", "\"radii\": 26", 26, 0},
        {"radii of another type", "\"radii\": \"big\"", 10, 0},
        {"start 2 kept as 3", "\"start_at_point\": 2", 10, 3},
        {"start 3", "\"start_at_point\": 3", 10, 3},
        {"start -1", "\"start_at_point\": -1", 10, -1},
        {"start 1", "\"start_at_point\": 1", 10, 1},
        {"start 7 kept", "\"start_at_point\": 7", 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task t(folder.write("case.task", task({line({quad}, c.members)})));
        ASSERT_EQ(t._lines.size(), 1u);
        EXPECT_EQ(t._lines[0]._radius, c.radius);
        EXPECT_EQ(t._lines[0]._startAt, c.startAt);
    }

    // Fills every line-level and task-level member in one file, to check that each lands in its
    // field.
    const std::string full = task({line({quad}, "\"question_ID\": 4, \"undo_stroke\": true, "
                                                "\"overlay\": {\"image\": \"../../etc/passwd\"}, \"overlay2\": \"o2\", "
                                                "\"dashed_overlay\": {\"image\": \"d.png\"}, \"fixed_overlay\": \"f\", "
                                                "\"use_thin_brush\": true, \"radii\": 26")},
                                  "\"question_ID\": 9, \"bg_music\": \"m.ogg\", \"background\": \"b\", "
                                  "\"canvas\": \"c\", \"metadata_id\": \"trick_x\", \"debug_draw\": 1");
    Task t(folder.write("full.task", full));
    EXPECT_EQ(t._questionId, 9);
    EXPECT_EQ(t._bgMusic, "m.ogg");
    EXPECT_EQ(t._background, "b");
    EXPECT_EQ(t._canvas, "c");
    EXPECT_EQ(t._metadataId, "trick_x");
    EXPECT_EQ(t._debugDraw, 1);
    EXPECT_EQ(t._result, 0);
    ASSERT_EQ(t._lines.size(), 1u);
    const TaskLine& l = t._lines[0];
    EXPECT_EQ(l._questionId, 4);
    EXPECT_TRUE(l._undoStroke);
    EXPECT_EQ(l._overlay, "../../etc/passwd"); // kept as text, never opened
    EXPECT_EQ(l._overlay2, "o2");
    EXPECT_EQ(l._dashedOverlay, "d.png");
    EXPECT_EQ(l._fixedOverlay, "f");
    EXPECT_TRUE(l._useThinBrush);
    // This is the same arch as the sampling table: 266.54 pixels at radius 26 gives 20 test
    // points, so 21 samples.
    EXPECT_EQ(l._points.size(), 21u);
}

TEST(TaskReader, ControlPoints)
{
    TempFolder folder;
    struct Case {
        const char* what;
        std::string xs, ys;
        std::vector<Vector2<tFixed>> points; // of the segment
    };
    // Control points follow the entries of `xs`. A y that is missing or null takes 120, the y both
    // ends share here, and surplus ys are dropped.
    const std::vector<Case> cases = {
        {"one", "[160]", "[40]", {P(60, 120), P(260, 120), P(160, 40)}},
        {"two", "[120, 200]", "[20, 220]", {P(60, 120), P(260, 120), P(120, 20), P(200, 220)}},
        {"none", "[]", "[]", {P(60, 120), P(260, 120)}},
        {"three", "[1, 2, 3]", "[4, 5, 6]", {P(60, 120), P(260, 120), P(1, 4), P(2, 5), P(3, 6)}},
        {"two x, one y", "[100, 200]", "[50]", {P(60, 120), P(260, 120), P(100, 50), P(200, 120)}},
        {"one x, three y", "[100]", "[50, 60, 70]", {P(60, 120), P(260, 120), P(100, 50)}},
        {"y absent", "[100]", "null", {P(60, 120), P(260, 120), P(100, 120)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task t(folder.write("c.task", task({line({segment(60, 120, 260, 120, c.xs, c.ys)}, "\"radii\": 26")})));
        ASSERT_EQ(t._lines.size(), 1u);
        ASSERT_EQ(t._lines[0]._segments.size(), 1u);
        EXPECT_EQ(t._lines[0]._segments[0]._points, c.points);
        // Only a 3- or 4-point segment gets curve samples, so any other count starts at the
        // origin.
        bool curve = c.points.size() == 3 || c.points.size() == 4;
        EXPECT_EQ(t._lines[0]._points.front(), curve ? P(60, 120) : P(0, 0));
    }
}

TEST(TaskReader, ZoomIsIgnoredAndReadsRepeat)
{
    TempFolder folder;
    const std::string quad = segment(60, 200, 260, 200, "[160]", "[40]");
    Task plain(folder.write("a.task", task({line({quad}, "\"radii\": 20")})));
    // A zoom of any JSON type leaves the samples exactly as they are without it. z.task is
    // rewritten on each pass.
    for (const char* zoom : {"2", "\"far\"", "[1, 2]", "{\"x\": 3}", "null"}) {
        SCOPED_TRACE(zoom);
        Task zoomed(folder.write("z.task", task({line({quad}, std::string("\"radii\": 20, \"zoom\": ") + zoom)})));
        ASSERT_EQ(zoomed._lines.size(), 1u);
        EXPECT_EQ(zoomed._lines[0]._points, plain._lines[0]._points);
    }
    // Reading the same file a second time must give the same segments and samples.
    Task again(folder.path() + "a.task");
    ASSERT_EQ(again._lines.size(), 1u);
    EXPECT_EQ(again._lines[0]._points, plain._lines[0]._points);
    EXPECT_EQ(again._lines[0]._segments[0]._points, plain._lines[0]._segments[0]._points);
}

TEST(TaskReader, ThreeLinesAllBuiltWithHiddenDots)
{
    TempFolder folder;
    Task t(folder.write(
        "three.task",
        task({line({segment(40, 120, 240, 120, "[140]", "[120]")}, "\"radii\": 26"),
              line({segment(60, 120, 260, 120, "[120, 200]", "[20, 220]")}, "\"radii\": 26"),
              line({segment(160, 40, 160, 200, "[160]", "[120]"), segment(160, 200, 260, 200, "[210]", "[200]")})})));
    ASSERT_EQ(t._lines.size(), 3u);
    // The scene loads dot pictures from the sample title, and the lines' dots are fetched from it.
    Tolvane::SceneManager scene(sampleTitle());
    boost::shared_ptr<Tolvane::Node> node(new Tolvane::Node());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TaskLine& l = t._lines[i];
        EXPECT_TRUE(t.isTraceable(i));
        EXPECT_GE(l._points.size(), 2u);
        // 240 is the height used to flip y. A point at y = 40 ends up at 200, as TaskDots shows.
        l.addDebugDots(scene, node, 240);
        l.addBlackDots(scene, node, 240);
        // Hiding the debug dots sets them to ALWAYS culled.
        l.toggleDebugDots(false);
        l.initGuideDots(scene);
        ASSERT_EQ(l._blackDots.size(), l._points.size());
        for (const auto& dot : l._blackDots) {
            EXPECT_EQ(dot->cullMode, Tolvane::CullingMode::ALWAYS);
        }
        for (const auto& s : l._segments) {
            // Debug dots step through the parameter by 65536 / n up to 65536. The count is
            // therefore 65536 / step + 1; with 7 test points the step is 9362, giving 8 dots.
            EXPECT_EQ(static_cast<int>(s._debugDots.size()), 65536 / (65536 / s._numTestPoints) + 1);
            for (const auto& dot : s._debugDots) {
                EXPECT_EQ(dot->cullMode, Tolvane::CullingMode::ALWAYS);
            }
        }
        for (const auto& dot : l._guideDots) {
            ASSERT_TRUE(dot);
            EXPECT_EQ(dot->cullMode, Tolvane::CullingMode::ALWAYS);
        }
    }
    // The third line's two segments each get a record.
    EXPECT_EQ(t._lines[2]._segmentInfo.size(), 2u);
}

// Files the reader cannot use give a task that says so, and that ignores touches.
TEST(TaskReader, UntraceableTasksChangeNothing)
{
    TempFolder folder;
    struct Case {
        const char* what;
        std::string path;
        size_t lines;
    };
    // The first, second, third and fifth cases yield no lines at all. A line with no segments is
    // still listed but cannot be traced.
    const std::vector<Case> cases = {
        {"missing file", folder.path() + "none.task", 0},
        {"not JSON", folder.write("bad.task", "{\"lines\": [ {\"segments\": "), 0},
        {"lines not an array", folder.write("obj.task", "{\"lines\": {\"segments\": []}}"), 0},
        {"a line without segments", folder.write("empty.task", task({line({}, "\"radii\": 26")})), 1},
        {"a root that is an array", folder.write("arr.task", "[1, 2, 3]"), 0},
    };
    Tolvane::SceneManager scene(sampleTitle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task t(c.path);
        EXPECT_EQ(t._lines.size(), c.lines);
        // Both an existing index and a negative one report as untraceable.
        EXPECT_FALSE(t.isTraceable(0));
        EXPECT_FALSE(t.isTraceable(-1));
        t.newAnswer();
        for (Tolvane::eTouchType type : {Tolvane::TOUCH_PRESS, Tolvane::TOUCH_DRAG, Tolvane::TOUCH_RELEASE}) {
            EXPECT_EQ(t.verifyTouch(0, type, P(0, 0)), 0);
            EXPECT_EQ(t.verifyTouch(3, type, P(0, 0)), 0);
        }
        EXPECT_EQ(t._result, 0);
        EXPECT_FALSE(t.isAtEndPoint(0, P(0, 0), false));
        // Called on tasks with no lines or an empty line. The test only requires that it returns.
        t.showBlackDotsOnLine(0);
        if (!t._lines.empty()) {
            TaskLine& l = t._lines[0];
            l.initGuideDots(scene);
            // With no samples there are no guide dots to hand out.
            EXPECT_FALSE(l.getStartGuideDot());
            EXPECT_FALSE(l.getEndGuideDot());
            CaptureStdout();
            l.loadRestorePoint();
            EXPECT_EQ(GetCapturedStdout(), "");
            EXPECT_FALSE(l.isNearLine(P(0, 0)));
            EXPECT_FALSE(l.verifyBegin(P(0, 0)));
        }
    }
}

// Dots of the point (100, 40): each fetched sprite starts at its own half size, so
// the move is the position less that of a fresh sprite.
TEST(TaskDots, PlacesAndCullModes)
{
    // This sprite is fetched only to learn where a fresh sprite starts, so that the moves below
    // can be measured from it.
    Tolvane::SceneManager scene(sampleTitle());
    Tolvane::SpritePtr fresh = scene.getSprite("task/black.png", Tolvane::PixelFormat::RGBA4444);
    const Tolvane::Vector3<tFixed> origin = fresh->localTransform.translation;
    EXPECT_EQ(origin, Tolvane::Vector3<tFixed>(tFixed(5), tFixed(5), tFixed(0))); // a 10-pixel picture

    // All three points coincide, so the length is 0. The count is raised to 1 test point, which
    // gives 2 samples at (100, 40).
    TaskLine l = lineOf(makeSegment({P(100, 40), P(100, 40), P(100, 40)}));
    ASSERT_EQ(l._points.size(), 2u);
    boost::shared_ptr<Tolvane::Node> node(new Tolvane::Node());
    l.addBlackDots(scene, node, 240);
    l.addDebugDots(scene, node, 240);
    l.initGuideDots(scene);
    ASSERT_EQ(l._blackDots.size(), 2u);
    // addBlackDots attaches its dots under the given node, while guide dots are left unattached.
    EXPECT_EQ(node->getChild(0), l._blackDots[0]);

    const Tolvane::Vector3<tFixed> dotMove(tFixed(95), tFixed(195), tFixed::fromRaw(45875));
    const Tolvane::Vector3<tFixed> guideMove(tFixed(95), tFixed(195), tFixed::fromRaw(32768));
    // Adding the origin (5, 5, 0) to the move gives a translation of (100, 200). x is kept and y
    // is flipped as 240 − 40. Black dots and guide dots differ only in z.
    EXPECT_EQ(l._blackDots[0]->localTransform.translation - origin, dotMove);
    for (const auto& dot : l._guideDots) {
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->localTransform.translation - origin, guideMove);
        EXPECT_EQ(dot->parent, nullptr); // the owner adds them
    }
    ASSERT_EQ(l._segments[0]._debugDots.size(), 2u);
    const auto& debug = l._segments[0]._debugDots[0];
    // The debug dot sits 10 pixels up and left of the flipped point. It is scaled by radius over
    // 10, or 26 / 10 in raw 16.16.
    EXPECT_EQ(debug->localTransform.translation,
              Tolvane::Vector3<tFixed>(tFixed(90), tFixed(190), tFixed::fromRaw(45875)));
    EXPECT_EQ(debug->localTransform.scale,
              Tolvane::Vector3<tFixed>(tFixed::fromRaw(26 * 65536 / 10), tFixed::fromRaw(26 * 65536 / 10), tFixed(1)));
    // Debug dots start DYNAMIC. Toggling on makes them NEVER culled, and toggling off makes them
    // ALWAYS culled.
    EXPECT_EQ(debug->cullMode, Tolvane::CullingMode::DYNAMIC);
    l.toggleDebugDots(true);
    EXPECT_EQ(debug->cullMode, Tolvane::CullingMode::NEVER);
    l.toggleDebugDots(false);
    EXPECT_EQ(debug->cullMode, Tolvane::CullingMode::ALWAYS);

    // Start and end dots by start rule.
    for (int rule : {0, 1, -1, 3}) {
        SCOPED_TRACE(rule);
        l._startAt = rule;
        EXPECT_EQ(l.getStartGuideDot(), l._guideDots[rule == 0 ? 0 : 1]);
        EXPECT_EQ(l.getEndGuideDot(), l._guideDots[rule == 0 ? 1 : 0]);
    }

    // Guide dot slots.
    l.setGuideDotCullingMode(2, Tolvane::CullingMode::NEVER);
    EXPECT_EQ(l._guideDots[2]->cullMode, Tolvane::CullingMode::NEVER);
    // There are four guide dot slots, and indices 4 and −1 must change none of 0, 1 or 3.
    l.setGuideDotCullingMode(4, Tolvane::CullingMode::NEVER);
    l.setGuideDotCullingMode(-1, Tolvane::CullingMode::NEVER);
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(l._guideDots[i]->cullMode, Tolvane::CullingMode::ALWAYS);
    }

    // Black dots follow the traced flags; a new attempt hides them all.
    l._traced[1] = true;
    // A traced point shows its black dot (NEVER culled), and an untraced one stays hidden.
    l.showBlackDotsOnLine();
    EXPECT_EQ(l._blackDots[0]->cullMode, Tolvane::CullingMode::ALWAYS);
    EXPECT_EQ(l._blackDots[1]->cullMode, Tolvane::CullingMode::NEVER);
    l._tracedCount = 1;
    l.newAnswer();
    EXPECT_EQ(l._tracedCount, 0);
    EXPECT_EQ(l._traced, std::vector<bool>(2, false));
    l.showBlackDotsOnLine();
    EXPECT_EQ(l._blackDots[1]->cullMode, Tolvane::CullingMode::ALWAYS);

    // The fall-back puts guide dots 2 and 3 on their points by position, which is
    // where the first placement's move left them.
    CaptureStdout();
    l.loadRestorePoint();
    // The restore point is printed with y flipped by 240.
    EXPECT_EQ(GetCapturedStdout(), "LOAD_RESTORE_PT[0]: 100, 200\n");
    for (int i : {2, 3}) {
        EXPECT_EQ(l._guideDots[i]->localTransform.translation,
                  Tolvane::Vector3<tFixed>(tFixed(100), tFixed(200), tFixed::fromRaw(32768)));
    }

    // Copies share the dot nodes.
    TaskLine copy = l;
    // The dot members are shared pointers, so a copied line refers to the same scene nodes.
    EXPECT_EQ(copy._blackDots[0], l._blackDots[0]);
    EXPECT_EQ(copy._guideDots[3], l._guideDots[3]);
}

// The sample title's shapes: each one is traced by a plain stroke, and together
// they cover the kinds of segment and start rule.
TEST(TaskSampleTitle, EveryTrickShapeIsTraceable)
{
    const char* tricks[] = {"back_flip", "sit",   "speak", "lay_down",   "sit_up",
                            "bow",       "crawl", "dance", "hand_stand", "play_dead"};
    std::set<int> rules;
    bool quadratic = false, cubic = false, twoSegments = false, closedLoop = false;
    for (const char* trick : tricks) {
        SCOPED_TRACE(trick);
        Task t(sampleTitle() + "data/trick_" + trick + ".task");
        ASSERT_EQ(t._lines.size(), 1u);
        ASSERT_TRUE(t.isTraceable(0));
        TaskLine& l = t._lines[0];
        rules.insert(l._startAt);
        for (const auto& s : l._segments) {
            quadratic |= s._points.size() == 3;
            cubic |= s._points.size() == 4;
        }
        twoSegments |= l._segments.size() == 2;
        // A closed loop here means four cubic segments with start rule 3.
        bool loop = l._segments.size() == 4 && l._startAt == 3;
        for (const auto& s : l._segments) {
            loop &= s._points.size() == 4;
        }
        closedLoop |= loop;

        // `along` walks the samples, backwards when the line must start at its last point. A
        // rule-3 loop is closed by returning to the first point.
        std::vector<Vector2<double>> path = along(l, l._startAt == 1);
        if (l._startAt == 3) {
            path.push_back(path.front());
        }
        t.newAnswer();
        CaptureStdout();
        // The final true lets the stroke release early once the line counts as complete. The
        // captured text is only discarded.
        Stroke s = trace(t, path, true);
        GetCapturedStdout();
        EXPECT_EQ(s.result, Tolvane::RESULT_SUCCESS);
    }
    // Together, the ten shapes must use every start rule exactly as the set lists, no more and no
    // fewer.
    EXPECT_EQ(rules, (std::set<int>{-1, 0, 1, 3}));
    EXPECT_TRUE(quadratic);
    EXPECT_TRUE(cubic);
    EXPECT_TRUE(twoSegments);
    EXPECT_TRUE(closedLoop);

    // These are the dot pictures the lines fetch by name.
    for (const char* dot : {"black", "dot_green", "dot_red", "red_dot"}) {
        EXPECT_TRUE(std::filesystem::exists(sampleTitle() + "images/task/" + dot + ".png")) << dot;
    }
}
