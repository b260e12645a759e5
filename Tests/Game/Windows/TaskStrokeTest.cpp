// Stroke checking: tolerance tests, start rules, progress along the line, verdicts
// with their sound and messages.

#include "TaskTestKit.h"

#include <Tolvane/Framework/AudioPlayer.h>

#include <CAudioBackend.h>
#include <CAudioKox.h>
#include <CKernelKox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace TaskTest;
using Quendral::Kavo::CAudioKox;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const double PI = 3.14159265358979323846;

// A quadratic straight line from (40, 120) to (240, 120): 16 points about 13 pixels apart.
const std::string STRAIGHT = segment(40, 120, 240, 120, "[140]", "[120]");

// A circle of radius 80 about (160, 120) in four cubics, from (240, 120) with the
// angle growing (clockwise on screen).
std::vector<std::string> circle()
{
    // Each quarter has its control points 44 pixels from its ends along the tangent. 44 / 80 =
    // 0.55 of the radius, the usual cubic approximation of a quarter circle. The joints are at 0°,
    // 90°, 180° and 270°.
    return {segment(240, 120, 160, 200, "[240, 204]", "[164, 200]"),
            segment(160, 200, 80, 120, "[116, 80]", "[200, 164]"), segment(80, 120, 160, 40, "[80, 116]", "[76, 40]"),
            segment(160, 40, 240, 120, "[204, 240]", "[40, 76]")};
}

// Waypoints on that circle from angle `from` to `to`, in degrees.
std::vector<Vector2<double>> arc(double from, double to)
{
    std::vector<Vector2<double>> path;
    // There is one step per 2 degrees, so 360° gives 181 steps and 182 waypoints. When from equals
    // to, there is 1 step and both waypoints are the same point.
    int steps = static_cast<int>(std::fabs(to - from) / 2) + 1;
    for (int k = 0; k <= steps; ++k) {
        // y grows with the sine and the screen's y points down, so growing angles run clockwise.
        double a = (from + (to - from) * k / steps) * PI / 180;
        path.emplace_back(160 + 80 * std::cos(a), 120 + 80 * std::sin(a));
    }
    return path;
}

// Each test gets a simulated audio backend on a virtual clock and a player that can find a
// wrong-answer sound in a temporary folder.
class TaskStroke : public ::testing::Test {
protected:
    void SetUp() override
    {
        Quendral::Kavo::CKernelKox::EnableVirtualClock(true);
        // Any player left over from an earlier test is released before the new one is made.
        // TearDown undoes each step in reverse and restores the SDL mixer backend.
        Tolvane::AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
        player.reset(new Tolvane::AudioPlayer());
        // Any short Ogg clip of the sample title stands in for the wrong-answer sound.
        std::filesystem::create_directories(folder.path() + "audio");
        std::filesystem::copy_file(sampleTitle() + "audio/h_SX_DeveloperLogoSfx_6.ogg",
                                   folder.path() + "audio/h_KROM_WrongAnswerSfx_6.ogg");
        player->addAudioPath(folder.path() + "audio/");
    }
    void TearDown() override
    {
        player.reset();
        Tolvane::AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
        Quendral::Kavo::CKernelKox::EnableVirtualClock(false);
    }

    // A task of one line with the given start rule, ready for an attempt.
    std::unique_ptr<Task> make(const std::vector<std::string>& segments, int startAt, int radius = 26)
    {
        std::string members =
            "\"radii\": " + std::to_string(radius) + ", \"start_at_point\": " + std::to_string(startAt);
        // Every call writes the same line.task, so each task must be built before the next call.
        std::unique_ptr<Task> t(new Task(folder.write("line.task", task({line(segments, members)}))));
        t->_audioPlayer = player.get();
        CaptureStdout();
        t->newAnswer();
        EXPECT_EQ(GetCapturedStdout(), "NEW ANSWER\n");
        // Records the current sound so that only sounds started after the attempt begins count.
        lastSfx = player->getSfxId();
        return t;
    }

