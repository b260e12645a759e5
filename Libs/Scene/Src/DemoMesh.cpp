/*
 * Holds one mesh with its skeleton binding and vertex copy; the destructor frees the binding.
 */
#include <Tolvane/Scene/DemoMesh.h>

namespace Tolvane {

DemoMesh::DemoMesh() : mesh(nullptr), binding(nullptr) {}

DemoMesh::~DemoMesh()
{
    VarrowFreeMeshBinding(binding);
}

} // namespace Tolvane
