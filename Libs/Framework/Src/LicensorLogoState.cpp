/*
 * Shows the licensor logo for DURATION without accepting skips, then pushes GadrowLogoState as its
 * successor.
 */
#include <Tolvane/Framework/LicensorLogoState.h>

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/GadrowLogoState.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>

namespace Tolvane {

LicensorLogoState::LicensorLogoState() : TimedGameState(DURATION, false) {}

LicensorLogoState::~LicensorLogoState() {}

void LicensorLogoState::load()
{
    sceneManager.addSceneInfo("licensor");
    SpritePtr logo = sceneManager.getBackground("licensor/logo.png");
    // A missing image is left out; the base load still runs.
    if (logo) {
        uiRoot->addChild(logo);
    }
    GameState::load();
}

void LicensorLogoState::pushGameState()
{
    Application::PushGameState(new GadrowLogoState());
}

} // namespace Tolvane
