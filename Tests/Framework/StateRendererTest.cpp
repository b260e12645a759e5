#include "ShellFixture.h"

#include <Tolvane/Framework/GameStateHandler.h>
#include <Tolvane/GLES1/GLES1Dispatch.h>
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <gtest/gtest.h>

using namespace Tolvane;

// The states' own OpenGL ES renderer sends its calls through the back end's table like
// the rest of the back end, so a call log sees them.
TEST_F(ShellTest, DefaultStateRendererCallsGoThroughTheBackEndTable)
{
    GameState::setRendererFactory(nullptr);
    // The shared context exists before the log goes in place (making it sets the table).
    GLES1Renderer context;
    GLES1CallLog calls;
    calls.start();

    GameStateHandler handler;
    ProbeState* state = new ProbeState("A", true, &log);
    handler.push(state);
    ASSERT_TRUE(state->renderer);
    std::vector<GLES1CallLog::Call> enables = calls.named("Enable");
    ASSERT_GE(enables.size(), 2u);
    EXPECT_EQ(enables[0].args, std::vector<int64_t>{GL_LIGHTING});
    EXPECT_EQ(enables[1].args, std::vector<int64_t>{GL_DEPTH_TEST});
    ASSERT_EQ(calls.count("DepthFunc"), 1);
    EXPECT_EQ(calls.named("DepthFunc")[0].args, std::vector<int64_t>{GL_LEQUAL});

    state->renderer->setClearColor(0.5f, 0.25f, 0.0f, 1.0f);
    ASSERT_EQ(calls.count("ClearColor"), 1);
    EXPECT_EQ(calls.named("ClearColor")[0].args, (std::vector<int64_t>{32768, 16384, 0, 65536}));
    state->waitForLoad();
}
