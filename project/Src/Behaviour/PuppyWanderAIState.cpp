/*
 * Runs a puppy's roaming. On entry it attaches the controller's move controller and asks for a
 * random waypoint: if one is picked it plays the run animation, otherwise it switches straight to
 * the idle state. Each tick it goes back to idle once the controller reports idle. On exit it
 * detaches the mover and pops the top animation.
 */
#include "Behaviour/PuppyWanderAIState.h"

#include "Behaviour/AIController.h"
#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyIdleAIState.h"

namespace Tolvane {

namespace {

PuppyActor* puppyOf(const AIControllerPtr& controller)
{
    // Null for a null controller, and enter and exit then return without touching anything.
    return controller ? typeCast<PuppyActor>(controller->getObject()) : nullptr;
}

} // namespace

PuppyWanderAIState::PuppyWanderAIState() {}

PuppyWanderAIState::~PuppyWanderAIState() {}

PuppyWanderAIState* PuppyWanderAIState::getSingleton()
{
    // Made on the first call and never deleted, because the destructor is private.
    static PuppyWanderAIState* instance = new PuppyWanderAIState();
    return instance;
}

void PuppyWanderAIState::enter(AIControllerPtr controller)
{
    PuppyActor* puppy = puppyOf(controller);
    if (puppy == nullptr) {
        return;
    }
    controller->attachMoveController();
    if (controller->selectRandomWaypoint()) {
        puppy->pushAnimation("run", 0, tFixed::fromRaw(PuppyIdleAIState::BLEND_RAW), PuppyIdleAIState::SPEED);
    } else {
        controller->setState(PuppyIdleAIState::getSingleton());
    }
}

void PuppyWanderAIState::execute(AIControllerPtr controller, uint32_t)
{
    if (controller && controller->isIdle()) {
        controller->setState(PuppyIdleAIState::getSingleton());
    }
}

void PuppyWanderAIState::exit(AIControllerPtr controller)
{
    PuppyActor* puppy = puppyOf(controller);
    if (puppy == nullptr) {
        return;
    }
    controller->detachMoveController();
    puppy->popAnimation();
}

void PuppyWanderAIState::moveCallback(boost::shared_ptr<Object>) {}

} // namespace Tolvane
