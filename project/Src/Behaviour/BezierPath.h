#ifndef SNORVEL_BEZIERPATH_H
#define SNORVEL_BEZIERPATH_H

#include "Behaviour/BezierCurve.h"

#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Scene/Node.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Tolvane {

class SceneManager;

// A polyline of sampled Bézier curves with the cumulative distance of every point,
// walked by distance.  Answers type tests as a Node.
class BezierPath : public Node {
public:
    struct PointInfo {
        Vector2<tFixed> point;
        tFixed distance; // polyline length from the first point
    };

    BezierPath();
    ~BezierPath() override;

    // Samples the curve and appends its samples; a first sample equal (bitwise) to
    // the path's last point is not repeated.
    void addBezierCurve(const eBezierCurveType& type, const tFixed& spacing, const Vector2<tFixed>* points,
                        const bool& show);
    void calcDistances();
    // The point at that distance; moves the current index.  (0, 0) and no change
    // with fewer than two points.
    Vector2<tFixed> moveAlongPath(const tFixed& distance);
    bool isDone() const { return currentIndex >= static_cast<int32_t>(points.size()); }
    void clearPath();
    void toggleMarkers(const bool& show);
    // Display markers would be made here; none are.
    void loadMarkers(SceneManager& scenes, const int& count);
    void incCurrPosition();
    // Whole-unit proximity of the current point; true past the end.
    bool isAtCurrPoint(const Vector2<tFixed>& point, const int32_t& radius) const;

    std::vector<PointInfo> points;
    int32_t currentIndex;
    bool markersShown;
    std::vector<NodePtr> markers;

private:
    BezierCurve scratch; // reused by addBezierCurve, so a new leg does not allocate
};

typedef boost::shared_ptr<BezierPath> BezierPathPtr;

} // namespace Tolvane

#endif
