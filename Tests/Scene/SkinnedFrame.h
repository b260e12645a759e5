#ifndef TESTS_SKINNED_SKINNEDFRAME_H
#define TESTS_SKINNED_SKINNEDFRAME_H

// A skinned model of 60 bones with two attachments and two clips, animated under a parent
// node: the steady-state frame that the allocation test and the benchmark measure.

#include <Tolvane/Scene/DeformMeshController.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <VarrowWriter/SkinnedModel.h>

#include <string>

namespace SkinnedFrame {

using namespace Tolvane;

// Names longer than a short-string buffer, as the game's clips have.
const char* const IDLE = "puppy_idle_happy_loop";
const char* const WAG = "puppy_tail_wag_excited";

inline varrow_writer::skinned_model sixtyBones()
{
    varrow_writer::skinned_model m;
    m.Name = "Body";
    m.Bones.resize(60);
    for (int i = 0; i < 60; ++i) {
        m.Bones[static_cast<std::size_t>(i)].Name = "bone" + std::to_string(i);
        m.Bones[static_cast<std::size_t>(i)].Parent = i - 1;
        m.Bones[static_cast<std::size_t>(i)].Position[0] = i == 0 ? 0.0f : 1.0f;
    }
    varrow_writer::skinned_mesh mesh;
    for (int i = 0; i < 60; ++i) {
        mesh.Bones.push_back("bone" + std::to_string(i));
    }
    mesh.VertexCount = 600;
    m.Meshes = {mesh};
    return m;
}

// Everything lives in `folder` (ending in "/").
struct Frame {
    explicit Frame(const std::string& folder)
    {
        const varrow_writer::skinned_model model = sixtyBones();
        varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile({model}), folder + "body.VR2");
        varrow_writer::turn_clip clip;
        clip.Bone = "bone30";
        clip.Angle = 0.5f;
        clip.Duration = 2.0f;
        varrow_writer::WriteFixtureTree(varrow_writer::MakeTurnClip(model, clip), folder + "idle.VR2");
        clip.Bone = "bone59";
        clip.Angle = -0.5f;
        varrow_writer::WriteFixtureTree(varrow_writer::MakeTurnClip(model, clip), folder + "wag.VR2");

        root.reset(new Node());
        mesh.reset(new DeformingMesh(varrow_helper::openSceneFile("", folder + "body.VR2"), "Body"));
        root->addChild(mesh);
        root->addChild(mesh->getAttachmentNode("bone20", Matrix<tFixed>::identity()));
        root->addChild(mesh->getAttachmentNode("bone59", Matrix<tFixed>::identity()));
        controller.reset(new DeformMeshController(1000));
        mesh->addController(controller);
        controller->addAnimation(varrow_helper::openSceneFile("", folder + "idle.VR2"), IDLE);
        controller->addAnimation(varrow_helper::openSceneFile("", folder + "wag.VR2"), WAG);
        controller->animationEvent.add(this, &Frame::onEvent);
        controller->play();
    }
    ~Frame() { controller->animationEvent.clear(); }

    void onEvent(const DeformMeshController::DeformMeshEventArgs& args) { lastProgress = args.progress; }

    // One frame of 16 ms.
    void step()
    {
        now += 16;
        root->update(now);
    }

    // One animation playing alone.
    void playOne()
    {
        controller->pushAnimation(IDLE, 0, tFixed(0), 1.0f);
        step();
        step();
    }
    // A cross-fade that lasts far longer than any measurement.
    void startLongCrossFade()
    {
        controller->pushAnimation(WAG, 0, tFixed(1000), 1.0f);
        step();
        step();
    }

    NodePtr root;
    DeformingMeshPtr mesh;
    DeformMeshControllerPtr controller;
    uint32_t now = 1000;
    float lastProgress = 0;
};

} // namespace SkinnedFrame

#endif
