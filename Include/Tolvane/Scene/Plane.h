#ifndef TOLVANE_PLANE_H
#define TOLVANE_PLANE_H

#include <Tolvane/Scene/TriangleMesh.h>

namespace Tolvane {

// A flat grid of textured quads in the x-y plane, columns x rows vertices, rows
// top to bottom and each row left to right; two triangles per cell.
class Plane : public TriangleMesh {
    TOLVANE_RTTI(Plane, TriangleMesh)
public:
    // No buffers until createPlane.
    Plane();
    // Square of side 2 * halfSize about the origin, n x n vertices, whole texture.
    Plane(tFixed halfSize, int n);
    Plane(tFixed halfWidth, tFixed halfHeight, int columns, int rows);
    Plane(tFixed left, tFixed right, tFixed bottom, tFixed top, tFixed uLeft, tFixed uRight, tFixed vTop,
          tFixed vBottom, int columns, int rows);
    ~Plane() override;

    // Builds new buffers and replaces the geometry's.  Needs columns >= 2, rows >= 2
    // and at most 65536 vertices (16-bit indices); otherwise it reports, returns
    // false and leaves the plane unchanged.
    bool createPlane(tFixed left, tFixed right, tFixed bottom, tFixed top, tFixed uLeft, tFixed uRight, tFixed vTop,
                     tFixed vBottom, int columns, int rows);
};

typedef boost::shared_ptr<Plane> PlanePtr;

} // namespace Tolvane

#endif
