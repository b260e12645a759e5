#ifndef TESTS_GAME_WINDOWS_TASKTESTKIT_H
#define TESTS_GAME_WINDOWS_TASKTESTKIT_H

// Fixtures for the trick tracing tests: task files written into a temporary
// folder, points in whole pixels, and strokes driven the way the trick window does.

#include "Windows/Task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TaskTest {

using Tolvane::Task;
using Tolvane::TaskLine;
using Tolvane::Vector2;

inline Vector2<tFixed> P(double x, double y)
{
    return Vector2<tFixed>(tFixed(x), tFixed(y));
}

// The sample title written by Tools/sampletitle.
inline std::string sampleTitle()
{
    return TOLVANE_BUILD_DIR "/SampleTitle/";
}

// A temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/tasktest_XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made ? std::string(made) + "/" : std::string("/tmp/");
    }
    ~TempFolder() { std::filesystem::remove_all(dir); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes text to name and returns the full path.
    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(dir + name, std::ios::binary);
        out << text;
        return dir + name;
    }
    const std::string& path() const { return dir; }

private:
    std::string dir;
};

// A segment's JSON object; control arrays as JSON text ("[160]").
inline std::string segment(int x0, int y0, int x1, int y1, const std::string& xs = "[]", const std::string& ys = "[]")
{
    return "{\"x0\": " + std::to_string(x0) + ", \"y0\": " + std::to_string(y0) + ", \"x1\": " + std::to_string(x1) +
           ", \"y1\": " + std::to_string(y1) + ", \"control_points_x\": " + xs + ", \"control_points_y\": " + ys + "}";
}

// A line's JSON object: its segments (joined) and any further members.
inline std::string line(const std::vector<std::string>& segments, const std::string& members = "")
{
    std::string text = "{" + members + (members.empty() ? "" : ", ") + "\"segments\": [";
    for (size_t i = 0; i < segments.size(); ++i) {
        text += (i ? ", " : "") + segments[i];
    }
    return text + "]}";
}

inline std::string task(const std::vector<std::string>& lines, const std::string& members = "")
{
    std::string text = "{" + members + (members.empty() ? "" : ", ") + "\"lines\": [";
    for (size_t i = 0; i < lines.size(); ++i) {
        text += (i ? ", " : "") + lines[i];
    }
    return text + "]}";
}

// What a stroke did.
struct Stroke {
    int result = 0;
    int drags = 0;             // drag events sent
    bool earlyRelease = false; // ended by the window's release at the end point
};

// Press at the first waypoint, drag in steps of at most `step` pixels through the
// others, release at the last; with `window`, a drag that reaches the end point on
// a complete line is sent as a release, as the trick window does.  Stops sending
// drags once there is a verdict.
inline Stroke trace(Task& task, const std::vector<Vector2<double>>& waypoints, bool window = false, double step = 4.0)
{
    Stroke s;
    s.result = task.verifyTouch(0, Tolvane::TOUCH_PRESS, P(waypoints[0].x, waypoints[0].y));
    for (size_t w = 1; w < waypoints.size() && s.result == 0; ++w) {
        Vector2<double> a = waypoints[w - 1], b = waypoints[w];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int k = 1; k <= steps && s.result == 0; ++k) {
            Vector2<tFixed> p = P(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
            if (window && task.isAtEndPoint(0, p, false) && task._lines[0].isComplete()) {
                s.earlyRelease = true;
                s.result = task.verifyTouch(0, Tolvane::TOUCH_RELEASE, p);
            } else {
                ++s.drags;
                s.result = task.verifyTouch(0, Tolvane::TOUCH_DRAG, p);
            }
            task.showBlackDotsOnLine(0);
        }
    }
    if (s.result == 0) {
        s.result = task.verifyTouch(0, Tolvane::TOUCH_RELEASE, P(waypoints.back().x, waypoints.back().y));
    }
    return s;
}

// The line's points as pixel waypoints, in order or reversed.
inline std::vector<Vector2<double>> along(const TaskLine& l, bool reversed = false)
{
    std::vector<Vector2<double>> path;
    for (const Vector2<tFixed>& p : l._points) {
        path.emplace_back(p.x.toDouble(), p.y.toDouble());
    }
    if (reversed) {
        std::reverse(path.begin(), path.end());
    }
    return path;
}

} // namespace TaskTest

#endif
