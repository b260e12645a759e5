/*
 * Loads one tracing exercise from a JSON file into lines made of segments, then judges a child's
 * stroke one touch at a time. A press must hit the line's start and each drag must stay near the
 * line. A release must land on the end point of a completed line. The first verdict is stored in
 * _result and returned for every later touch until newAnswer clears it and resets the lines.
 * Distance tests use whole pixels of 16.16 fixed-point coordinates, with the line's radius as
 * tolerance.
 */
#include "Windows/Task.h"

#include "Windows/TaskJson.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>

#include <cstdint>
#include <iostream>
#include <limits>

namespace Tolvane {

namespace {

// Radius of a line whose file gives none, or one of 0 or less.
const int FALLBACK_RADIUS = 10;

// Whole pixels of a 16.16 value, toward minus infinity.
int64_t whole(tFixed value)
{
    // Example: raw -32768 (-0.5) gives -1; raw 98304 (1.5) gives 1.
    return value.raw() >> 16;
}

} // namespace

Task::Task(const std::string& path) : _questionId(0), _debugDraw(0), _result(RESULT_NONE), _audioPlayer(nullptr)
{
    const Json::Value root = TaskJson::load(path);
    _questionId = TaskJson::asInt(TaskJson::member(root, "question_ID"));
    _bgMusic = TaskJson::asString(TaskJson::member(root, "bg_music"));
    _background = TaskJson::asString(TaskJson::member(root, "background"));
    _canvas = TaskJson::asString(TaskJson::member(root, "canvas"));
    _metadataId = TaskJson::asString(TaskJson::member(root, "metadata_id"));
    _result = RESULT_NONE;
    _debugDraw = TaskJson::asInt(TaskJson::member(root, "debug_draw"));

    const Json::Value& lines = TaskJson::member(root, "lines");
    for (uint32_t i = 0; i < TaskJson::size(lines); ++i) {
        const Json::Value& source = TaskJson::element(lines, i);
        TaskLine line;
        line._questionId = TaskJson::asInt(TaskJson::member(source, "question_ID"));
        line._undoStroke = TaskJson::asBool(TaskJson::member(source, "undo_stroke"));
        line._overlay = TaskJson::asString(TaskJson::member(TaskJson::member(source, "overlay"), "image"));
        line._overlay2 = TaskJson::asString(TaskJson::member(source, "overlay2"));
        line._dashedOverlay = TaskJson::asString(TaskJson::member(TaskJson::member(source, "dashed_overlay"), "image"));
        line._fixedOverlay = TaskJson::asString(TaskJson::member(source, "fixed_overlay"));
        line._radius = TaskJson::asInt(TaskJson::member(source, "radii"));
        line._useThinBrush = TaskJson::asBool(TaskJson::member(source, "use_thin_brush"));
        // The fallback is applied before the segments are read because calcNumTestPoints uses this
        // radius.
        if (line._radius <= 0) {
            line._radius = FALLBACK_RADIUS;
        }
        (void)TaskJson::member(source, "zoom");
        line.setValidStartPt(static_cast<eStartAt>(TaskJson::asInt(TaskJson::member(source, "start_at_point"))));

        const Json::Value& segments = TaskJson::member(source, "segments");
        for (uint32_t s = 0; s < TaskJson::size(segments); ++s) {
            const Json::Value& from = TaskJson::element(segments, s);
            TaskLineSegment segment;
            Vector2<tFixed> start(tFixed(TaskJson::asInt(TaskJson::member(from, "x0"))),
                                  tFixed(TaskJson::asInt(TaskJson::member(from, "y0"))));
            Vector2<tFixed> end(tFixed(TaskJson::asInt(TaskJson::member(from, "x1"))),
                                tFixed(TaskJson::asInt(TaskJson::member(from, "y1"))));
            // Point order in a segment: start, end, then the control points.
            segment._points.push_back(start);
            segment._points.push_back(end);
            const Json::Value& xs = TaskJson::member(from, "control_points_x");
            const Json::Value& ys = TaskJson::member(from, "control_points_y");
            const uint32_t controls = TaskJson::size(xs);
            for (uint32_t c = 0; c < controls; ++c) {
                // Each control point starts as a copy of the start, so one with an x but no y
                // keeps y0. Example: x0 10, y0 20, control_points_x [30, 40], control_points_y
                // [50] gives (10,20), (x1,y1), (30,50), (40,20).
                Vector2<tFixed> control = start;
                control.x = tFixed(TaskJson::asInt(TaskJson::element(xs, c)));
                segment._points.push_back(control);
            }
            // A y without its x has no point to go to.
            for (uint32_t c = 0; c < TaskJson::size(ys) && c < controls; ++c) {
                // Control c sits at index 2 + c, after start and end.
                segment._points[2 + c].y = tFixed(TaskJson::asInt(TaskJson::element(ys, c)));
            }
            segment.calcNumTestPoints(tFixed(line._radius));
            line._segments.push_back(segment);
        }
        line.initAllPoints();
        _lines.push_back(line);
    }
}

Task::~Task() {}

void Task::newAnswer()
{
    std::cout << "NEW ANSWER" << std::endl;
    // Clearing the verdict is what lets verifyTouch judge touches again.
    _result = RESULT_NONE;
    for (TaskLine& line : _lines) {
        line.newAnswer();
    }
}

void Task::newQuestion() {}

bool Task::isTraceable(const int& line) const
{
    // Guard used by every per-line operation, so an out-of-range index or a line without points is
    // ignored, never read.
    return line >= 0 && line < static_cast<int>(_lines.size()) && !_lines[line]._points.empty();
}

int Task::verifyTouch(const int& lineIndex, const eTouchType& type, const Vector2<tFixed>& point)
{
    // An untraceable line returns RESULT_NONE without touching _result. A stored verdict is
    // returned before the touch is looked at.
    if (!isTraceable(lineIndex)) {
        return RESULT_NONE;
    }
    if (_result != RESULT_NONE) {
        return _result;
    }
    TaskLine& line = _lines[lineIndex];
    switch (type) {
    case TOUCH_PRESS:
        if (!line.verifyBegin(point)) {
            // Presses and drags set a verdict only when they fail; a single-dot line reports each
            // miss as RESULT_WRONG_DOT.
            _result = line.isSingleDot() ? RESULT_WRONG_DOT : RESULT_WRONG_START;
        }
        break;
    case TOUCH_DRAG:
        if (!line.isNearLine(point)) {
            if (line.isSingleDot()) {
                _result = RESULT_WRONG_DOT;
            } else {
                // Only lines that are not a single dot load their restore point before the
                // verdict.
                line.loadRestorePoint();
                _result = RESULT_OFF_LINE;
            }
        }
        break;
    case TOUCH_RELEASE: {
        const int n = static_cast<int>(line._points.size());
        // Success needs the release within the radius of the end point and either a complete line
        // or one of at most two points. Anything else, including an end index outside the points,
        // is RESULT_RELEASED_SHORT.
        bool atEnd =
            line._endIndex >= 0 && line._endIndex < n && vVerifyDist(line._points[line._endIndex], point, line._radius);
        _result = atEnd && (line.isComplete() || n <= 2) ? RESULT_SUCCESS : RESULT_RELEASED_SHORT;
        break;
    }
    default:
        break;
    }

    // The range 2 to 5 also holds RESULT_RELEASED_SHORT (3), which gets the sound but no log line.
    // The sound plays only once _audioPlayer is set, since the constructor leaves it null.
    if (_result >= RESULT_WRONG_START && _result <= RESULT_WRONG_DOT) {
        if (_audioPlayer) {
            _audioPlayer->playSfx(static_cast<int>(BaseAudio::WRONG_ANSWER));
        }
        if (_result == RESULT_WRONG_START) {
            std::cout << "INVALID - TRIGGER: WRONG START PT" << std::endl;
        } else if (_result == RESULT_OFF_LINE) {
            std::cout << "INVALID - TRIGGER: OFF LINE" << std::endl;
        } else if (_result == RESULT_WRONG_DOT) {
            std::cout << "INVALID - TRIGGER: WRONG DOT PT" << std::endl;
        }
    }
    return _result;
}

// The same end test as a release in verifyTouch, without setting a verdict.
bool Task::isAtEndPoint(const int& lineIndex, const Vector2<tFixed>& point, const bool& unused)
{
    (void)unused;
    if (!isTraceable(lineIndex)) {
        return false;
    }
    const TaskLine& line = _lines[lineIndex];
    if (line._endIndex < 0 || line._endIndex >= static_cast<int>(line._points.size())) {
        return false;
    }
    return vVerifyDist(line._points[line._endIndex], point, line._radius);
}

void Task::showBlackDotsOnLine(const int& lineIndex)
{
    if (isTraceable(lineIndex)) {
        _lines[lineIndex].showBlackDotsOnLine();
    }
}

// The box test rejects far points before any squaring, and the long radius is cut to 32 bits
// first. Example: a (0,0), b (3,4): r 5 gives 25 <= 25, true; r 4 passes the box (3 and 4 are <=
// 4) but 25 > 16, false.
bool Task::vVerifyDist(const Vector2<tFixed>& a, const Vector2<tFixed>& b, const long& r)
{
    // Whole-pixel differences fit 17 bits; 64 bits keep the squares exact for any radius.
    const int64_t dx = whole(b.x) - whole(a.x);
    const int64_t dy = whole(b.y) - whole(a.y);
    const int64_t radius = static_cast<int32_t>(r);
    if (dx < -radius || dx > radius || dy < -radius || dy > radius) {
        return false;
    }
    return dx * dx + dy * dy <= radius * radius;
}

// Squares are summed in 64 bits and clamped to INT_MAX: dx 50000, dy 0 gives 2500000000, returned
// as 2147483647.
int Task::vDist(const Vector2<tFixed>& a, const Vector2<tFixed>& b)
{
    const int64_t dx = whole(b.x) - whole(a.x);
    const int64_t dy = whole(b.y) - whole(a.y);
    const int64_t square = dx * dx + dy * dy;
    return square > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(square);
}

} // namespace Tolvane