    // Whether the wrong-answer sound started since the last look.
    bool wrongAnswerPlayed()
    {
        uint32_t id = player->getSfxId();
        // It returns false when no new sound has started, and also when the new id cannot be
        // looked up.
        if (id == lastSfx || id == Tolvane::AudioPlayer::NO_AUDIO) {
            return false;
        }
        lastSfx = id;
        Quendral::Kavo::tAudioInfo info;
        if (!Tolvane::AudioPlayer::getInstance()->GetAudioInfo(id, &info)) {
            return false;
        }
        const std::string name = "/h_KROM_WrongAnswerSfx_6.ogg";
        // The sound counts as the wrong-answer one only if its path ends in that file name.
        return info.path.size() >= name.size() &&
               info.path.compare(info.path.size() - name.size(), name.size(), name) == 0;
    }

    TempFolder folder;
    std::unique_ptr<Tolvane::AudioPlayer> player;
    uint32_t lastSfx = Tolvane::AudioPlayer::NO_AUDIO;
};

} // namespace

TEST(TaskTolerance, VerifyDistAndDist)
{
    struct Case {
        double ax, ay, bx, by;
        long r;
        bool near;
        int dist;
    };
    // The distance is squared and taken between integer parts rounded toward minus infinity. near
    // means it is at most r². For example, 6² + 8² = 100 ≤ 10², while 7² + 8² = 113 is not.
    const Case cases[] = {
        {0, 0, 6, 8, 10, true, 100},       // on the circle
        {0, 0, 7, 8, 10, false, 113},      // inside the box, outside the circle
        {0, 0, 11, 0, 10, false, 121},     // outside the box
        {0.9, 0, 10.99, 0, 10, true, 100}, // integer parts 0 and 10
        {-0.5, 0, 9.5, 0, 10, true, 100},  // -0.5 counts as -1
        {0, 0, 0, -10, 10, true, 100},     {5, 5, 5, 5, 0, true, 0}, {300, 0, -300, 0, 1000, true, 360000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " " << c.bx << "," << c.by);
        EXPECT_EQ(Task::vVerifyDist(P(c.ax, c.ay), P(c.bx, c.by), c.r), c.near);
        // Swapping the points must not change the verdict.
        EXPECT_EQ(Task::vVerifyDist(P(c.bx, c.by), P(c.ax, c.ay), c.r), c.near);
        EXPECT_EQ(Task::vDist(P(c.ax, c.ay), P(c.bx, c.by)), c.dist);
    }
}

TEST(TaskTolerance, ClosestPointTiesAndLimits)
{
    TaskLine l;
    l._points = {P(0, 0), P(10, 0), P(20, 0), P(400, 0)};
    l._radius = 10;
    // Distances are squared and ties go to the lower index.
    EXPECT_EQ(l.getClosestPointID(P(5, 0)), 0);  // 25 to both 0 and 1: the lower index
    EXPECT_EQ(l.getClosestPointID(P(15, 3)), 1); // 34 to both 1 and 2
    EXPECT_EQ(l.getClosestPointID(P(19, 0)), 2);
    // The nearest point, (20, 0), is 6400 away. That is below 100000 but above 10² = 100, so the
    // −1 comes from the radius.
    EXPECT_EQ(l.getClosestPointID(P(100, 0)), -1);
    l._radius = 400;
    EXPECT_EQ(l.getClosestPointID(P(350, 0)), 3);
    l._points = {P(0, 0)};
    EXPECT_EQ(l.getClosestPointID(P(350, 0)), -1); // 122500 is not below the starting best of 100000
}

