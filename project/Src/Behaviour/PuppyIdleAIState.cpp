/*
 * Drives a puppy's idle behaviour through its body animation stack. enter pushes the idle clip.
 * Each execute step may push an action clip or hand the controller to the wander state. exit pops
 * back down to idle. execute rolls only while idle is the top clip and no cross-fade runs, so a
 * queued action plays out before the next roll.
 */
#include "Behaviour/PuppyIdleAIState.h"

#include "Behaviour/AIController.h"
#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyWanderAIState.h"

#include <Tolvane/Foundation/Random.h>

namespace Tolvane {

namespace {

PuppyActor* puppyOf(const AIControllerPtr& controller)
{
    // Null when the controller is empty, so each state method can bail out on one check.
    return controller ? typeCast<PuppyActor>(controller->getObject()) : nullptr;
}

void push(PuppyActor& puppy, const char* clip, int loops)
{
    puppy.pushAnimation(clip, loops, tFixed::fromRaw(PuppyIdleAIState::BLEND_RAW), PuppyIdleAIState::SPEED);
}

// The stack plays the last push first.
void pushThree(PuppyActor& puppy, const char* from, const char* loop, const char* to, int loops)
{
    // The order played is to, then the loop clip with the given count, then from, and then the
    // clip beneath, normally idle.
    push(puppy, from, 1);
    push(puppy, loop, loops);
    push(puppy, to, 1);
}

} // namespace

PuppyIdleAIState::PuppyIdleAIState() {}

PuppyIdleAIState::~PuppyIdleAIState() {}

PuppyIdleAIState* PuppyIdleAIState::getSingleton()
{
    static PuppyIdleAIState* instance = new PuppyIdleAIState();
    return instance;
}

void PuppyIdleAIState::enter(AIControllerPtr controller)
{
    if (PuppyActor* puppy = puppyOf(controller)) {
        push(*puppy, "idle", 0);
    }
}

void PuppyIdleAIState::execute(AIControllerPtr controller, uint32_t)
{
    PuppyActor* puppy = puppyOf(controller);
    if (puppy == nullptr || puppy->getBodyTopClipName() != "idle" || puppy->isBodyCrossFading()) {
        return;
    }
    // Results 0-75 of 0-100 skip the step, so only 25 of 101 rolls act.
    if (Random::next() % 101 <= 75) {
        return;
    }
    // Actions 0-6 push clips, while 7-10 (four of eleven) leave for wandering. Loop counts run
    // from 1 to 3.
    const int action = Random::next() % 11;
    const int loops = Random::next() % 3 + 1;
    switch (action) {
    case 0:
        pushThree(*puppy, "from_chew", "chew_loop", "to_chew", loops);
        break;
    case 1:
        pushThree(*puppy, "from_sit", "sit_loop", "to_sit", loops);
        break;
    case 2:
        push(*puppy, "dance", loops);
        break;
    case 3:
        push(*puppy, "sniff", loops);
        break;
    case 4:
        push(*puppy, "bark", loops);
        break;
    case 5:
        push(*puppy, "playbow", loops);
        break;
    case 6:
        pushThree(*puppy, "from_chasetail", "chasetail_loop", "to_chasetail", loops);
        break;
    default:
        controller->setState(PuppyWanderAIState::getSingleton());
        break;
    }
}

void PuppyIdleAIState::exit(AIControllerPtr controller)
{
    PuppyActor* puppy = puppyOf(controller);
    if (puppy == nullptr) {
        return;
    }
    // At most as many pops as the stack holds: a stack without "idle" cannot hold
    // the loop for ever.
    for (int left = puppy->getBodyAnimationCount(); left > 0 && puppy->getBodyTopClipName() != "idle"; --left) {
        puppy->popAnimation();
    }
}

} // namespace Tolvane
