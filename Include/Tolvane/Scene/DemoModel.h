#ifndef TOLVANE_DEMOMODEL_H
#define TOLVANE_DEMOMODEL_H

#include <Tolvane/Scene/DemoMesh.h>

#include <Varrow/Varrow.h>

#include <vector>

namespace Tolvane {

// An instantiated model: its instance, its initial placement as 16 floats in the
// element order of Tolvane::Matrix, and one DemoMesh per mesh binding.
class DemoModel {
public:
    DemoModel();
    // Frees the instance (and the controls bound to it) first, then the meshes.
    ~DemoModel();
    DemoModel(const DemoModel&) = delete;
    DemoModel& operator=(const DemoModel&) = delete;

    varrow_model_instance* instance; // owned
    float initialPlacement[16];
    std::vector<DemoMeshPtr> meshes;
};

} // namespace Tolvane

#endif
