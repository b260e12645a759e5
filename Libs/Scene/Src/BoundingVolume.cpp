/*
 * Holds what the bounding volumes share: a center, a radius and an alwaysHit flag. Create gives a
 * BoundingBox as the default shape, requireArgument asserts non-null, and computeFromBuffer hands
 * set 0 of a buffer's positions to the subclass's computeFromPositions.
 */
#include <Tolvane/Scene/BoundingVolume.h>

#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Mathematics/MathAssert.h>
#include <Tolvane/Scene/BoundingBox.h>

namespace Tolvane {

BoundingVolume* BoundingVolume::Create()
{
    return new BoundingBox();
}

BoundingVolume::BoundingVolume() : center(), radius(), alwaysHit(false) {}

void BoundingVolume::requireArgument(const void* p)
{
    TOLVANE_MATH_ASSERT(p != nullptr);
}

void BoundingVolume::computeFromBuffer(BoundingVolume& bound, const boost::shared_ptr<VertexBuffer>& vertices)
{
    requireArgument(vertices.get());
    // An empty buffer leaves the bound unchanged.
    if (vertices->vertexCount < 1) {
        return;
    }
    bound.computeFromPositions(vertices->getPositions(0), vertices->vertexCount);
}

} // namespace Tolvane
