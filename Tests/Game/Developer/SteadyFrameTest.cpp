// The rendering test state's frame (the house, 23 props, three puppies, the menu
// and the meter, drawn headless) allocates nothing while no clip changes and the
// meter does not refresh.
#include "Developer/FPSMeter.h"
#include "Developer/FPSTestState.h"
#include "GameRun.h"
#include "Puppy/Puppy.h"

#include <CountedAllocation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FPSTestStateFrame, SteadyFramesAllocateNothing)
{
    GameRun run;
    Tolvane::FPSTestState* state = run.push(new Tolvane::FPSTestState());
    for (int i = 0; i < 70; ++i) {
        run.frame();
    }
    Tolvane::FPSMeterPtr meter = boost::dynamic_pointer_cast<Tolvane::FPSMeter>(state->uiRoot->getChild(1));
    ASSERT_TRUE(meter);
    const Tolvane::PuppyPtr puppies[3] = {state->puppy1, state->puppy2, state->puppy3};
    int steady = 0;
    for (int i = 0; i < 40; ++i) {
        std::string clips[3];
        for (int p = 0; p < 3; ++p) {
            clips[p] = puppies[p]->getBodyTopClipName();
        }
        const uint32_t refresh = meter->lastRefreshTime;
        const AllocationCount count;
        run.frame();
        const long made = count.made();
        bool changed = meter->lastRefreshTime != refresh;
        for (int p = 0; p < 3; ++p) {
            changed = changed || clips[p] != puppies[p]->getBodyTopClipName();
        }
        if (!changed) {
            ++steady;
            EXPECT_EQ(made, 0) << "frame " << i;
        }
    }
    EXPECT_GT(steady, 20);
}
