#ifndef TOLVANE_TRIANGLEMESH_H
#define TOLVANE_TRIANGLEMESH_H

#include <Tolvane/Scene/Geometry.h>

namespace Tolvane {

// A geometry whose buffers describe an indexed triangle list.
class TriangleMesh : public Geometry {
    TOLVANE_RTTI(TriangleMesh, Geometry)
public:
    TriangleMesh();
    TriangleMesh(VertexBufferPtr vertices, IndexBufferPtr indices);
    ~TriangleMesh() override;

    PrimitiveType::Type getPrimitiveType() const override { return PrimitiveType::TRIANGLES; }

    // Leaves the normals as they are.
    void computeNormals() {}
};

typedef boost::shared_ptr<TriangleMesh> TriangleMeshPtr;

} // namespace Tolvane

#endif
