/*
 * Turns a line's Bézier segments into one flat list of sample points and follows a stroke along
 * it. initAllPoints() must run first: it fills _points, _traced and _segmentInfo, and the dot
 * builders index into those lists, so black dot i stands for point i. For each attempt,
 * newAnswer() resets progress and verifyBegin() tests the press, calling setPath() to fix start,
 * end and direction. isNearLine() then follows the drag, marking points traced through advanceTo()
 * until isComplete() holds. Index arithmetic wraps around the list, so a stroke can pass from the
 * last point to the first.
 */
#include "Windows/TaskLine.h"

#include "Windows/Task.h"

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

#include <cstdint>
#include <iostream>

namespace Tolvane {

namespace {

// The raw form of 1.0 in the 16.16 format that the sampling loop counts up to.
const int32_t ONE = tFixed::ONE_RAW;
const tFixed BLACK_DOT_DEPTH = tFixed::fromRaw(45875); // 0.7
const tFixed GUIDE_DOT_DEPTH = tFixed::fromRaw(32768); // 0.5

const char* const BLACK_DOT = "task/black.png";
const char* const GREEN_DOT = "task/dot_green.png";
const char* const RED_DOT = "task/dot_red.png";

// Integer part, rounding toward minus infinity.
int32_t whole(tFixed value)
{
    return value.raw() >> 16;
}

} // namespace

TaskLine::TaskLine()
    : _questionId(0), _startAt(START_EITHER_END), _radius(26), _undoStroke(false), _startIndex(0), _endIndex(0),
      _currentIndex(0), _restoreIndex(0), _direction(0), _segmentIndex(0), _tracedCount(0), _useThinBrush(false)
{
}

void TaskLine::setValidStartPt(const eStartAt& startAt)
{
    _startAt = startAt == 2 ? START_ANY_POINT : startAt;
}

void TaskLine::initAllPoints()
{
    // The black dot list is emptied as well, so addBlackDots() has to run again to keep dot i
    // matched to point i.
    _points.clear();
    _traced.clear();
    _segmentInfo.clear();
    _blackDots.clear();
    for (const TaskLineSegment& segment : _segments) {
        int first = static_cast<int>(_points.size());
        int n = segment._numTestPoints;
        if (n < 1) {
            n = 1;
        } else if (n > TaskLineSegment::MAX_TEST_POINTS) {
            n = TaskLineSegment::MAX_TEST_POINTS;
        }
        // t counts up from 0 while it stays at or below ONE, so the last sample can fall short of
        // 1. For example, n = 20 gives step 3276 and samples 0 to 65520, 21 points; n = 3 gives
        // step 21845 and 4 points ending at 65535.
        int32_t step = ONE / n;
        for (int32_t t = 0; t <= ONE; t += step) {
            _points.push_back(segment.func(tFixed::fromRaw(t)));
            _traced.push_back(false);
        }
        SegmentInfo info;
        info.firstIndex = first;
        info.lastIndex = static_cast<int>(_points.size()) - 1;
        // The first, last and middle index of this segment within _points. verifyBegin() uses
        // first and last to find which segment holds a point.
        info.middleIndex = (info.firstIndex + info.lastIndex) / 2;
        _segmentInfo.push_back(info);
    }
    // The default path covers the whole list, first point to last.
    _startIndex = 0;
    _endIndex = static_cast<int>(_points.size()) - 1;
    _currentIndex = 0;
    _direction = 0;
    _segmentIndex = 0;
    _tracedCount = 0;
}

void TaskLine::addBlackDots(SceneManager& scene, boost::shared_ptr<Node> parent, const int& screenHeight)
{
    for (const Vector2<tFixed>& p : _points) {
        SpritePtr dot = scene.getSprite(BLACK_DOT, PixelFormat::RGBA4444);
        // Each dot sits 5 pixels left of and below its point after y is flipped into the parent's
        // frame: point (100, 40) with height 240 lands at (95, 195). Dots start hidden;
        // showBlackDotsOnLine() reveals the traced ones.
        dot->movePosition(Vector3<tFixed>(p.x - tFixed(5), tFixed(screenHeight) - (p.y + tFixed(5)), BLACK_DOT_DEPTH));
        dot->cullMode = CullingMode::ALWAYS;
        if (parent) {
            parent->addChild(dot);
        }
        _blackDots.push_back(dot);
    }
}

void TaskLine::addDebugDots(SceneManager& scene, boost::shared_ptr<Node> parent, const int& screenHeight)
{
    for (TaskLineSegment& segment : _segments) {
        segment.addDebugDots(scene, parent, screenHeight, _radius);
    }
}

void TaskLine::toggleDebugDots(const bool& on)
{
    for (TaskLineSegment& segment : _segments) {
        segment.toggleDebugDots(on);
    }
}

void TaskLine::initGuideDots(SceneManager& scene)
{
    int n = static_cast<int>(_points.size());
    // Needs at least two points and valid start and end indices, because the green dots sit on the
    // start point and the red dots on the end point.
    if (n < 2 || _startIndex < 0 || _startIndex >= n || _endIndex < 0 || _endIndex >= n) {
        return;
    }
    // Even slots get a green dot at _startIndex and odd slots a red dot at _endIndex; all four
    // start hidden.
    for (int slot = 0; slot < 4; ++slot) {
        bool green = slot % 2 == 0;
        const Vector2<tFixed>& p = _points[green ? _startIndex : _endIndex];
        SpritePtr dot = scene.getSprite(green ? GREEN_DOT : RED_DOT, PixelFormat::RGBA4444);
        _guideDots[slot] = dot;
        dot->movePosition(Vector3<tFixed>(p.x - tFixed(5), tFixed(235) - p.y, GUIDE_DOT_DEPTH));
        dot->cullMode = CullingMode::ALWAYS;
    }
}

boost::shared_ptr<Geometry> TaskLine::getStartGuideDot()
{
    return _startAt == START_FIRST ? _guideDots[0] : _guideDots[1];
}

boost::shared_ptr<Geometry> TaskLine::getEndGuideDot()
{
    return _startAt == START_FIRST ? _guideDots[1] : _guideDots[0];
}

void TaskLine::setGuideDotCullingMode(const int& index, const CullingMode::Type& mode)
{
    if (index < 0 || index >= static_cast<int>(_guideDots.size()) || !_guideDots[index]) {
        return;
    }
    _guideDots[index]->cullMode = mode;
}

void TaskLine::showBlackDotsOnLine()
{
    for (size_t i = 0; i < _blackDots.size(); ++i) {
        if (_blackDots[i]) {
            // A dot without a matching traced flag stays hidden.
            bool traced = i < _traced.size() && _traced[i];
            _blackDots[i]->cullMode = traced ? CullingMode::NEVER : CullingMode::ALWAYS;
        }
    }
}

void TaskLine::newAnswer()
{
    _endIndex = static_cast<int>(_points.size()) - 1;
    _startIndex = 0;
    _currentIndex = 0;
    _restoreIndex = 0;
    _direction = 0;
    _segmentIndex = 0;
    _tracedCount = 0;
    for (size_t i = 0; i < _points.size(); ++i) {
        if (i < _traced.size()) {
            _traced[i] = false;
        }
        if (i < _blackDots.size() && _blackDots[i]) {
            _blackDots[i]->cullMode = CullingMode::ALWAYS;
        }
    }
}

bool TaskLine::isComplete()
{
    // Half is rounded down by integer division, so 21 points need 10 traced. setPath() flags the
    // start point without counting it, so within this class only advanceTo() raises the count.
    return _tracedCount >= static_cast<int>(_points.size()) / 2;
}

int TaskLine::getClosestPointID(const Vector2<tFixed>& point)
{
    const long radius = _radius;
    // A starting bound that any point passing vVerifyDist() replaces when its vDist() is smaller.
    int best = 100000;
    int id = -1;
    for (size_t i = 0; i < _points.size(); ++i) {
        if (Task::vVerifyDist(_points[i], point, radius)) {
            int distance = Task::vDist(_points[i], point);
            if (distance < best) {
                best = distance;
                id = static_cast<int>(i);
            }
        }
    }
    return id;
}

void TaskLine::setPath(const Vector2<tFixed>& point, const int& segment, const int& start, const int& direction,
                       const int& end)
{
    (void)point;
    _segmentIndex = segment;
    _startIndex = start;
    _currentIndex = start;
    _direction = direction;
    _endIndex = end;
    // The start point is flagged traced, but _tracedCount is left unchanged.
    if (start >= 0 && start < static_cast<int>(_traced.size())) {
        _traced[start] = true;
    }
    std::cout << "PATH: Point[" << start << "] -> Point[" << end << "] - DIR[" << direction << "]" << std::endl;
}

bool TaskLine::verifyBegin(const Vector2<tFixed>& point)
{
    const int n = static_cast<int>(_points.size());
    if (n == 0 || _startIndex < 0 || _startIndex >= n || _endIndex < 0 || _endIndex >= n) {
        return false;
    }
    const int s = static_cast<int>(_segments.size());
    const long radius = _radius;
    bool nearStart = Task::vVerifyDist(point, _points[_startIndex], radius);
    switch (_startAt) {
    // The start point is tried before the end point, so a press near both begins a forward stroke:
    // 0 to n - 1, direction 1, first segment. A press near only the end gives n - 1 to 0,
    // direction -1, last segment.
    case START_EITHER_END:
        if (nearStart) {
            setPath(point, 0, 0, 1, n - 1);
            return true;
        }
        if (Task::vVerifyDist(point, _points[_endIndex], radius)) {
            setPath(point, s - 1, n - 1, -1, 0);
            return true;
        }
        return false;
    case START_FIRST:
        if (nearStart) {
            setPath(point, 0, 0, 1, n - 1);
            return true;
        }
        return false;
    case START_LAST:
        if (Task::vVerifyDist(point, _points[_endIndex], radius)) {
            setPath(point, s - 1, n - 1, -1, 0);
            return true;
        }
        return false;
    // The closest point becomes both start and end with direction 0, and isNearLine() picks the
    // direction from the first drag. The segment is the first whose index range holds the point,
    // or 0 if none does.
    case START_ANY_POINT: {
        int b = getClosestPointID(point);
        if (b == -1) {
            return false;
        }
        int segment = 0;
        for (size_t j = 0; j < _segmentInfo.size(); ++j) {
            if (_segmentInfo[j].firstIndex <= b && b <= _segmentInfo[j].lastIndex) {
                segment = static_cast<int>(j);
                break;
            }
        }
        setPath(point, segment, b, 0, b);
        return true;
    }
    default:
        return false;
    }
}

int TaskLine::wrapIndex(int k) const
{
    uint32_t n = static_cast<uint32_t>(_points.size());
    // For k from -n upward this is k modulo n: with 21 points, -1 gives 20 and 22 gives 1, because
    // the unsigned sum wraps a negative k back into range.
    return static_cast<int>((static_cast<uint32_t>(k) + n) % n);
}

void TaskLine::advanceTo(int index)
{
    if (!_traced[index]) {
        _traced[index] = true;
        ++_tracedCount;
    }
    _currentIndex = index;
}

bool TaskLine::isNearLine(const Vector2<tFixed>& point)
{
    if (_points.empty()) {
        return false;
    }
    const int c = _currentIndex;
    const long radius = _radius;
    if (_direction != 0) {
        const int d = _direction;
        // With a direction set, the code tests the two points behind, the current one and the two
        // ahead. Any hit passes, but only hits ahead (k 3 and 4) advance. When both ahead points
        // hit, the farther one, visited last, becomes current: at c = 5 and d = 1, hits at 6 and 7
        // leave the current index at 7 and count both.
        const int candidates[5] = {c - 2 * d, c - d, c, c + d, c + 2 * d};
        bool passed = false;
        for (int k = 0; k < 5; ++k) {
            int index = wrapIndex(candidates[k]);
            if (Task::vVerifyDist(_points[index], point, radius)) {
                passed = true;
                if (k >= 3) {
                    advanceTo(index);
                }
            }
        }
        return passed;
    }

    // Without a direction, the ten points on each side of the current one are tested.
    bool ahead = false;
    bool behind = false;
    bool on = false;
    for (int offset = -10; offset <= 10; ++offset) {
        if (Task::vVerifyDist(point, _points[wrapIndex(c + offset)], radius)) {
            if (offset > 0) {
                ahead = true;
            } else if (offset < 0) {
                behind = true;
            } else {
                on = true;
            }
        }
    }
    // Hits on one side only fix the direction and move the current point three steps that way
    // without marking anything traced: ahead-only hits at c = 8 set direction 1 and current 11.
    // Hits on both sides, or on the current point, pass but leave the direction open.
    if (ahead != behind) {
        _direction = ahead ? 1 : -1;
        _currentIndex = wrapIndex(ahead ? c + 3 : c - 3);
        std::cout << "ADJUST PATH: Point[" << _startIndex << "] -> Point[" << _endIndex << "] - DIR[" << _direction
                  << "]" << std::endl;
        std::cout << "DIRECTION CHOSEN: " << _direction << std::endl;
        std::cout << "SEGMENT CHOSEN: " << _segmentIndex << std::endl;
        return true;
    }
    return (ahead && behind) || on;
}

void TaskLine::loadRestorePoint()
{
    const int n = static_cast<int>(_points.size());
    if (n == 0 || _restoreIndex < 0 || _restoreIndex >= n || _endIndex < 0 || _endIndex >= n) {
        return;
    }
    // The stroke restarts from _restoreIndex. Guide dots 2 and 3 move to the restore and end
    // points, with y flipped against 240 and no offset.
    _startIndex = _restoreIndex;
    _currentIndex = _restoreIndex;
    const Vector2<tFixed>& restore = _points[_restoreIndex];
    const Vector2<tFixed>& end = _points[_endIndex];
    Vector3<tFixed> endPosition(end.x, tFixed(240) - end.y, GUIDE_DOT_DEPTH);
    if (_guideDots[2]) {
        _guideDots[2]->setPosition(Vector3<tFixed>(restore.x, tFixed(240) - restore.y, GUIDE_DOT_DEPTH));
    }
    if (_guideDots[3]) {
        _guideDots[3]->setPosition(endPosition);
    }
    std::cout << "LOAD_RESTORE_PT[" << _restoreIndex << "]: " << whole(endPosition.x) << ", " << whole(endPosition.y)
              << std::endl;
}

bool TaskLine::isSingleDot() const
{
    const int n = static_cast<int>(_points.size());
    // Only lines of one or two points can qualify, and their start and end samples must be at the
    // same position.
    if (n == 0 || n > 2 || _startIndex < 0 || _startIndex >= n || _endIndex < 0 || _endIndex >= n) {
        return false;
    }
    return _points[_startIndex] == _points[_endIndex];
}

} // namespace Tolvane
