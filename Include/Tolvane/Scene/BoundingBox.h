#ifndef TOLVANE_BOUNDINGBOX_H
#define TOLVANE_BOUNDINGBOX_H

#include <Tolvane/Scene/BoundingVolume.h>

namespace Tolvane {

// A box given by its corners, centre, axes and half sizes.  The axes stay the
// coordinate axes; the ray test is written for general axes and works in 16.16
// integer arithmetic only.  There is no empty box: a union always keeps the
// receiver's own corners.
class BoundingBox : public BoundingVolume {
    TOLVANE_RTTI(BoundingBox, BoundingVolume)
public:
    // Zero corners and extents, unit axes, radius −1.0.
    BoundingBox();

    // center = (min + max)·0.5, extents = (max − min)·0.5 per axis (floor of the half).
    void computeCenterExtents();

    void computeFromVertices(boost::shared_ptr<VertexBuffer> vertices) override;
    void computeFromPositions(const tFixed* positions, int count) override;
    void growToContain(boost::shared_ptr<BoundingVolume> other) override;
    // Copies centre, radius, corners and extents; not the axes.
    void copyData(boost::shared_ptr<BoundingVolume> other) override;
    void translateBy(const Vector3<tFixed>& offset) override;
    // Extents times the scale per axis, about the unchanged centre.
    void scaleBy(const Vector3<tFixed>& scale) override;
    // Separating-axis test; touching counts as a hit.
    bool isIntersecting(const Ray<tFixed>& ray) const override;

    Vector3<tFixed> minimum;
    Vector3<tFixed> maximum;
    Vector3<tFixed> axes[3];
    Vector3<tFixed> extents;
};

} // namespace Tolvane

#endif
