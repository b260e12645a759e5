#include <Tolvane/GadrowLogoState.h>

#include <Tolvane/AudioPlayer.h>
#include <Tolvane/Node.h>

namespace Tolvane {

GadrowLogoState::GadrowLogoState() : TimedGameState(DURATION, false) {}

GadrowLogoState::~GadrowLogoState() {}

void GadrowLogoState::enter()
{
    TimedGameState::enter();
}

void GadrowLogoState::load()
{
    addSceneInfo("gadrow");
    // A logo that cannot be built is left out; the state still moves on in time.
    GameState::load();
}

void GadrowLogoState::begin()
{
    if (renderer != nullptr) {
        renderer->setClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx("h_SX_DeveloperLogoSfx_6.ogg");
    }
    GameState::begin();
}

void GadrowLogoState::exit()
{
    logo.reset();
    GameState::exit();
}

} // namespace Tolvane
