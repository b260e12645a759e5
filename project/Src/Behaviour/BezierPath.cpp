/*
 * Builds a walkable polyline from sampled Bézier legs and tracks progress along it. addBezierCurve
 * samples a leg with the reused scratch curve, appends the samples and recomputes the cumulative
 * distances. moveAlongPath maps a travelled distance to a point between the two samples that
 * bracket it and moves currentIndex. incCurrPosition and isAtCurrPoint step through the samples
 * one at a time. When toggleMarkers is on, markers from currentIndex onward are shown and earlier
 * ones are hidden.
 */
#include "Behaviour/BezierPath.h"

#include <Tolvane/Mathematics/SafeMath.h>

#include <cstdlib>

namespace Tolvane {

BezierPath::BezierPath() : currentIndex(0), markersShown(false) {}

BezierPath::~BezierPath()
{
    clearPath();
    markers.clear();
}

void BezierPath::addBezierCurve(const eBezierCurveType& type, const tFixed& spacing,
                                const Vector2<tFixed>* controlPoints, const bool& show)
{
    const std::vector<Vector2<tFixed>>& samples = scratch.create(type, spacing, controlPoints);
    std::size_t first = 0;
    // The exact comparison drops the joint only when the new leg starts on the identical last
    // point. A leg starting one raw unit away keeps both points and a near-zero chord.
    if (!points.empty() && !samples.empty() && points.back().point == samples[0]) {
        first = 1;
    }
    for (std::size_t i = first; i < samples.size(); ++i) {
        const Vector2<tFixed>& s = samples[i];
        // Marker slots are indexed by the point's position in the whole path. Points beyond the
        // marker count get no marker.
        if (show && points.size() < markers.size()) {
            const NodePtr& marker = markers[points.size()];
            if (marker) {
                marker->setPosition(Vector3<tFixed>(s.x, s.y, tFixed(0)));
                addChild(marker);
            }
        }
        PointInfo info;
        info.point = s;
        info.distance = tFixed(0);
        points.push_back(info);
    }
    // Recomputes from the first point so the new leg's distances continue the previous total. The
    // toggle then applies culling to the markers just added.
    calcDistances();
    toggleMarkers(markersShown);
}

void BezierPath::calcDistances()
{
    // The first point keeps the 0 distance it was given on append. Later points store the running
    // 64-bit sum cut to a 32-bit raw value.
    int64_t sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        sum += BezierCurve::chordLength(points[i - 1].point, points[i].point);
        points[i].distance = tFixed::fromRaw(static_cast<int32_t>(sum));
    }
}

Vector2<tFixed> BezierPath::moveAlongPath(const tFixed& distance)
{
    Vector2<tFixed> result;
    const std::size_t n = points.size();
    std::size_t stop = 0;
    // Finds the first sample whose distance exceeds the request. With distances 0, 5 and 12, a
    // request of 7 stops at i = 2 and returns the second point moved 2 units toward the third.
    for (std::size_t i = 1; i < n; ++i) {
        if (distance < points[i].distance) {
            stop = i;
            break;
        }
        // Reaching the last sample without a stop means the distance is at or past the end. The
        // end point is returned, and an index equal to the count makes isDone true.
        if (i == n - 1) {
            result = points[i].point;
            currentIndex = static_cast<int32_t>(n);
        }
    }
    if (stop != 0) {
        const PointInfo& from = points[stop - 1];
        Vector2<tFixed> dir = points[stop].point - from.point;
        // Normalised so that multiplying by the remaining distance moves exactly that many units.
        SafeMath::safeNormalize(dir);
        result = from.point + dir * (distance - from.distance);
        currentIndex = static_cast<int32_t>(stop);
    }
    // Re-culls so markers behind the new index are hidden.
    toggleMarkers(markersShown);
    return result;
}

void BezierPath::clearPath()
{
    currentIndex = 0;
    points.clear();
    removeAllChildren();
}

void BezierPath::toggleMarkers(const bool& show)
{
    markersShown = show;
    // Hides every marker first, then shows those from the current index on, so a marker behind the
    // index stays hidden.
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (markers[i]) {
            markers[i]->cullMode = CullingMode::ALWAYS;
        }
    }
    if (!show || currentIndex < 0) {
        return;
    }
    for (std::size_t i = static_cast<std::size_t>(currentIndex); i < points.size() && i < markers.size(); ++i) {
        if (markers[i]) {
            markers[i]->cullMode = CullingMode::NEVER;
        }
    }
}

void BezierPath::loadMarkers(SceneManager&, const int&) {}

void BezierPath::incCurrPosition()
{
    // Does nothing once past the end. Otherwise it hides the passed point's marker before
    // advancing.
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(points.size())) {
        return;
    }
    if (static_cast<std::size_t>(currentIndex) < markers.size() && markers[currentIndex]) {
        markers[currentIndex]->cullMode = CullingMode::ALWAYS;
    }
    ++currentIndex;
}

bool BezierPath::isAtCurrPoint(const Vector2<tFixed>& point, const int32_t& radius) const
{
    // Past the end counts as arrived, so a caller waiting on arrival is not held.
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(points.size())) {
        return true;
    }
    const Vector2<tFixed>& p = points[currentIndex].point;
    // Compares whole units only. The box test rejects far points before squaring. With radius 3,
    // dx = dy = 2 passes (8 ≤ 9), and dx = 3, dy = 1 fails (10 > 9).
    const int64_t dx = static_cast<int64_t>(p.x.toInt()) - point.x.toInt();
    const int64_t dy = static_cast<int64_t>(p.y.toInt()) - point.y.toInt();
    const int64_t r = radius;
    if (std::llabs(dx) > r || std::llabs(dy) > r) {
        return false;
    }
    return dx * dx + dy * dy <= r * r;
}

} // namespace Tolvane
