#include "Behaviour/PuppyActor.h"

#include "Behaviour/PuppyAIController.h"

namespace Tolvane {

PuppyActor::PuppyActor()
    : puppyGod(nullptr), moodIdle(ANIM_HAPPY), pendingPoints(0), petPressed(false), petStarted(false)
{
}

PuppyActor::~PuppyActor()
{
}

void PuppyActor::loadCollisionMarker(SceneManager&)
{
}

} // namespace Tolvane
