#ifndef SNORVEL_BEZIERCURVE_H
#define SNORVEL_BEZIERCURVE_H

#include <Tolvane/Mathematics/Vector2.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Tolvane {

// Curve kind; any other value evaluates to (0, 0) everywhere.
enum eBezierCurveType : int32_t {
    eBezierQuadratic = 1, // one control point
    eBezierCubic = 2      // two control points
};

// One quadratic or cubic Bézier curve in the ground plane, in 16.16, sampled at a
// density that follows its length.
class BezierCurve {
public:
    BezierCurve();

    // points: start, end, first control, second control (always four).  Samples the
    // curve and returns the samples, valid while the curve lives.
    const std::vector<Vector2<tFixed>>& create(const eBezierCurveType& type, const tFixed& spacing,
                                               const Vector2<tFixed>* points);

    // The point at t (0..1.0).
    Vector2<tFixed> func(const tFixed& t) const;

    // Number of samples from the length of 20 chords; stored and returned.
    int32_t calcNumTestPoints();
    // Samples at every 1/count while t <= 1.0.
    void calcAllPoints();

    eBezierCurveType type;
    int32_t numTestPoints;
    tFixed spacing;
    Vector2<tFixed> startPoint;
    Vector2<tFixed> endPoint;
    Vector2<tFixed> control1;
    Vector2<tFixed> control2;
    std::vector<Vector2<tFixed>> points;

    // Chord length as the sampler measures it (16.16, through single precision).
    // Squares are summed in 64 bits, so long chords do not wrap.
    static int64_t chordLength(const Vector2<tFixed>& a, const Vector2<tFixed>& b);
};

} // namespace Tolvane

#endif
