/*
 * Shows the title splash: load adds the title sprite to the UI root, begin starts the splash music
 * and the spoken title, and pushGameState pushes a new MainMenuState when the timed base calls it.
 */
#include "FrontEnd/SplashState.h"

#include "FrontEnd/MainMenuState.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>

namespace Tolvane {

SplashState::SplashState() : TimedGameState(DURATION, false) {}

SplashState::~SplashState() {}

void SplashState::load()
{
    sceneManager.addSceneInfo("Splash");
    SpritePtr title = sceneManager.getSprite("Splash/Title.png", PixelFormat::RGBA4444);
    if (title) {
        uiRoot->addChild(title);
    }
    GameState::load();
}

void SplashState::begin()
{
    // With no audio player the splash stays silent but still begins.
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string("wv2_mus_spalshScreen.ogg"));
        audioPlayer->playSpeech("WV2_BN1307.ogg");
    }
    GameState::begin();
}

void SplashState::exit()
{
    GameState::exit();
}

void SplashState::pushGameState()
{
    Application::PushGameState(new MainMenuState());
}

} // namespace Tolvane
