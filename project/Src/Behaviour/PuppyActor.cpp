/*
 * Base puppy-actor behaviour: constructor defaults, hooks that do nothing or hold no toy, and
 * forwarding of queued commands to the brain.
 */
#include "Behaviour/PuppyActor.h"

#include "Behaviour/PuppyAIController.h"

namespace Tolvane {

PuppyActor::PuppyActor()
    : puppyGod(nullptr), moodIdle(ANIM_HAPPY), pendingPoints(0), petPressed(false), petStarted(false)
{
}

PuppyActor::~PuppyActor() {}

void PuppyActor::loadCollisionMarker(SceneManager&) {}

void PuppyActor::pushCommand(PuppyAnimSeqType sequence, std::vector<Vector3<tFixed>>* path)
{
    // Without a brain the command is dropped.
    if (aiController) {
        aiController->pushCommand(sequence, path);
    }
}

void PuppyActor::setToy(SpatialPtr) {}

void PuppyActor::detachToy(NodePtr) {}

bool PuppyActor::hasToy() const
{
    return false;
}

} // namespace Tolvane
