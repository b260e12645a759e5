#ifndef TESTS_SCENE_SCENETESTUTIL_H
#define TESTS_SCENE_SCENETESTUTIL_H

#include <Tolvane/Scene/BoundingBox.h>
#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Foundation/TraceListener.h>

#include <tFixed.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SceneTest {

using Tolvane::Vector3;
typedef Vector3<tFixed> V3;

inline tFixed F(double d) { return tFixed(d); }
inline V3 V(double x, double y, double z) { return V3(F(x), F(y), F(z)); }

// A geometry of one triangle (or the given positions) with a bound.
class TestGeometry : public Tolvane::Geometry {
public:
    TestGeometry() : Geometry(makeVertices({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}), Tolvane::IndexBufferPtr()) {}
    explicit TestGeometry(const std::vector<V3>& points) : Geometry(makeVertices(points), Tolvane::IndexBufferPtr())
    {
    }
    Tolvane::PrimitiveType::Type getPrimitiveType() const override { return Tolvane::PrimitiveType::TRIANGLES; }

    static Tolvane::VertexBufferPtr makeVertices(const std::vector<V3>& points)
    {
        Tolvane::VertexAttributes a;
        a.positionSets = 1;
        Tolvane::VertexBufferPtr vb(new Tolvane::VertexBuffer(a, static_cast<int>(points.size())));
        tFixed* p = vb->getPositions(0);
        for (const V3& v : points) {
            *p++ = v.x;
            *p++ = v.y;
            *p++ = v.z;
        }
        return vb;
    }
};

// The box a spatial's bound holds (every scene bound starts as a box).
inline Tolvane::BoundingBox& box(const boost::shared_ptr<Tolvane::BoundingVolume>& b)
{
    Tolvane::BoundingBox* bb = Tolvane::typeCast<Tolvane::BoundingBox>(b.get());
    EXPECT_NE(nullptr, bb);
    return *bb;
}

// Counts how often each spatial really recomputes its world transform.
template <class Base>
class Counting : public Base {
public:
    using Base::Base;
    int transformsComputed = 0;
    int boundsComputed = 0;
    void updateWorld(unsigned int now) override
    {
        if (!this->transformCurrent) {
            ++transformsComputed;
        }
        Base::updateWorld(now);
    }
    void updateWorldBound() override
    {
        if (!this->boundCurrent) {
            ++boundsComputed;
        }
        Base::updateWorldBound();
    }
};

// Turns the diagnostics facility on for one test and collects what it writes.
class Reporting : public Tolvane::TraceListener {
public:
    Reporting() : TraceListener(0xFFFFFFFFu)
    {
        Tolvane::Debug::setReporting(true);
        Tolvane::Debug::resetFailedAssertions();
        Tolvane::Debug::addListener(this);
    }
    ~Reporting() override
    {
        Tolvane::Debug::removeListener(this);
        Tolvane::Debug::setReporting(false);
    }
    void writeMessage(const std::string& message) override { text += message; }
    uint32_t failures() const { return Tolvane::Debug::getFailedAssertionCount(); }

    std::string text;
};

} // namespace SceneTest

#endif
