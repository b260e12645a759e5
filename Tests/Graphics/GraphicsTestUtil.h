/*
 * Shared helpers for the graphics tests. V3, F and V build fixed-point vectors from doubles.
 * makeVertices packs points into a buffer with one position set. Reporting switches Debug
 * reporting on for its own lifetime, zeroes the failed-assertion count and collects every message
 * in text, so it must be built before the calls whose failures a test counts.
 */
#ifndef TESTS_GRAPHICS_GRAPHICSTESTUTIL_H
#define TESTS_GRAPHICS_GRAPHICSTESTUTIL_H

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/TraceListener.h>
#include <Tolvane/Graphics/VertexBuffer.h>

#include <tFixed.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GraphicsTest {

using Tolvane::Vector3;
typedef Vector3<tFixed> V3;

inline tFixed F(double d)
{
    return tFixed(d);
}
inline V3 V(double x, double y, double z)
{
    return V3(F(x), F(y), F(z));
}

// A vertex buffer holding one position set with the given points.
inline Tolvane::VertexBufferPtr makeVertices(const std::vector<V3>& points)
{
    Tolvane::VertexAttributes a;
    a.positionSets = 1;
    // getPositions(0) is the start of the position channel, and each point fills three consecutive
    // words x, y, z, which matches the 12-byte stride per vertex.
    Tolvane::VertexBufferPtr vb(new Tolvane::VertexBuffer(a, static_cast<int>(points.size())));
    tFixed* p = vb->getPositions(0);
    for (const V3& v : points) {
        *p++ = v.x;
        *p++ = v.y;
        *p++ = v.z;
    }
    return vb;
}

// Turns the diagnostics facility on for one test and collects what it writes.
class Reporting : public Tolvane::TraceListener {
public:
    Reporting() : TraceListener(0xFFFFFFFFu)
    {
        Tolvane::Debug::setReporting(true);
        Tolvane::Debug::resetFailedAssertions();
        Tolvane::Debug::addListener(this);
    }
    // The listener is removed before reporting is switched off, so the listener is already gone
    // when reporting stops.
    ~Reporting() override
    {
        Tolvane::Debug::removeListener(this);
        Tolvane::Debug::setReporting(false);
    }
    void writeMessage(const std::string& message) override { text += message; }
    uint32_t failures() const { return Tolvane::Debug::getFailedAssertionCount(); }

    std::string text;
};

} // namespace GraphicsTest

#endif
