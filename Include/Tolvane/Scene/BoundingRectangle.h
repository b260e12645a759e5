#ifndef TOLVANE_BOUNDINGRECTANGLE_H
#define TOLVANE_BOUNDINGRECTANGLE_H

#include <Tolvane/Scene/BoundingVolume.h>

namespace Tolvane {

// A rectangle of the 2D interface in 16.16 pixels (x from the left, y up from
// the bottom), always kept with left <= right and bottom <= top.  It is hit
// when the ray's screen point lies inside it, edges included; the ray's origin
// and direction are not used.
class BoundingRectangle : public BoundingVolume {
    TOLVANE_RTTI(BoundingRectangle, BoundingVolume)
public:
    BoundingRectangle();

    tFixed getWidth() const { return right - left; }
    tFixed getHeight() const { return top - bottom; }

    // x and y extremes of the positions; centre their midpoint with z 0.
    void computeFromVertices(boost::shared_ptr<VertexBuffer> vertices) override;
    void computeFromPositions(const tFixed* positions, int count) override;
    // Union of the edges; the centre is kept.
    void growToContain(boost::shared_ptr<BoundingVolume> other) override;
    // Copies the edges and the centre; not the radius.
    void copyData(boost::shared_ptr<BoundingVolume> other) override;
    void translateBy(const Vector3<tFixed>& offset) override;
    // About the centre's x and y; z is ignored.
    void scaleBy(const Vector3<tFixed>& scale) override;
    bool isIntersecting(const Ray<tFixed>& ray) const override;

    tFixed left;
    tFixed right;
    tFixed top;
    tFixed bottom;

private:
    void reorder();
};

} // namespace Tolvane

#endif
