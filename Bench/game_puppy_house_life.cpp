// The house's puppy-manager frame for three idle puppies: their idle timers, the view
// test, and now and then a wander sent to the house.  Counts heap allocations inside
// the timed loop; steady state must make none.
#include "Behaviour/HouseLife.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyGod.h"

#include <Tolvane/Scene/SceneManager.h>

#include <CountedAllocation.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Tolvane;

// Stands on its happy idle.
class IdlePuppy : public PuppyActor {
public:
    // Gives the actor a BezierPath before any controller is attached.
    IdlePuppy() { bezierPath.reset(new BezierPath()); }
    int getSize() const override { return 1; }
    void pushAnimationSequence(PuppyAnimSeqType, int, tFixed, float) override {}
    void pushAnimation(const std::string&, int, tFixed, float) override {}
    void popAnimation() override {}
    void addAnimationSequence(PuppyAnimSeqType) override {}
    // Every clip query answers "happy" and the body count is always 1, so the manager always sees
    // a puppy on one steady idle clip. The push and pop overrides change nothing.
    std::string getAnimName(PuppyAnimSeqType) override { return "happy"; }
    std::string getAnimationAudioFile(std::string) override { return std::string(); }
    void playPet() override {}
    void closeEyes(bool) override {}
    int getBodyAnimationCount() const override { return 1; }
    std::string getBodyTopClipName() const override { return "happy"; }
    bool isBodyCrossFading() const override { return false; }
};

// Answers the manager and counts what it is asked to do.
class BenchHouse : public HouseLife {
public:
    // Fixed answers: play mode, and both the view centre and the safe x at -300.
    int32_t getHouseMode() const override { return MODE_PLAY; }
    tFixed getViewCentreX() const override { return tFixed(-300); }
    SpatialPtr getToyNode() const override { return SpatialPtr(); }
    int32_t getToyPuppy() const override { return -1; }
    void setToyPuppy(int32_t) override {}
    tFixed getSafeXLoc(int, tFixed) override { return tFixed(-300); }
    // Each navigation request counts as a walk; the benchmark reports how many happen while timed.
    void resetNav(Vector3<tFixed>, Vector3<tFixed>, int) override { ++walks; }
    long walks = 0;
};

void BM_HouseLifeThreeIdlePuppies(benchmark::State& state)
{
    SceneManager scenes("/nonexistent/");
    BenchHouse house;
    PuppyGod god;
    god.house = &house;
    std::vector<boost::shared_ptr<IdlePuppy>> puppies;
    for (int i = 0; i < 3; ++i) {
        boost::shared_ptr<IdlePuppy> p(new IdlePuppy());
        PuppyAIControllerPtr brain(new PuppyAIController(p.get(), nullptr));
        p->aiController = brain;
        p->addController(brain);
        // Places the puppies at x = -380, -300 and -220 (-380 + 80i for i = 0, 1, 2), all at y =
        // 50.
        p->setPosition(Vector3<tFixed>(tFixed(-380 + 80 * i), tFixed(50), tFixed(0)));
        god.addPuppy(p, scenes);
        puppies.push_back(p);
    }
    unsigned int now = 1000;
    // 2000 warm-up frames of 33 ms (66 s of clock) start the idle timers and let first-time
    // allocations happen before counting begins.
    for (int i = 0; i < 2000; ++i) {
        now += 33;
        god.update(now);
    }
    // The allocation count and the walk count are taken only after the warm-up.
    const long before = CountedAllocation::count();
    const long walksBefore = house.walks;
    long frames = 0;
    for (auto _ : state) {
        now += 33;
        god.update(now);
        ++frames;
    }
    const long made = CountedAllocation::count() - before;
    // The counters are set before the check below, so a failing run still shows how much it
    // allocated.
    state.counters["allocations_per_frame"] = frames > 0 ? static_cast<double>(made) / frames : 0.0;
    state.counters["walks"] = static_cast<double>(house.walks - walksBefore);
    // Any allocation in the timed frames marks the run as failed.
    if (made != 0) {
        state.SkipWithError("the house-life frame allocates");
    }
}

} // namespace

BENCHMARK(BM_HouseLifeThreeIdlePuppies);
