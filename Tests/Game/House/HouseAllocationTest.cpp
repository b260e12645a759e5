// The house's frame with three puppies allocates nothing once it has settled, while
// the puppies start clips, walk, bark and are drawn.
#include "HouseKit.h"

#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/DeformMeshController.h>

#include <CountedAllocation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Tolvane;

namespace {

uint32_t seed = 1;

int sequenceDraw()
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

// Counts the clips the puppies' bodies start, and which bodies started one.
struct ClipStarts {
    void onEvent(const DeformMeshController::DeformMeshEventArgs& args)
    {
        if (args.type == DeformMeshController::ANIMATION_STARTED) {
            ++count;
            if (std::find(bodies.begin(), bodies.end(), args.controller) == bodies.end()) {
                bodies.push_back(args.controller);
            }
        }
    }
    int count = 0;
    std::vector<const DeformMeshController*> bodies;
};

// Puts the random draws back however the test ends.
struct DrawsFromSequence {
    DrawsFromSequence() : previous(Random::setGenerator(&sequenceDraw)) { seed = 1; }
    ~DrawsFromSequence() { Random::setGenerator(previous); }
    Random::Generator previous;
};

} // namespace

TEST(HouseAllocation, SteadyFramesWithThreePuppiesAllocateNothing)
{
    const DrawsFromSequence draws;
    ClipStarts starts; // outlives the puppies that call it
    {
        HouseTest::HouseRun h(3, true);
        HouseMenu* house = h.start();
        ASSERT_TRUE(house->hasBegun());
        ASSERT_EQ(house->puppies.size(), 3u);
        for (const PuppyPtr& puppy : house->puppies) {
            ASSERT_TRUE(puppy->bodyController);
            puppy->bodyController->animationEvent.add(&starts, &ClipStarts::onEvent);
        }
        // Settling: every kind of thing a frame does has happened once.
        h.run.runFor(60000);
        const int before = starts.count;
        starts.bodies.clear();
        starts.bodies.reserve(3); // so the count itself allocates nothing
        long made = 0;
        for (int frame = 0; frame < 100; ++frame) {
            const AllocationCount count;
            h.run.frame();
            made += count.made();
            EXPECT_EQ(count.made(), 0) << "frame " << frame;
        }
        EXPECT_EQ(made, 0);
        EXPECT_GE(starts.count - before, 3) << "clips started in the measured frames";
        EXPECT_EQ(starts.bodies.size(), 3u) << "each puppy started one";
    }
}
