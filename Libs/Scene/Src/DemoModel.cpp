/*
 * Holds a model instance, its placement matrix, which starts as the identity, and its meshes; the
 * destructor frees the instance.
 */
#include <Tolvane/Scene/DemoModel.h>

namespace Tolvane {

DemoModel::DemoModel() : instance(nullptr), initialPlacement{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

DemoModel::~DemoModel()
{
    VarrowFreeModelInstance(instance);
    instance = nullptr;
    meshes.clear();
}

} // namespace Tolvane
