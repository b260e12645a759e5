#include <Tolvane/LicensorLogoState.h>

#include <Tolvane/Application.h>
#include <Tolvane/GadrowLogoState.h>
#include <Tolvane/Node.h>
#include <Tolvane/Sprite.h>

namespace Tolvane {

LicensorLogoState::LicensorLogoState() : TimedGameState(DURATION, false) {}

LicensorLogoState::~LicensorLogoState() {}

void LicensorLogoState::load()
{
    sceneManager.addSceneInfo("licensor");
    SpritePtr logo = sceneManager.getBackground("licensor/logo.png");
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
