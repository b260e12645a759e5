#ifndef TOLVANE_DEMOMESH_H
#define TOLVANE_DEMOMESH_H

#include <Varrow/Varrow.h>

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// One mesh of a skinned model, bound to the model's skeleton, with its vertices copied
// in the 40-byte PWNT3432 layout.
class DemoMesh {
public:
    DemoMesh();
    // Frees the binding and the vertex copy.
    ~DemoMesh();
    DemoMesh(const DemoMesh&) = delete;
    DemoMesh& operator=(const DemoMesh&) = delete;

    const varrow_mesh* mesh;      // the file's record; lives as long as the file
    varrow_mesh_binding* binding; // owned
    std::vector<varrow::pwnt3432_vertex> vertices;
};

typedef boost::shared_ptr<DemoMesh> DemoMeshPtr;

} // namespace Tolvane

#endif
