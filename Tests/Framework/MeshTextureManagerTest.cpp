// A state's entry points the skinned meshes' texture manager at the state's own manager
// before its loading thread starts.

#include "ShellFixture.h"

#include <Tolvane/Scene/DeformingMesh.h>

using namespace Tolvane;

TEST_F(ShellTest, EntryPointsModelTexturesAtTheStatesSceneManager)
{
    GameStateHandler handler;
    ProbeState* state = new ProbeState("A", true, &log);
    const TextureManager* seenByLoad = nullptr;
    state->onLoad = [&seenByLoad](ProbeState&) { seenByLoad = DeformingMesh::textureManager; };
    handler.push(state);
    state->waitForLoad();
    EXPECT_EQ(static_cast<const TextureManager*>(&state->sceneManager), seenByLoad);
}

TEST_F(ShellTest, ADestroyedStateLeavesNoTextureManagerBehind)
{
    {
        GameStateHandler handler;
        ProbeState* state = new ProbeState("A", true, &log);
        handler.push(state);
        state->waitForLoad();
        ASSERT_EQ(DeformingMesh::textureManager, static_cast<TextureManager*>(&state->sceneManager));
    }
    // Meshes built now load no textures instead of reaching a freed manager.
    EXPECT_EQ(DeformingMesh::textureManager, nullptr);
}
