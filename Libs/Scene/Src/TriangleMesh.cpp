/*
 * Constructs triangle meshes through Geometry, either empty or over the given vertex and index
 * buffers.
 */
#include <Tolvane/Scene/TriangleMesh.h>

namespace Tolvane {

TriangleMesh::TriangleMesh() = default;

TriangleMesh::TriangleMesh(VertexBufferPtr vertices, IndexBufferPtr indices) : Geometry(vertices, indices) {}

TriangleMesh::~TriangleMesh() = default;

} // namespace Tolvane
