/*
 * Evaluates one Bézier segment and sets how densely it is sampled from its length. func() is the
 * shared evaluator: measureLength() walks it in 20 chords, and calcNumTestPoints() turns that
 * length and a radius into _numTestPoints. addDebugDots() and the owning line both sample func()
 * with a step of 1 / _numTestPoints, so they follow whatever count is set when they run.
 */
#include "Windows/TaskLineSegment.h"

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

#include <cmath>
#include <cstdint>
#include <iostream>

namespace Tolvane {

namespace {

const int32_t ONE = tFixed::ONE_RAW;
// Sampling step of the length measure: 20 chords up to t = 20 x 3276.
const int32_t MEASURE_STEP = 3276;
// 0.7 as 16.16.
const tFixed DOT_DEPTH = tFixed::fromRaw(45875);

// The low 32 bits as a 16.16 value.
tFixed wrapped(int64_t raw)
{
    return tFixed::fromRaw(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(raw))));
}

// |d| of a difference of two 32-bit values: below 2^32, so its square fits 64 bits.
uint64_t magnitude(int64_t d)
{
    return static_cast<uint64_t>(d < 0 ? -d : d);
}

} // namespace

TaskLineSegment::TaskLineSegment() : _numTestPoints(DEFAULT_TEST_POINTS) {}

Vector2<tFixed> TaskLineSegment::func(const tFixed& t) const
{
    // Bernstein form with u = 1 - t. Because _points holds start, end, then the control points,
    // the quadratic is u²·s + 2ut·c + t²·e and the cubic is u³·s + 3u²t·c1 + 3ut²·c2 + t³·e.
    const tFixed u = tFixed(1) - t;
    if (_points.size() == 3) {
        const Vector2<tFixed>& s = _points[0];
        const Vector2<tFixed>& e = _points[1];
        const Vector2<tFixed>& c = _points[2];
        tFixed a = u * u;
        tFixed b = (u + u) * t;
        tFixed d = t * t;
        return Vector2<tFixed>(a * s.x + b * c.x + d * e.x, a * s.y + b * c.y + d * e.y);
    }
    if (_points.size() == 4) {
        const Vector2<tFixed>& s = _points[0];
        const Vector2<tFixed>& e = _points[1];
        const Vector2<tFixed>& c1 = _points[2];
        const Vector2<tFixed>& c2 = _points[3];
        tFixed u3 = u + u + u;
        tFixed a = (u * u) * u;
        tFixed b = t * (u3 * u);
        tFixed c = t * (u3 * t);
        tFixed d = t * (t * t);
        return Vector2<tFixed>(a * s.x + b * c1.x + c * c2.x + d * e.x, a * s.y + b * c1.y + c * c2.y + d * e.y);
    }
    return Vector2<tFixed>();
}

int64_t TaskLineSegment::measureLength() const
{
    Vector2<tFixed> previous = _points.empty() ? Vector2<tFixed>() : _points[0];
    int64_t length = 0;
    for (int32_t t = MEASURE_STEP; t <= ONE; t += MEASURE_STEP) {
        Vector2<tFixed> q = func(tFixed::fromRaw(t));
        uint64_t dx = magnitude(static_cast<int64_t>(q.x.raw()) - previous.x.raw());
        uint64_t dy = magnitude(static_cast<int64_t>(q.y.raw()) - previous.y.raw());
        // Each square is shifted back to 16.16, and the root is taken in float pixels. For
        // example, a chord of 3 by 4 pixels gives 9·65536 + 16·65536, root 5, which adds 327680
        // raw.
        uint64_t square = ((dx * dx) >> 16) + ((dy * dy) >> 16);
        float root = std::sqrt(static_cast<float>(square) * (1.0f / 65536.0f));
        length += static_cast<int64_t>(root * 65536.0f);
        previous = q;
    }
    return length;
}

void TaskLineSegment::calcNumTestPoints(const tFixed& radius)
{
    const int64_t length = measureLength();
    // L / (R / 2) as a 16.16 quotient, integer part.
    int64_t half = radius.raw() / 2;
    // Both values are raw, so the quotient is a plain count, 2L / R: a 100-pixel segment (6553600
    // raw) with a 26-pixel radius (half 851968) gives 7. A radius under 2 raw units leaves half at
    // 0 and the count at 1.
    int64_t count = half > 0 ? length / half : 0;
    if (count > MAX_TEST_POINTS) {
        count = MAX_TEST_POINTS;
    }
    if (count <= 0) {
        std::cout << "NUM_TEST_POINTS: " << count << std::endl;
        count = 1;
    }
    _numTestPoints = static_cast<int>(count);
}

void TaskLineSegment::addDebugDots(SpriteManager& sprites, boost::shared_ptr<Node> parent, const int& screenHeight,
                                   const int& radius)
{
    _debugDots.clear();
    int n = _numTestPoints > 0 ? _numTestPoints : 1;
    // The step goes through float, so 1/20 gives 3276. It is kept at least 1 so that the loop
    // ends.
    int32_t step = static_cast<int32_t>(1.0f / static_cast<float>(n) * 65536.0f);
    if (step < 1) {
        step = 1;
    }
    // The scale is radius / 10 in 16.16, keeping the low 32 bits: a radius of 26 gives 170393 raw,
    // about 2.6.
    tFixed scale = wrapped(static_cast<int64_t>(radius) * ONE / 10);
    for (int32_t t = 0; t <= ONE; t += step) {
        SpritePtr dot = sprites.getSprite("task/red_dot.png", PixelFormat::RGBA4444);
        Vector2<tFixed> p = func(tFixed::fromRaw(t));
        dot->setScale(Vector3<tFixed>(scale, scale, tFixed(1)));
        // Each dot is shifted 10 pixels left and 10 down after the y flip.
        dot->setPosition(Vector3<tFixed>(p.x - tFixed(10), tFixed(screenHeight) - (p.y + tFixed(10)), DOT_DEPTH));
        if (parent) {
            parent->addChild(dot);
        }
        _debugDots.push_back(dot);
    }
}

void TaskLineSegment::toggleDebugDots(const bool& on)
{
    for (const boost::shared_ptr<Geometry>& dot : _debugDots) {
        if (dot) {
            dot->cullMode = on ? CullingMode::NEVER : CullingMode::ALWAYS;
        }
    }
}

} // namespace Tolvane
