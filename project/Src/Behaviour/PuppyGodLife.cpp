// PuppyGod's house frame: play scenes between two puppies, idle wandering, toy play
// and bringing puppies back into view.

#include "Behaviour/PuppyGod.h"

#include "Behaviour/HouseLife.h"
#include "Behaviour/PuppyAIController.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>

#include <cstdio>

namespace Tolvane {

namespace {

typedef Vector3<tFixed> V3;

// Time values are in the units of now. After a scene ends, sceneTime is set back by up to
// SCENE_SPREAD, so the next scene starts 10000 to 20000 later.
const uint32_t SCENE_PAUSE = 20000;
const uint32_t SCENE_SPREAD = 10000;
const uint32_t IDLE_PAUSE = 10000;
const uint32_t IDLE_SPREAD = 5000;
const uint32_t TRACE_CATEGORY = 1;

const PuppyAnimSeqType BARK = static_cast<PuppyAnimSeqType>(20);
const PuppyAnimSeqType LAUGH = static_cast<PuppyAnimSeqType>(32);
const PuppyAnimSeqType PLAYBOW = static_cast<PuppyAnimSeqType>(35);
const PuppyAnimSeqType SURPRISED = static_cast<PuppyAnimSeqType>(41);
const PuppyAnimSeqType SITUP_BARK = static_cast<PuppyAnimSeqType>(54);

// trunc(next() / 2147483647.0 × n): 0 … n.
uint32_t randomShare(uint32_t n)
{
    // With n = 10000 and next() = 1073741823, the result is 4999.9999…, truncated to 4999.
    return static_cast<uint32_t>(static_cast<double>(Random::next()) / 2147483647.0 * static_cast<double>(n));
}

const tFixed VIEW_HALF_WIDTH(85);
const tFixed APPROACH(75);
const tFixed TOY_SIDE(25);
const tFixed LOOP_SIDE(50);
const tFixed LOOP_FORWARD(40);
const tFixed LOOP_BACK(20);
const tFixed LOOK_FORWARD(20);
const tFixed FOLLOWER_END(30);

bool insideView(tFixed x, tFixed centre)
{
    // Both bounds are exclusive: the view spans 85 either side of centre.
    return centre - VIEW_HALF_WIDTH < x && x < centre + VIEW_HALF_WIDTH;
}

} // namespace

const tFixed PuppyGod::PLAYER_Y(50);

void PuppyGod::update(unsigned int& now)
{
    // Without a house, neither scenes nor idle behaviour run.
    if (house == nullptr) {
        return;
    }
    // Scenes need exactly two puppies in play mode; idle behaviour runs every frame regardless.
    if (puppies.size() == 2 && house->getHouseMode() == HouseLife::MODE_PLAY) {
        playSceneStep(now);
    }
    idleBehaviour(now);
}

bool PuppyGod::puppyIdle(std::size_t index) const
{
    const PuppyActorPtr& p = puppies[index];
    // A null puppy or a puppy without a brain is never idle, which keeps allIdle false in
    // idleBehaviour.
    return p && p->aiController && p->aiController->isIdle();
}

void PuppyGod::setScenePuppyFree(int32_t index, bool free)
{
    const PuppyActorPtr& p = puppies[static_cast<std::size_t>(index)];
    if (p && p->aiController) {
        // Turning random idles off also keeps the puppy out of idleBehaviour's wandering loop,
        // which checks this flag.
        p->aiController->randomIdlesEnabled = free;
        p->aiController->setNeedsEffectMood(free);
    }
}

void PuppyGod::runTo(int32_t index, const V3* points, std::size_t count)
{
    const PuppyActorPtr& p = puppies[static_cast<std::size_t>(index)];
    if (!p) {
        return;
    }
    // scratchPath is overwritten on every call before its address goes to pushCommand.
    scratchPath.assign(points, points + count);
    p->pushCommand(ANIM_RUN, &scratchPath);
}

void PuppyGod::lookAt(int32_t index, const V3& point)
{
    const PuppyActorPtr& p = puppies[static_cast<std::size_t>(index)];
    if (p && p->aiController && p->aiController->mover) {
        p->aiController->mover->setLookAt(point);
    }
}

void PuppyGod::command(int32_t index, int sequence)
{
    const PuppyActorPtr& p = puppies[static_cast<std::size_t>(index)];
    if (p) {
        p->pushCommand(static_cast<PuppyAnimSeqType>(sequence), nullptr);
    }
}

void PuppyGod::playSceneStep(uint32_t now)
{
    // The first call only seeds sceneTime, so the first scene waits a full SCENE_PAUSE.
    if (sceneTime == 0) {
        sceneTime = now;
    }
    // A scene is picked only when none is running (primary -1); the subtraction is unsigned.
    if (now - sceneTime > SCENE_PAUSE && primaryPuppy == -1) {
        Debug::write("starting puppy interaction sequence", TRACE_CATEGORY);
        primaryPuppy = Random::next() % 2;
        secondaryPuppy = primaryPuppy == 0 ? 1 : 0;
        setScenePuppyFree(primaryPuppy, false);
        setScenePuppyFree(secondaryPuppy, false);
        sceneStep = 0;
        // Scenes 1 and 2 are equally likely.
        scene = Random::next() % 2 == 0 ? 1 : 2;
        std::printf("primary/secondary: (%d,%d)\n", static_cast<int>(primaryPuppy), static_cast<int>(secondaryPuppy));
        sceneTime = now - randomShare(SCENE_SPREAD);
    }
    // Called with exactly two puppies, so both indices are in the list.
    if ((scene == 1 || scene == 2) && puppyIdle(static_cast<std::size_t>(primaryPuppy)) &&
        puppyIdle(static_cast<std::size_t>(secondaryPuppy))) {
        // A step runs only when both brains are idle, so each step waits for the commands of the
        // previous one to finish.
        performSceneStep(now);
    }
}

void PuppyGod::performSceneStep(uint32_t now)
{
    const int32_t a = primaryPuppy;
    const int32_t b = secondaryPuppy;
    // Both positions are copied at the start of every step, so each step works from where the
    // puppies stand then.
    const V3 P = puppies[static_cast<std::size_t>(a)]->localTransform.translation;
    const V3 S = puppies[static_cast<std::size_t>(b)]->localTransform.translation;

    if (scene == 1) {
        switch (sceneStep) {
        case 0: {
            // Scene 1: the primary runs to 75 units from the secondary on its own side and faces
            // it.
            const V3 approach = getSafeApproachLoc(P, S, APPROACH);
            runTo(a, &approach, 1);
            lookAt(a, S);
            break;
        }
        case 1: {
            const PuppyAIControllerPtr& brain = puppies[static_cast<std::size_t>(a)]->aiController;
            // Returning before ++sceneStep retries this step next frame, so the bark waits until
            // the mover stops.
            if (brain->mover && brain->mover->isPlaying()) {
                return; // the primary is still on its way
            }
            command(a, BARK);
            break;
        }
        case 2:
            command(b, SURPRISED);
            break;
        default:
            // Scene 1 ends on the call after step 2.
            endScene(now);
            return;
        }
        ++sceneStep;
        return;
    }

    // The loop swings toward the primary's side of the secondary: +50 when P.x ≥ S.x, otherwise
    // -50.
    const tFixed off = P.x >= S.x ? LOOP_SIDE : -LOOP_SIDE;
    switch (sceneStep) {
    case 0: {
        const V3 approach = getSafeApproachLoc(P, S, APPROACH);
        runTo(a, &approach, 1);
        lookAt(a, S);
        command(a, PLAYBOW);
        break;
    }
    case 1: {
        const V3 approach = getSafeApproachLoc(S, P, APPROACH);
        runTo(b, &approach, 1);
        lookAt(b, P);
        command(b, BARK);
        break;
    }
    case 2: {
        const V3 half((S.x - P.x) / tFixed(2), (S.y - P.y) / tFixed(2), (S.z - P.z) / tFixed(2));
        // Moves the primary further from the secondary by half their separation. For example, P
        // (0,0) and S (100,0) give away (-50,0), looking toward (-100,0).
        const V3 away(P.x - half.x, P.y - half.y, P.z - half.z);
        runTo(a, &away, 1);
        lookAt(a, V3(P.x + P.x - S.x, P.y + P.y - S.y, P.z + P.z - S.z));
        command(a, PLAYBOW);
        break;
    }
    case 3: {
        // A square relative to P: 50 to the side, 40 forward, back over P.x, then 20 behind P; the
        // run, sit-up bark and return all queue on the primary.
        const V3 loop[4] = {V3(P.x + off, P.y, P.z), V3(P.x + off, P.y + LOOP_FORWARD, P.z),
                            V3(P.x, P.y + LOOP_FORWARD, P.z), V3(P.x, P.y - LOOP_BACK, P.z)};
        runTo(a, loop, 4);
        lookAt(a, V3(P.x, P.y + LOOK_FORWARD, P.z));
        command(a, SITUP_BARK);
        runTo(a, &P, 1);
        command(b, BARK);
        // The secondary starts at P, traces the same square, ends 30 ahead of P and then returns
        // to the S copied at the start of the step.
        const V3 follow[5] = {P, V3(P.x + off, P.y, P.z), V3(P.x + off, P.y + LOOP_FORWARD, P.z),
                              V3(P.x, P.y + LOOP_FORWARD, P.z), V3(P.x, P.y + FOLLOWER_END, P.z)};
        runTo(b, follow, 5);
        lookAt(b, P);
        command(b, LAUGH);
        runTo(b, &S, 1);
        break;
    }
    default:
        // Scene 2 ends on the call after step 3.
        endScene(now);
        return;
    }
    ++sceneStep;
}

void PuppyGod::endScene(uint32_t now)
{
    Debug::write("returning to normal", TRACE_CATEGORY);
    setScenePuppyFree(primaryPuppy, true);
    setScenePuppyFree(secondaryPuppy, true);
    primaryPuppy = -1;
    secondaryPuppy = -1;
    scene = 0;
    sceneStep = 0;
    // Hands control back to the brains and schedules the next scene 10000 to 20000 ahead.
    sceneTime = now - randomShare(SCENE_SPREAD);
}

void PuppyGod::idleBehaviour(uint32_t now)
{
    const tFixed centre = house->getViewCentreX();
    const std::size_t count = puppies.size();
    viewPuppies.clear();
    bool allIdle = true;
    for (std::size_t i = 0; i < count; ++i) {
        // A timer still at 0 is seeded with the current time on its first frame.
        if (idleTimers[i] == 0) {
            idleTimers[i] = now;
        }
        allIdle = allIdle && puppyIdle(i);
        if (puppies[i] && insideView(puppies[i]->localTransform.translation.x, centre)) {
            viewPuppies.push_back(static_cast<int32_t>(i));
        }
    }

    const int32_t mode = house->getHouseMode();
    // When every puppy is idle and none is visible, one random puppy is sent toward the view
    // centre at PLAYER_Y. The count > 0 check prevents a modulo by zero.
    if (allIdle && viewPuppies.empty() && count > 0) {
        if (mode == HouseLife::MODE_TUTORIAL) {
            return;
        }
        const int k = Random::next() % static_cast<int>(count);
        std::printf("%d\n", k);
        if (puppies[static_cast<std::size_t>(k)]) {
            house->resetNav(puppies[static_cast<std::size_t>(k)]->localTransform.translation,
                            V3(centre, PLAYER_Y, tFixed(0)), k);
        }
        // Setting allIdle false stops the per-puppy loop below from acting in this frame.
        idleTimers[static_cast<std::size_t>(k)] = now - randomShare(IDLE_SPREAD);
        allIdle = false;
    }

    // These modes allow only the bring-back above, not wandering or toy play.
    if (mode == HouseLife::MODE_TUTORIAL || mode == HouseLife::MODE_FLOW_5 || mode == HouseLife::MODE_NOT_READY) {
        return;
    }

    for (std::size_t i = 0; i < count; ++i) {
        const PuppyActorPtr& p = puppies[i];
        // Every puppy must be idle, and this one must have waited more than IDLE_PAUSE and have
        // random idles on; scene puppies have them off.
        if (!allIdle || now - idleTimers[i] <= IDLE_PAUSE || !p || !p->aiController ||
            !p->aiController->randomIdlesEnabled) {
            continue;
        }
        const int index = static_cast<int>(i);
        const V3 position = p->localTransform.translation;
        bool inView = false;
        for (int32_t v : viewPuppies) {
            inView = inView || v == index;
        }
        // A visible puppy tries the toy when the roll is 25–100, 76 of 101 values; the inner roll
        // then needs 0–24, 25 of 101.
        if (inView && Random::next() % 101 > 24) {
            const SpatialPtr toy = house->getToyNode();
            // The toy must be shown (never culled) and not yet claimed by another puppy.
            if (toy && toy->cullMode == CullingMode::NEVER && house->getToyPuppy() == -1) {
                const V3 toyAt = toy->localTransform.translation;
                if (insideView(toyAt.x, centre) && Random::next() % 101 <= 24) {
                    house->setToyPuppy(index);
                    // The target is 25 beyond the toy on the side away from the view centre.
                    const tFixed side = toyAt.x > centre ? TOY_SIDE : -TOY_SIDE;
                    house->resetNav(position, V3(toyAt.x + side, toyAt.y, tFixed(0)), index);
                    lookAt(index, toyAt);
                    command(index, Random::next() % 2 == 1 ? ANIM_FLIP_TOY : ANIM_NOSE_TOY);
                }
            }
        } else {
            const tFixed x = house->getSafeXLoc(index, tFixed(0.75));
            house->resetNav(position, V3(x, PLAYER_Y, tFixed(0)), index);
            // This clears allIdle, so after one puppy wanders, every later puppy in this frame
            // only skips. The toy branch does not clear it.
            allIdle = false;
        }
        // The timer restarts for every puppy that passed the checks, whether or not it acted.
        idleTimers[i] = now - randomShare(IDLE_SPREAD);
    }
}

} // namespace Tolvane
