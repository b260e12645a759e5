// Three puppies' brains and needs models updated every frame (the house's three
// puppies at rest between commands), with the puppies' body events ending their
// clips, the mood step choosing every frame, and need and points bubbles queued,
// shown and expired in turn.  Counts heap allocations inside the timed loop;
// steady state makes none.  A second bench times one mood change (bubble, speech
// list, mood and scene).
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"

#include <Tolvane/Scene/SceneManager.h>

#include <CountedAllocation.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Tolvane;

// A puppy whose body stack is a count; clips end when the bench says so.
class BenchPuppy : public PuppyActor {
public:
    BenchPuppy() { bezierPath.reset(new BezierPath()); }
    int getSize() const override { return 1; }
    void pushAnimationSequence(PuppyAnimSeqType, int, tFixed, float) override { ++depth; }
    void pushAnimation(const std::string&, int, tFixed, float) override { ++depth; }
    void popAnimation() override { depth = depth > 0 ? depth - 1 : 0; }
    void addAnimationSequence(PuppyAnimSeqType) override {}
    std::string getAnimName(PuppyAnimSeqType) override { return std::string(); }
    std::string getAnimationAudioFile(std::string) override { return std::string(); }
    void playPet() override {}
    void closeEyes(bool) override {}
    int getBodyAnimationCount() const override { return depth; }
    std::string getBodyTopClipName() const override { return std::string(); }
    bool isBodyCrossFading() const override { return false; }

    int depth = 0;
};

void BM_ThreeBrainsAndNeeds(benchmark::State& state)
{
    SceneManager scenes("/nonexistent/");
    PuppyGod god;
    int32_t clocks[3][11];
    std::vector<boost::shared_ptr<BenchPuppy>> puppies;
    for (int i = 0; i < 3; ++i) {
        for (int n = 0; n < 11; ++n) {
            clocks[i][n] = PuppyNeedsController::NEED_RESET_TIME[n];
        }
        boost::shared_ptr<BenchPuppy> p(new BenchPuppy());
        PuppyAIControllerPtr brain(new PuppyAIController(p.get(), nullptr));
        p->aiController = brain;
        p->addController(brain);
        brain->setIdleCallback();
        brain->addNeedsController(p.get(), clocks[i], scenes, boost::shared_ptr<Camera>(), true);
        brain->addMoveController(p.get(), p->bezierPath, &god);
        god.addPuppy(p, scenes);
        brain->idle();
        puppies.push_back(p);
    }
    PuppyBodyEventArgs looped;
    looped.kind = 1;
    uint32_t now = 1000;
    for (int i = 0; i < 100; ++i) {
        now += 33;
        for (auto& p : puppies) {
            p->updateControllers(now);
        }
    }
    int doneEvents = 0;
    struct Listener {
        int* count;
        void onDone(const ObjectPtr) { ++*count; }
    } listener{&doneEvents};
    for (auto& p : puppies) {
        p->aiController->needs->bubblesDoneEvent.add(&listener, &Listener::onDone);
    }
    const long before = CountedAllocation::count();
    long frames = 0;
    for (auto _ : state) {
        now += 33;
        // Every 5 s one puppy gets an alert of two bubbles or a point.
        if (frames % 150 == 0) {
            PuppyAIController& brain = *puppies[(frames / 150) % 3]->aiController;
            if ((frames / 150) % 2 == 0) {
                brain.newAlert(NEED_THIRSTY);
                brain.pushAlert(NEED_TOY);
            } else {
                brain.needs->pushPuppyPoints(1);
            }
        }
        for (auto& p : puppies) {
            p->updateControllers(now);
            p->bodyAnimationEvent(looped);
        }
        ++frames;
    }
    const long made = CountedAllocation::count() - before;
    state.counters["allocations_per_frame"] = frames > 0 ? static_cast<double>(made) / frames : 0.0;
    state.counters["alerts_done"] = doneEvents;
    if (made != 0) {
        state.SkipWithError("the brain frame allocates");
    }
}

// One mood change a frame: hunger and thirst take turns as the priority need.
void BM_MoodChange(benchmark::State& state)
{
    SceneManager scenes("/nonexistent/");
    int32_t clocks[11];
    for (int n = 0; n < 11; ++n) {
        clocks[n] = PuppyNeedsController::NEED_RESET_TIME[n];
    }
    boost::shared_ptr<BenchPuppy> p(new BenchPuppy());
    PuppyAIControllerPtr brain(new PuppyAIController(p.get(), nullptr));
    p->aiController = brain;
    p->addController(brain);
    brain->setIdleCallback();
    brain->addNeedsController(p.get(), clocks, scenes, boost::shared_ptr<Camera>(), true);
    brain->idle();
    PuppyBodyEventArgs ended;
    ended.kind = 4;
    uint32_t now = 1000;
    long changes = 0;
    const long before = CountedAllocation::count();
    for (auto _ : state) {
        now += 33;
        clocks[NEED_HUNGRY] = changes % 2 == 0 ? 100 : 1200;
        clocks[NEED_THIRSTY] = changes % 2 == 0 ? 1800 : 100;
        p->updateControllers(now);
        // The scene ends at once: back on one animation, free again.
        p->depth = 1;
        p->bodyAnimationEvent(ended);
        ++changes;
    }
    state.counters["allocations_per_change"] =
        changes > 0 ? static_cast<double>(CountedAllocation::count() - before) / changes : 0.0;
}

} // namespace

BENCHMARK(BM_ThreeBrainsAndNeeds);
BENCHMARK(BM_MoodChange);
