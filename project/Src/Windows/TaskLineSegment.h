#ifndef SNORVEL_TASKLINESEGMENT_H
#define SNORVEL_TASKLINESEGMENT_H

#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/SpriteManager.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// One quadratic or cubic Bézier piece of a traced line, in screen pixels (origin
// top-left, y down) as 16.16 values.  A value type: copies share the dot nodes.
class TaskLineSegment {
public:
    // Test points of a fresh segment.
    static const int DEFAULT_TEST_POINTS = 20;
    // Upper bound on test points: the sampling step 1/n stays at least one raw unit.
    static const int MAX_TEST_POINTS = 65536;

    TaskLineSegment();

    // The point at t in [0, 1]: quadratic with three points, cubic with four,
    // (0, 0) with any other number.
    Vector2<tFixed> func(const tFixed& t) const;
    // The sum of 20 chords from the start point to t = 20 x 3276 / 65536, as raw
    // 16.16 (64 bits: a chord to (0, 0) from a far start point does not fit 32).
    int64_t measureLength() const;
    // Test points from the measured length and the tolerance radius (a tFixed):
    // 2 L / radius, at least 1 (reported when it comes out below) and at most
    // MAX_TEST_POINTS.
    void calcNumTestPoints(const tFixed& radius);
    // One red dot per sample under parent, scaled radius / 10.
    void addDebugDots(SpriteManager& sprites, boost::shared_ptr<Node> parent, const int& screenHeight,
                      const int& radius);
    void toggleDebugDots(const bool& on);

    int _numTestPoints;
    // Start, end, then the control points.
    std::vector<Vector2<tFixed>> _points;
    std::vector<boost::shared_ptr<Geometry>> _debugDots;
};

} // namespace Tolvane

#endif