TEST_F(TaskStroke, StartFirst)
{
    std::unique_ptr<Task> t = make({STRAIGHT}, 0);
    TaskLine& l = t->_lines[0];
    // STRAIGHT is about 200 pixels long: 2 × 200 / 26 gives 15 test points, so 16 samples.
    ASSERT_EQ(l._points.size(), 16u);

    // A press away from the first point.
    CaptureStdout();
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_PRESS, P(100, 120)), Tolvane::RESULT_WRONG_START);
    EXPECT_EQ(GetCapturedStdout(), "INVALID - TRIGGER: WRONG START PT\n");
    EXPECT_TRUE(wrongAnswerPlayed());

    // Leaving the line falls back to the restore point.
    t->newAnswer();
    CaptureStdout();
    // The stroke presses at the first point, then heads down off the line.
    Stroke off = trace(*t, {{40, 120}, {140, 200}});
    std::string out = GetCapturedStdout();
    EXPECT_EQ(off.result, Tolvane::RESULT_OFF_LINE);
    EXPECT_TRUE(wrongAnswerPlayed());
    EXPECT_EQ(l._startIndex, 0);
    EXPECT_EQ(l._currentIndex, 0);
    EXPECT_GT(l._tracedCount, 0); // kept
    const Vector2<tFixed>& end = l._points[15];
    // The restore text uses point 15's coordinates with y flipped from 240. Both numbers are
    // truncated to whole pixels by the shift.
    std::string restore = "LOAD_RESTORE_PT[0]: " + std::to_string(end.x.raw() >> 16) + ", " +
                          std::to_string((tFixed(240) - end.y).raw() >> 16) + "\n";
    EXPECT_EQ(out, "PATH: Point[0] -> Point[15] - DIR[1]\n" + restore + "INVALID - TRIGGER: OFF LINE\n");

    // Lifted halfway.
    t->newAnswer();
    CaptureStdout();
    // The stroke releases at (140, 120), about halfway along, before the line is complete.
    EXPECT_EQ(trace(*t, {{40, 120}, {140, 120}}).result, Tolvane::RESULT_RELEASED_SHORT);
    EXPECT_EQ(GetCapturedStdout(), "PATH: Point[0] -> Point[15] - DIR[1]\n");
    EXPECT_TRUE(wrongAnswerPlayed());

    // The whole line.
    t->newAnswer();
    CaptureStdout();
    Stroke whole = trace(*t, {{40, 120}, {240, 120}});
    GetCapturedStdout();
    EXPECT_EQ(whole.result, Tolvane::RESULT_SUCCESS);
    EXPECT_FALSE(wrongAnswerPlayed());
    EXPECT_EQ(l._currentIndex, 15);
    EXPECT_EQ(l._tracedCount, 15); // every point but the start
    EXPECT_FALSE(l._traced.empty());
    EXPECT_TRUE(l._traced[0]);

    // The window releases at the end point once half the points are traced.
    t->newAnswer();
    CaptureStdout();
    // With early release the stroke ends after fewer drags and before the last point, yet the line
    // still reports complete.
    Stroke early = trace(*t, {{40, 120}, {240, 120}}, true);
    GetCapturedStdout();
    EXPECT_EQ(early.result, Tolvane::RESULT_SUCCESS);
    EXPECT_TRUE(early.earlyRelease);
    EXPECT_LT(early.drags, whole.drags);
    EXPECT_LT(l._currentIndex, 15);
    EXPECT_TRUE(l.isComplete());
}

TEST_F(TaskStroke, StartLastAndEitherEnd)
{
    std::unique_ptr<Task> last = make({STRAIGHT}, 1);
    // One capture spans the wrong press, the reset and the reversed trace, so the path line is
    // searched for rather than matched.
    CaptureStdout();
    EXPECT_EQ(last->verifyTouch(0, Tolvane::TOUCH_PRESS, P(40, 120)), Tolvane::RESULT_WRONG_START);
    last->newAnswer();
    Stroke back = trace(*last, {{240, 120}, {40, 120}});
    std::string out = GetCapturedStdout();
    EXPECT_EQ(back.result, Tolvane::RESULT_SUCCESS);
    EXPECT_NE(out.find("PATH: Point[15] -> Point[0] - DIR[-1]\n"), std::string::npos);
    EXPECT_EQ(last->_lines[0]._currentIndex, 0);

    std::unique_ptr<Task> either = make({STRAIGHT}, -1);
    CaptureStdout();
    // Rule −1 accepts a start at either end, but not a press in the middle.
    EXPECT_EQ(trace(*either, {{40, 120}, {240, 120}}).result, Tolvane::RESULT_SUCCESS);
    either->newAnswer();
    EXPECT_EQ(trace(*either, {{240, 120}, {40, 120}}).result, Tolvane::RESULT_SUCCESS);
    either->newAnswer();
    EXPECT_EQ(either->verifyTouch(0, Tolvane::TOUCH_PRESS, P(140, 120)), Tolvane::RESULT_WRONG_START);
    GetCapturedStdout();

    // A rule outside -1..3 accepts no press.
    std::unique_ptr<Task> odd = make({STRAIGHT}, 7);
    CaptureStdout();
    EXPECT_EQ(odd->verifyTouch(0, Tolvane::TOUCH_PRESS, P(40, 120)), Tolvane::RESULT_WRONG_START);
    GetCapturedStdout();
}

