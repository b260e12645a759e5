// A puppy's frame (brain, three animation stacks, palettes, attachment nodes) allocates
// nothing once it idles, in C++ or in the model-file runtime; nor do three puppies.

#include "PuppyFrame.h"

#include "Puppy/PuppyEyesController.h"

#include <CountedRuntimeAllocation.h>

#include <gtest/gtest.h>

namespace {

// Counts the allocations of `frames` frames.
long countOver(PuppyFrame::Frame& frame, int frames)
{
    const CountedRuntimeAllocation runtime;
    const AllocationCount count;
    for (int i = 0; i < frames; ++i) {
        frame.step();
    }
    return count.made();
}

} // namespace

TEST(PuppySteadyState, IdlingPuppiesAllocateNothingPerFrame)
{
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        PuppyFrame::Frame frame(count);
        for (const Tolvane::PuppyPtr& puppy : frame.puppies) {
            ASSERT_TRUE(puppy->bodyMesh->model && puppy->earsMesh->model && puppy->tailMesh->model);
        }
        // Warm up: the idle starts and completes a pass.
        for (int i = 0; i < 120; ++i) {
            frame.step();
        }
        ASSERT_EQ("happy", frame.puppies[0]->getBodyTopClipName());
        // 200 frames: more than three passes of the idle, each with its loop event.
        EXPECT_EQ(0, countOver(frame, 200));
        for (const Tolvane::PuppyPtr& puppy : frame.puppies) {
            EXPECT_EQ(1, puppy->getBodyAnimationCount());
            EXPECT_GT(puppy->bodyMesh->vertexBuffer->paletteMatrixCount, 0);
        }
    }
}

TEST(PuppySteadyState, TheCounterSeesAnAllocation)
{
    PuppyFrame::Frame frame(1);
    const AllocationCount count;
    frame.puppies[0]->pushAnimation("a clip name longer than any short string", 1, tFixed(0), 1.0f);
    const long made = count.made();
    EXPECT_GT(made, 0);
}

TEST(PuppySteadyState, ABlinkingPuppyAllocatesNothingPerFrame)
{
    PuppyFrame::Frame frame(1);
    const Tolvane::PuppyPtr& puppy = frame.puppies[0];
    puppy->setEyesTexture(frame.scenes.getTexture("jackrussell/jack_russell_eye_sheet.png"));
    ASSERT_TRUE(puppy->eyesController);
    for (int i = 0; i < 120; ++i) {
        frame.step();
    }
    // 400 frames of 16 ms: at least two blinks (one every 2 to 3 s).
    uint32_t changes = 0;
    int lastFrame = puppy->eyesController->frame;
    const AllocationCount count;
    for (int i = 0; i < 400; ++i) {
        frame.step();
        changes += puppy->eyesController->frame != lastFrame ? 1 : 0;
        lastFrame = puppy->eyesController->frame;
    }
    const long made = count.made();
    EXPECT_EQ(0, made);
    EXPECT_GE(changes, 10u);
}
