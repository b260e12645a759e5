// Three puppies walking Bézier legs under one puppy manager with two obstacles:
// the per-frame mover and follower step with its collision query.  Counts heap
// allocations inside the timed loop; steady state must make none.
#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyBezierPathController.h"
#include "Behaviour/PuppyGod.h"

#include <Tolvane/Scene/SceneManager.h>

#include <CountedAllocation.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Tolvane;

// A PuppyActor whose animation, audio and eye hooks do nothing and return empty names or fixed
// values, so an update exercises only movement and its controllers; getSize returns the size given
// to the constructor.
class BenchPuppy : public PuppyActor {
public:
    // The path is created here because Walker passes puppy->bezierPath to the MoveController it
    // builds, so the path must exist before the controller does.
    explicit BenchPuppy(int size) : size(size) { bezierPath.reset(new BezierPath()); }
    int getSize() const override { return size; }
    void pushAnimationSequence(PuppyAnimSeqType, int, tFixed, float) override {}
    void pushAnimation(const std::string&, int, tFixed, float) override {}
    void popAnimation() override {}
    void addAnimationSequence(PuppyAnimSeqType) override {}
    std::string getAnimName(PuppyAnimSeqType) override { return std::string(); }
    std::string getAnimationAudioFile(std::string) override { return std::string(); }
    void playPet() override {}
    void closeEyes(bool) override {}
    int getBodyAnimationCount() const override { return 1; }
    std::string getBodyTopClipName() const override { return std::string(); }
    bool isBodyCrossFading() const override { return false; }
    int size;
};

typedef Vector3<tFixed> V3;

// Walks a square, re-arming the next corner on every arrival.
struct Walker {
    // The puppy is registered with god before the mover is built with &god. The arrival handler is
    // attached before next() arms the first leg. Position and heading are set and one update at
    // time 0 runs before that leg, so the first leg starts from the starting corner.
    Walker(PuppyGod& god, SceneManager& scenes, int size, int corner)
        : puppy(new BenchPuppy(size)), corner(corner)
    {
        god.addPuppy(puppy, scenes);
        mover.reset(new MoveController(puppy->bezierPath, &god));
        puppy->addController(mover);
        // Each arrival calls onArrival, which arms the next corner, so a walker keeps circling for
        // as long as updates run.
        mover->arrivalEvent.add(this, &Walker::onArrival);
        mover->setSpeed(tFixed(97.5));
        puppy->setPosition(corners()[corner]);
        // The heading is 90 times the corner index: a walker starting at corner 2 faces 180.
        mover->setAngle(tFixed(90 * corner));
        puppy->update(0);
        next();
    }

    static const V3* corners()
    {
        // A 160 by 120 rectangle centred on the origin, walked in this order; the static array is
        // built once and shared by all walkers.
        static const V3 c[4] = {V3(tFixed(-80), tFixed(-60), tFixed(0)), V3(tFixed(80), tFixed(-60), tFixed(0)),
                                V3(tFixed(80), tFixed(60), tFixed(0)), V3(tFixed(-80), tFixed(60), tFixed(0))};
        return c;
    }

    void next()
    {
        // Wraps round the four corners: from corner 3 the next target is corner 0.
        corner = (corner + 1) % 4;
        mover->setDestination(corners()[corner], false);
        mover->restart();
    }

    void onArrival(const ObjectPtr) { next(); }

    boost::shared_ptr<BenchPuppy> puppy;
    MoveControllerPtr mover;
    int corner;
};

void BM_ThreePuppiesWalking(benchmark::State& state)
{
    SceneManager scenes("/nonexistent/");
    PuppyGod god;
    // Both obstacles lie on legs of the walk: water at the middle of the bottom edge, from corner
    // 0 to 1, and food at the middle of the right edge, from corner 1 to 2, each with radius 12.
    god.addObstacle("water", Vector2<tFixed>(tFixed(0), tFixed(-60)), tFixed(12));
    god.addObstacle("food", Vector2<tFixed>(tFixed(80), tFixed(0)), tFixed(12));
    std::vector<Walker*> walkers;
    for (int i = 0; i < 3; ++i) {
        // Walker i has size i and starts at corner i, so the three puppies start on three
        // different corners. The raw pointers are deleted at the end of the function.
        walkers.push_back(new Walker(god, scenes, i, i));
    }
    uint32_t now = 1000;
    // Warm up: every leg shape has been built once.
    for (int i = 0; i < 2000; ++i) {
        // Each frame advances the clock by 33, so the 2000 warm-up frames move it from 1000 to
        // 67000 before timing starts.
        now += 33;
        for (Walker* w : walkers) {
            w->puppy->update(now);
        }
    }
    // The count is taken after the warm-up, so only allocations made inside the timed loop are
    // measured.
    const long before = CountedAllocation::count();
    long frames = 0;
    for (auto _ : state) {
        now += 33;
        for (Walker* w : walkers) {
            w->puppy->update(now);
        }
        ++frames;
    }
    const long made = CountedAllocation::count() - before;
    // Guarded so that a run with no iterations reports 0 instead of dividing by zero.
    state.counters["allocations_per_frame"] = frames > 0 ? static_cast<double>(made) / frames : 0.0;
    if (made != 0) {
        // Any allocation at all fails the benchmark; the counter alone would only report it.
        state.SkipWithError("the walking frame allocates");
    }
    for (Walker* w : walkers) {
        delete w;
    }
}

} // namespace

BENCHMARK(BM_ThreePuppiesWalking);
