#ifndef TESTS_SCENE_SCENETESTUTIL_H
#define TESTS_SCENE_SCENETESTUTIL_H

#include "../Graphics/GraphicsTestUtil.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/TraceListener.h>
#include <Tolvane/Scene/BoundingBox.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/Node.h>

#include <tFixed.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SceneTest {

using GraphicsTest::F;
using GraphicsTest::Reporting;
using GraphicsTest::V;
using GraphicsTest::V3;
using Tolvane::Vector3;

// A geometry of one triangle (or the given positions) with a bound.
class TestGeometry : public Tolvane::Geometry {
public:
    TestGeometry() : Geometry(makeVertices({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}), Tolvane::IndexBufferPtr()) {}
    explicit TestGeometry(const std::vector<V3>& points) : Geometry(makeVertices(points), Tolvane::IndexBufferPtr()) {}
    Tolvane::PrimitiveType::Type getPrimitiveType() const override { return Tolvane::PrimitiveType::TRIANGLES; }

    static Tolvane::VertexBufferPtr makeVertices(const std::vector<V3>& points)
    {
        return GraphicsTest::makeVertices(points);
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

} // namespace SceneTest

#endif
