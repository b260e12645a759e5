#ifndef SNORVEL_TASK_H
#define SNORVEL_TASK_H

#include "Windows/TaskLine.h"

#include <Tolvane/Mathematics/Vector2.h>

#include <tFixed.h>

#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;

// Phase of a touch handed to Task::verifyTouch.
enum eTouchType : int { TOUCH_NONE = 0, TOUCH_PRESS = 1, TOUCH_DRAG = 2, TOUCH_RELEASE = 3 };

// Verdicts on a stroke (Task::_result).
enum {
    RESULT_NONE = 0,
    RESULT_SUCCESS = 1,
    RESULT_WRONG_START = 2,
    RESULT_RELEASED_SHORT = 3,
    RESULT_OFF_LINE = 4,
    RESULT_WRONG_DOT = 5
};

// One tracing exercise read from a trick shape file (JSON): its lines, and the
// verdict on the child's current stroke.
//
// The file is one object; keys are looked up by name and none is required:
//   "question_ID", "debug_draw" (integers), "bg_music", "background", "canvas",
//   "metadata_id" (strings), "lines": array of
//     { "question_ID", "start_at_point", "radii" (integers), "undo_stroke",
//       "use_thin_brush" (booleans), "overlay": {"image"}, "dashed_overlay":
//       {"image"}, "overlay2", "fixed_overlay" (strings), "zoom" (ignored),
//       "segments": array of { "x0", "y0", "x1", "y1" (integers),
//       "control_points_x", "control_points_y" (arrays of integers) } }
// Missing keys read as 0, false, "" or nothing.  A missing or unreadable file gives
// a task without lines.  Overlay names are kept as data; nothing opens them.
class Task {
public:
    explicit Task(const std::string& path);
    ~Task();

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Starts an attempt: no verdict, every line back to its start.
    void newAnswer();
    // Called when the line to trace is chosen; changes nothing.
    void newQuestion();

    // Whether line `line` exists and has points.  The operations below change
    // nothing on any other line.
    bool isTraceable(const int& line) const;

    // Judges one touch on line `line`; the verdict after the call.  Once there is a
    // verdict, touches are ignored until newAnswer().
    int verifyTouch(const int& line, const eTouchType& type, const Vector2<tFixed>& point);
    // Whether point is within the radius of the line's end point.
    bool isAtEndPoint(const int& line, const Vector2<tFixed>& point, const bool& unused);
    void showBlackDotsOnLine(const int& line);

    // Tolerance test on whole pixels (integer parts, toward minus infinity): the
    // box |dx|, |dy| <= r first, then dx^2 + dy^2 <= r^2.
    static bool vVerifyDist(const Vector2<tFixed>& a, const Vector2<tFixed>& b, const long& r);
    // dx^2 + dy^2 in whole pixels.
    static int vDist(const Vector2<tFixed>& a, const Vector2<tFixed>& b);

    int _questionId;
    std::string _bgMusic;
    std::string _background;
    std::string _canvas;
    int _debugDraw; // 1: debug dots may be shown
    int _result;
    AudioPlayer* _audioPlayer; // not owned; plays the wrong-answer sound
    std::vector<TaskLine> _lines;
    std::string _metadataId;
};

} // namespace Tolvane

#endif
