#ifndef TOLVANE_BOUNDINGSPHERE_H
#define TOLVANE_BOUNDINGSPHERE_H

#include <Tolvane/Scene/BoundingVolume.h>

namespace Tolvane {

// A sphere: the base's centre and radius.  The ray test runs in single
// precision and expects a unit direction.
class BoundingSphere : public BoundingVolume {
    TOLVANE_RTTI(BoundingSphere, BoundingVolume)
public:
    BoundingSphere();

    // Through the corners of the positions' axis-aligned box.
    void computeFromVertices(boost::shared_ptr<VertexBuffer> vertices) override;
    void computeFromPositions(const tFixed* positions, int count) override;
    // Keeps the centre; the radius grows to reach the far side of the other.
    void growToContain(boost::shared_ptr<BoundingVolume> other) override;
    void copyData(boost::shared_ptr<BoundingVolume> other) override;
    void translateBy(const Vector3<tFixed>& offset) override;
    // The radius times the x component only.
    void scaleBy(const Vector3<tFixed>& scale) override;
    bool isIntersecting(const Ray<tFixed>& ray) const override;
};

} // namespace Tolvane

#endif