TEST_F(TaskStroke, SingleDot)
{
    // A segment whose ends and control point coincide samples to two equal points, which makes it
    // a single dot.
    const std::string dot = segment(160, 120, 160, 120, "[160]", "[120]");
    std::unique_ptr<Task> t = make({dot}, 0);
    ASSERT_EQ(t->_lines[0]._points.size(), 2u);
    ASSERT_TRUE(t->_lines[0].isSingleDot());

    CaptureStdout();
    // (162, 121) is 2² + 1² = 5 from the dot, well inside 26², so the press is accepted and the
    // release succeeds. (200, 121) is 1601 away, which is more than 676.
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_PRESS, P(162, 121)), 0);
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_RELEASE, P(162, 121)), Tolvane::RESULT_SUCCESS);
    GetCapturedStdout();
    EXPECT_FALSE(wrongAnswerPlayed());

    t->newAnswer();
    CaptureStdout();
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_PRESS, P(200, 121)), Tolvane::RESULT_WRONG_DOT);
    EXPECT_EQ(GetCapturedStdout(), "INVALID - TRIGGER: WRONG DOT PT\n");
    EXPECT_TRUE(wrongAnswerPlayed());

    t->newAnswer();
    CaptureStdout();
    // Dragging 40 pixels off a single dot is judged as a wrong dot, not as leaving the line.
    EXPECT_EQ(trace(*t, {{160, 120}, {200, 120}}).result, Tolvane::RESULT_WRONG_DOT);
    GetCapturedStdout();
    EXPECT_TRUE(wrongAnswerPlayed());
}

TEST_F(TaskStroke, ClosedCircleStartedAnywhere)
{
    std::unique_ptr<Task> t = make(circle(), 3);
    TaskLine& l = t->_lines[0];
    ASSERT_EQ(l._segments.size(), 4u);
    const int n = static_cast<int>(l._points.size());

    struct Case {
        const char* what;
        double from, to;
        int result;
        int direction;
    };
    // 30 → 390 and 30 → −330 both go a full turn, in opposite directions. −20 → 340 passes 0°,
    // where the first segment begins. 30 → 210 covers only half the circle.
    const Case cases[] = {
        {"all the way round", 30, 390, Tolvane::RESULT_SUCCESS, 1},
        {"all the way back", 30, -330, Tolvane::RESULT_SUCCESS, -1},
        {"across the first joint", -20, 340, Tolvane::RESULT_SUCCESS, 1},
        {"halfway", 30, 210, Tolvane::RESULT_RELEASED_SHORT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t->newAnswer();
        // Both waypoints of a zero-length arc are the start, so front() is where the press lands.
        Vector2<double> start = arc(c.from, c.from).front();
        int pressed = l.getClosestPointID(P(start.x, start.y));
        ASSERT_GE(pressed, 0);
        int segment = 0;
        // Finds the segment whose index range holds the pressed point. This relies on the press
        // being inside some segment.
        while (!(l._segmentInfo[segment].firstIndex <= pressed && pressed <= l._segmentInfo[segment].lastIndex)) {
            ++segment;
        }
        CaptureStdout();
        Stroke s = trace(*t, arc(c.from, c.to));
        std::string out = GetCapturedStdout();
        EXPECT_EQ(s.result, c.result);
        EXPECT_EQ(l._direction, c.direction);
        EXPECT_EQ(l._startIndex, pressed);
        EXPECT_EQ(l._endIndex, pressed);
        // On the press the direction is not yet known, so the path is printed with DIR[0]. The
        // first drag then reports the chosen direction and the segment of the pressed point. On a
        // loop the start and end index are both the pressed point.
        std::string path =
            "PATH: Point[" + std::to_string(pressed) + "] -> Point[" + std::to_string(pressed) + "] - DIR[0]\n";
        std::string adjust = "ADJUST PATH: Point[" + std::to_string(pressed) + "] -> Point[" + std::to_string(pressed) +
                             "] - DIR[" + std::to_string(c.direction) +
                             "]\nDIRECTION CHOSEN: " + std::to_string(c.direction) +
                             "\nSEGMENT CHOSEN: " + std::to_string(segment) + "\n";
        EXPECT_EQ(out, path + adjust);
        // A loop attempt succeeds only once at least half the samples are traced.
        if (c.result == Tolvane::RESULT_SUCCESS) {
            EXPECT_GE(l._tracedCount, n / 2);
        } else {
            EXPECT_LT(l._tracedCount, n / 2);
        }
    }
}

// After a verdict nothing changes until the next attempt; touch type 0 does nothing.
TEST_F(TaskStroke, FrozenAfterVerdictAndTypeNone)
{
    std::unique_ptr<Task> t = make({STRAIGHT}, 0);
    TaskLine& l = t->_lines[0];
    CaptureStdout();
    // Touch type 0 and an unknown type 9 return 0, print nothing and leave the direction unset.
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_NONE, P(40, 120)), 0);
    EXPECT_EQ(t->verifyTouch(0, static_cast<Tolvane::eTouchType>(9), P(40, 120)), 0);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(l._direction, 0);
    EXPECT_FALSE(wrongAnswerPlayed());

    CaptureStdout();
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_PRESS, P(100, 120)), Tolvane::RESULT_WRONG_START);
    EXPECT_TRUE(wrongAnswerPlayed());
    // After WRONG_START every further touch returns the same verdict. Nothing is printed again, no
    // sound plays, and neither the direction nor the count changes.
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_PRESS, P(40, 120)), Tolvane::RESULT_WRONG_START);
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_DRAG, P(60, 120)), Tolvane::RESULT_WRONG_START);
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_RELEASE, P(240, 120)), Tolvane::RESULT_WRONG_START);
    EXPECT_EQ(GetCapturedStdout(), "INVALID - TRIGGER: WRONG START PT\n");
    EXPECT_FALSE(wrongAnswerPlayed());
    EXPECT_EQ(l._direction, 0);
    EXPECT_EQ(l._tracedCount, 0);

    CaptureStdout();
    // newAnswer ends the frozen state, so a press at the first point sets direction 1.
    t->newAnswer();
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_PRESS, P(40, 120)), 0);
    GetCapturedStdout();
    EXPECT_EQ(l._direction, 1);
}

