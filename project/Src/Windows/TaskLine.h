#ifndef SNORVEL_TASKLINE_H
#define SNORVEL_TASKLINE_H

#include "Windows/SegmentInfo.h"
#include "Windows/TaskLineSegment.h"

#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Spatial.h>

#include <tFixed.h>

#include <array>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// Where a stroke may begin.  A file's 2 is kept as 3; other values accept nothing.
enum eStartAt : int { START_EITHER_END = -1, START_FIRST = 0, START_LAST = 1, START_ANY_POINT = 3 };

// One traceable line of a task: its segments, every sample of them as one point
// list, the progress of the current stroke and the dots that show it.  A value
// type: copies share the dot nodes.
//
// Points are screen pixels (origin top-left, y down) as 16.16 values; dots are
// placed for a parent in the UI frame (y up), a point (x, y) going to (x, H - y).
class TaskLine {
public:
    TaskLine();

    // Stores the start rule; 2 is stored as 3.
    void setValidStartPt(const eStartAt& startAt);
    // Samples every segment into _points, one untraced flag each, records where
    // each segment lies, and resets the indices.
    void initAllPoints();

    // One hidden black dot per point, added to parent.
    void addBlackDots(SceneManager& scene, boost::shared_ptr<Node> parent, const int& screenHeight);
    // Each segment's debug dots, scaled by this line's radius.
    void addDebugDots(SceneManager& scene, boost::shared_ptr<Node> parent, const int& screenHeight);
    void toggleDebugDots(const bool& on);
    // The four hidden guide dots, for a line of at least two points; the owner adds
    // them to its node.
    void initGuideDots(SceneManager& scene);
    // Guide dot 0 for START_FIRST, else 1 (empty before initGuideDots).
    boost::shared_ptr<Geometry> getStartGuideDot();
    // Guide dot 1 for START_FIRST, else 0.
    boost::shared_ptr<Geometry> getEndGuideDot();
    // Slots outside 0-3 and empty slots are ignored.
    void setGuideDotCullingMode(const int& index, const CullingMode::Type& mode);
    // Black dot i shown when point i is traced, else hidden.
    void showBlackDotsOnLine();
    // A new attempt: the whole line from its first to its last point, nothing traced.
    void newAnswer();

    // Stroke checking.
    // Enough points reached by advancing: at least half of them.
    bool isComplete();
    // The nearest point within the radius (lowest index on ties), or -1.
    int getClosestPointID(const Vector2<tFixed>& point);
    void setPath(const Vector2<tFixed>& point, const int& segment, const int& start, const int& direction,
                 const int& end);
    // The press test by start rule; sets the path when it passes.
    bool verifyBegin(const Vector2<tFixed>& point);
    // The drag test; advances the progress.
    bool isNearLine(const Vector2<tFixed>& point);
    // Back to the restore point after leaving the line.
    void loadRestorePoint();

    // At most two points, the start point equal to the end point.
    bool isSingleDot() const;

    int _questionId;
    int _startAt; // eStartAt, or a file's value outside it
    int _radius;  // whole pixels
    bool _undoStroke;
    std::string _overlay;
    std::string _overlay2;
    std::string _dashedOverlay;
    std::string _fixedOverlay;
    std::vector<Vector2<tFixed>> _points;
    std::vector<bool> _traced;
    std::vector<SegmentInfo> _segmentInfo;
    std::vector<boost::shared_ptr<Geometry>> _blackDots;
    int _startIndex;
    int _endIndex;
    int _currentIndex;
    int _restoreIndex;
    int _direction;
    int _segmentIndex;
    int _tracedCount;
    bool _useThinBrush;
    std::vector<TaskLineSegment> _segments;
    // 0 green and 1 red as first placed, 2 green and 3 red for the restore point.
    std::array<boost::shared_ptr<Geometry>, 4> _guideDots;

private:
    // Index k wrapped into the point list, on unsigned values.
    int wrapIndex(int k) const;
    // Marks point index traced (counted once) and makes it the current point.
    void advanceTo(int index);
};

} // namespace Tolvane

#endif
