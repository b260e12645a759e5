/*
 * Shows the developer logo for a fixed time. load builds the logo character from the gadrow scene
 * info. begin clears the screen to white, queues the on and off animations and plays the logo
 * sound. exit drops the animation controller.
 */
#include <Tolvane/Framework/GadrowLogoState.h>

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Node.h>

namespace Tolvane {

GadrowLogoState::GadrowLogoState() : TimedGameState(DURATION, false) {}

GadrowLogoState::~GadrowLogoState() {}

void GadrowLogoState::enter()
{
    TimedGameState::enter();
}

void GadrowLogoState::load()
{
    sceneManager.addSceneInfo("gadrow");
    characterController.reset(new CharacterController());
    CharacterPtr logo = sceneManager.getCharacter("logo");
    // A logo that cannot be built is left out; the state still moves on in time.
    if (logo) {
        logo->addController(characterController);
        uiRoot->addChild(logo);
    }
    GameState::load();
}

void GadrowLogoState::begin()
{
    // Each part is checked, so begin still works when the renderer, controller or audio player is
    // absent.
    if (renderer != nullptr) {
        renderer->setClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (characterController) {
        characterController->play();
        characterController->pushAnimation("on");
        characterController->pushAnimation("off");
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string("h_SX_DeveloperLogoSfx_6.ogg"));
    }
    GameState::begin();
}

void GadrowLogoState::exit()
{
    // Dropped before the base exit tears down the tree that holds the logo.
    characterController.reset();
    GameState::exit();
}

} // namespace Tolvane
