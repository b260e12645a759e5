// Feeds arbitrary bytes as a model file to the skinned mesh: builds the file's first model,
// attaches a node to its first bone, plays the file's first animation on it through the
// animation stack and poses it a few frames. Seeds: `varrow_write le64 skinned|turn OUT`.

#include <Tolvane/Scene/DeformMeshController.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/VarrowFileDeleter.h>

#include <Varrow/Varrow.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22)) {
        return 0;
    }
    varrow_file* raw = VarrowReadEntireFileFromMemory(static_cast<int32_t>(size), data);
    if (raw == nullptr) {
        return 0;
    }
    boost::shared_ptr<varrow_file> file(raw, Tolvane::VarrowFileDeleter());
    Tolvane::DeformingMeshPtr mesh(new Tolvane::DeformingMesh(file, ""));
    if (mesh->model && mesh->model->instance != nullptr) {
        const varrow_skeleton* skeleton = VarrowGetSourceSkeleton(mesh->model->instance);
        if (skeleton != nullptr && skeleton->BoneCount > 0 && skeleton->Bones[0].Name != nullptr) {
            mesh->getAttachmentNode(skeleton->Bones[0].Name, Tolvane::Matrix<tFixed>::identity());
        }
    }
    Tolvane::DeformMeshControllerPtr controller(new Tolvane::DeformMeshController(1000));
    mesh->addController(controller);
    controller->addAnimation(file, "clip");
    controller->play();
    controller->pushAnimation("clip", 2, tFixed::fromRaw(16384), 1.0f);
    for (uint32_t now = 1000; now < 4000; now += 250) {
        mesh->update(now);
    }
    controller->popAnimation();
    return 0;
}
