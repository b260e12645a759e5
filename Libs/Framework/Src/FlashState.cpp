/*
 * A game state that hands control to another app. On its first update it launches appPath; on the
 * next it turns inactivity back on and pops itself.
 */
#include <Tolvane/Framework/FlashState.h>

#include <Tolvane/Framework/Application.h>

#include <CAppManager.h>

namespace Tolvane {

FlashState::FlashState(const std::string& appPath, const std::string& appArguments)
    : GameState(true, true), appPath(appPath), appArguments(appArguments), launched(false)
{
}

FlashState::~FlashState() {}

void FlashState::enter()
{
    GameState::enter();
    // Reset on each entry, so every visit launches exactly once.
    launched = false;
}

void FlashState::update(unsigned int now)
{
    GameState::update(now);
    if (!launched) {
        launched = true;
        launch();
    } else {
        CAppManager::Instance()->EnableInactivity(true);
        popGameState(); // once per visit, even if the switch is held back
    }
}

void FlashState::exit()
{
    GameState::exit();
}

} // namespace Tolvane
