// Posing a skinned mesh frame after frame allocates nothing, in C++ or in the model-file
// runtime.

#include "SkinnedFixtures.h"
#include "SkinnedFrame.h"

#include <CountedRuntimeAllocation.h>
#include <Varrow/VarrowFile.h>

namespace {

// Counts the allocations of 100 frames.
long countOver100Frames(SkinnedFrame::Frame& frame)
{
    // Both counters live only for this function, so only the hundred steps are counted. While
    // CountedRuntimeAllocation is alive, the model-file runtime's allocations count as well.
    const CountedRuntimeAllocation runtime;
    const AllocationCount count;
    for (int i = 0; i < 100; ++i) {
        frame.step();
    }
    return count.made();
}

} // namespace

TEST(SteadyState, HundredFramesOfOneAnimationAllocateNothing)
{
    SkinnedFrame::Frame frame(SkinnedTest::titleFolder() + "varrow/");
    ASSERT_TRUE(frame.mesh->model);
    // Starting the animation before counting keeps its setup allocations out of the count.
    frame.playOne();
    EXPECT_EQ(0, countOver100Frames(frame));
    EXPECT_EQ(60, frame.mesh->vertexBuffer->paletteMatrixCount);
    EXPECT_GT(frame.lastProgress, 0.0f) << "kind 3 was raised every frame";
}

TEST(SteadyState, HundredFramesOfACrossFadeAllocateNothing)
{
    SkinnedFrame::Frame frame(SkinnedTest::titleFolder() + "varrow/");
    frame.playOne();
    frame.startLongCrossFade();
    // The fade is long enough to last all hundred frames, which is checked again afterwards, so
    // every counted frame is a blending frame.
    ASSERT_NE(nullptr, frame.controller->incomingControl);
    EXPECT_EQ(0, countOver100Frames(frame));
    EXPECT_NE(nullptr, frame.controller->incomingControl) << "still fading";
}

TEST(SteadyState, TheCounterSeesBothKindsOfAllocation)
{
    // Declared outside the counting scope so that both objects are freed after it ends.
    std::string* text = nullptr;
    varrow_local_pose* pose = nullptr;
    long cpp = 0;
    long both = 0;
    {
        const CountedRuntimeAllocation runtime;
        const AllocationCount count;
        text = new std::string(100, 'x');
        cpp = count.made();
        pose = VarrowNewLocalPose(4);
        both = count.made();
    }
    EXPECT_GE(cpp, 1);
    // The runtime pose allocation raises the count beyond the one from C++ new, which shows that
    // both kinds are seen.
    EXPECT_GT(both, cpp);
    VarrowFreeLocalPose(pose);
    delete text;
}