// Without an audio player the verdicts are the same, with no sound.
TEST_F(TaskStroke, NoAudioPlayer)
{
    std::unique_ptr<Task> t = make({STRAIGHT}, 0);
    t->_audioPlayer = nullptr;
    CaptureStdout();
    EXPECT_EQ(t->verifyTouch(0, Tolvane::TOUCH_PRESS, P(100, 120)), Tolvane::RESULT_WRONG_START);
    GetCapturedStdout();
    EXPECT_FALSE(wrongAnswerPlayed());
}

// A stroke on a line of the task other than 0, and on lines that do not exist.
TEST_F(TaskStroke, LineIndices)
{
    std::unique_ptr<Task> t(new Task(folder.write(
        "two.task", task({line({segment(40, 40, 240, 40, "[140]", "[40]")}), line({STRAIGHT}, "\"radii\": 26")}))));
    t->_audioPlayer = player.get();
    CaptureStdout();
    t->newAnswer();
    // Line indices past the end or below 0 return 0.
    EXPECT_EQ(t->verifyTouch(2, Tolvane::TOUCH_PRESS, P(40, 120)), 0);
    EXPECT_EQ(t->verifyTouch(-1, Tolvane::TOUCH_PRESS, P(40, 120)), 0);
    EXPECT_FALSE(t->isAtEndPoint(2, P(240, 120), false));
    EXPECT_TRUE(t->isAtEndPoint(1, P(240, 120), false));
    EXPECT_EQ(t->verifyTouch(1, Tolvane::TOUCH_PRESS, P(40, 120)), 0);
    for (int x = 44; x <= 240; x += 4) {
        ASSERT_EQ(t->verifyTouch(1, Tolvane::TOUCH_DRAG, P(x, 120)), 0) << x;
    }
    EXPECT_EQ(t->verifyTouch(1, Tolvane::TOUCH_RELEASE, P(240, 120)), Tolvane::RESULT_SUCCESS);
    GetCapturedStdout();
    EXPECT_EQ(t->_lines[0]._tracedCount, 0);
}
