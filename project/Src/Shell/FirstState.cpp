#include "FrontEnd/SplashState.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/GadrowLogoState.h>
#include <Tolvane/Framework/GameStateHandler.h>

namespace Tolvane {

void Application::pushFirstState()
{
    gameStateHandler->push(new GadrowLogoState());
}

void GadrowLogoState::pushGameState()
{
    Application::PushGameState(new SplashState());
}

} // namespace Tolvane

// Keeps the entry function (defined in the framework library) in the game library.
extern "C" boost::shared_ptr<CAppInterface> CreateApp(void* hostData);
__attribute__((used)) static void* const keepCreateApp = reinterpret_cast<void*>(&CreateApp);
