#include "Developer/DeveloperStates.h"
#include "FrontEnd/SplashState.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/GadrowLogoState.h>
#include <Tolvane/Framework/GameStateHandler.h>

namespace Tolvane {

void Application::pushFirstState()
{
    // Desktop developer runs may start a test state instead; when it pops, the stack
    // is empty and the run ends.
    if (GameState* start = DeveloperStates::createStartState()) {
        gameStateHandler->push(start);
        return;
    }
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
