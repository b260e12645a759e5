#include "Behaviour/BezierCurve.h"

#include <cmath>
#include <limits>

namespace Tolvane {

namespace {

// Raw 16.16 value of 1.0.
const int32_t ONE = 0x10000;
// Twenty steps of this reach 65520, so the measuring chords end at t = 65520/65536, just short of
// the end point.
const int32_t TEST_STEP = 3276; // about 0.05

// 64-bit 16.16 product of two raw values (floor).
int64_t mul64(int64_t a, int64_t b)
{
    // Multiplies in 64 bits before shifting back to 16.16, so the product of two raw values keeps
    // its high bits.
    return (a * b) >> 16;
}

} // namespace

// Type 0 is neither quadratic nor cubic, so func gives (0, 0) until create sets a real type.
BezierCurve::BezierCurve() : type(static_cast<eBezierCurveType>(0)), numTestPoints(20), spacing(10) {}

// Copies the four points, measures the curve, then samples it. The result refers to the member
// vector, so the next create on the same curve overwrites it.
const std::vector<Vector2<tFixed>>& BezierCurve::create(const eBezierCurveType& curveType, const tFixed& curveSpacing,
                                                        const Vector2<tFixed>* controlPoints)
{
    type = curveType;
    spacing = curveSpacing;
    startPoint = controlPoints[0];
    endPoint = controlPoints[1];
    control1 = controlPoints[2];
    control2 = controlPoints[3];
    calcNumTestPoints();
    calcAllPoints();
    return points;
}

Vector2<tFixed> BezierCurve::func(const tFixed& t) const
{
    // Quadratic weights are u², 2ut and t²; at t = 0.5 they are 0.25, 0.5 and 0.25.
    const tFixed u = tFixed(1) - t;
    if (type == eBezierQuadratic) {
        const tFixed uu = u * u;
        // Doubling the raw value multiplies by 2 without a fixed-point multiply.
        const tFixed ut2 = tFixed::fromRaw(u.raw() * 2) * t;
        const tFixed tt = t * t;
        return Vector2<tFixed>(uu * startPoint.x + ut2 * control1.x + tt * endPoint.x,
                               uu * startPoint.y + ut2 * control1.y + tt * endPoint.y);
    }
    if (type == eBezierCubic) {
        const tFixed uu = u * u;
        const tFixed uuu = uu * u;
        // Cubic weights are u³, 3u²t, 3ut² and t³; at t = 0.5 they are 0.125, 0.375, 0.375 and
        // 0.125.
        const tFixed u3 = tFixed::fromRaw(u.raw() * 3);
        const tFixed uut3 = (u3 * u) * t;
        const tFixed utt3 = (u3 * t) * t;
        const tFixed tt = t * t;
        const tFixed ttt = tt * t;
        return Vector2<tFixed>(uuu * startPoint.x + uut3 * control1.x + utt3 * control2.x + ttt * endPoint.x,
                               uuu * startPoint.y + uut3 * control1.y + utt3 * control2.y + ttt * endPoint.y);
    }
    return Vector2<tFixed>();
}

int64_t BezierCurve::chordLength(const Vector2<tFixed>& a, const Vector2<tFixed>& b)
{
    const int64_t dx = static_cast<int64_t>(b.x.raw()) - a.x.raw();
    const int64_t dy = static_cast<int64_t>(b.y.raw()) - a.y.raw();
    // The sum of squares is in raw units. Dividing by 65536 gives squared units, and the root
    // scaled back gives a raw length. For example, dx = 3.0 and dy = 4.0 give s = 25·65536, a root
    // of 5 and a result of 5·65536.
    const int64_t s = mul64(dx, dx) + mul64(dy, dy);
    const float len = std::sqrt(static_cast<float>(s) / 65536.0f) * 65536.0f;
    return static_cast<int64_t>(len);
}

int32_t BezierCurve::calcNumTestPoints()
{
    Vector2<tFixed> previous = startPoint;
    int64_t sum = 0;
    for (int32_t t = TEST_STEP; t <= ONE; t += TEST_STEP) {
        const Vector2<tFixed> p = func(tFixed::fromRaw(t));
        sum += chordLength(previous, p);
        previous = p;
    }
    // Aims for one sample per half spacing of length. A 100-unit curve at spacing 10 has half =
    // 5.0 and count = 20. A spacing below two raw units makes half 0, which falls back to one
    // sample.
    const int32_t half = spacing.raw() / 2;
    int64_t count = half > 0 ? sum / half : 0;
    if (count <= 0) {
        count = 1;
    }
    if (count > std::numeric_limits<int32_t>::max()) {
        count = std::numeric_limits<int32_t>::max();
    }
    numTestPoints = static_cast<int32_t>(count);
    return numTestPoints;
}

void BezierCurve::calcAllPoints()
{
    // The step is 65536/count, so count 20 gives 3276 and t runs 0 to 65520 in 21 points. Count 1
    // gives step 65536, which yields only the start and end points.
    const int32_t count = numTestPoints > 0 ? numTestPoints : 1;
    int32_t step = ONE / count;
    if (step < 1) {
        step = 1; // more samples than raw steps: one per raw unit
    }
    // Cleared so a reused curve does not keep the previous leg's samples.
    points.clear();
    for (int32_t t = 0; t <= ONE; t += step) {
        points.push_back(func(tFixed::fromRaw(t)));
    }
}

} // namespace Tolvane
