#include "Behaviour/PuppyActor.h"

namespace Tolvane {

PuppyActor::PuppyActor() : puppyGod(nullptr)
{
}

PuppyActor::~PuppyActor()
{
}

void PuppyActor::loadCollisionMarker(SceneManager&)
{
}

} // namespace Tolvane
