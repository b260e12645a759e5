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
    addSceneInfo("licensor");
    SpritePtr logo = sceneManager.getSprite("licensor/logo.png", PixelFormat::RGBA5551);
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
