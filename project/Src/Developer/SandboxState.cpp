/*
 * Every lifecycle method forwards straight to SnorvelGameState and every helper has an empty body,
 * so the state adds nothing to the scene and reacts to no button itself.
 */
#include "Developer/SandboxState.h"

#include "Puppy/Puppy.h"

#include <Tolvane/Scene/Node.h>

namespace Tolvane {

SandboxState::SandboxState() {}

SandboxState::~SandboxState() {}

void SandboxState::enter()
{
    SnorvelGameState::enter();
}

void SandboxState::load()
{
    SnorvelGameState::load();
}

void SandboxState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void SandboxState::begin()
{
    SnorvelGameState::begin();
}

void SandboxState::exit()
{
    SnorvelGameState::exit();
}

void SandboxState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    // GameState's handler is called directly rather than SnorvelGameState's, and no 0x100 check is
    // made here.
    GameState::processButtonEvent(buttons);
}

void SandboxState::incrementLookAtTarget(int) {}

void SandboxState::updateLookAtPolar() {}

void SandboxState::incrementPuppies() {}

void SandboxState::decrementPuppies() {}

void SandboxState::nextShirt() {}

void SandboxState::prevShirt() {}

// Parameters are unnamed because the bodies never read them.
void SandboxState::puppyAnimationCallback(const DeformMeshController::DeformMeshEventArgs&) {}

void SandboxState::puppyMoveCallback(boost::shared_ptr<Object>) {}

} // namespace Tolvane
