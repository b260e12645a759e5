#include <Tolvane/Framework/GameStateHandler.h>

#include <CAppManager.h>

namespace Tolvane {

GameStateHandler::GameStateHandler() : previousStackSize(0), ended(false) {}

GameStateHandler::~GameStateHandler()
{
    // A state still loading is not released under its loading thread.
    if (currentState) {
        currentState->waitForLoad();
    }
    currentState.reset();
    while (!stateStack.empty()) {
        GameStatePtr top = stateStack.top();
        top->waitForLoad();
        top->exit();
        stateStack.pop();
    }
}

void GameStateHandler::push(GameState* state)
{
    if (state == nullptr) {
        return;
    }
    GameStatePtr entry(state);
    // Only the very first state is entered at once.  A state that pops itself and
    // pushes another in one frame must not be replaced (and deleted) in the middle
    // of its own frame: the new one waits for the switch like any other push.
    if (stateStack.empty() && !currentState && !ended) {
        currentState = entry;
        currentState->enter();
        previousStackSize = 1;
    }
    stateStack.push(entry);
}

void GameStateHandler::pop()
{
    if (!stateStack.empty()) {
        stateStack.pop();
    }
}

void GameStateHandler::update(unsigned int now)
{
    // Once the host has been asked to close, nothing runs again.
    if (ended || !currentState) {
        return;
    }
    currentState->idle(now);

    if (!stateStack.empty()) {
        if (currentState->isSuspended() || currentState == stateStack.top()) {
            return;
        }
    }
    // Never switch away from a state whose loading thread still runs: it is exited
    // (and perhaps deleted) only once its load is over.
    if (currentState->isLoading()) {
        return;
    }

    int size = static_cast<int>(stateStack.size());
    currentState->exit();

    if (size < previousStackSize) {
        for (;;) {
            if (stateStack.empty()) {
                ended = true;
                CAppManager::Instance()->PopApp();
                return;
            }
            currentState = stateStack.top();
            if (currentState->isReenterable()) {
                break;
            }
            stateStack.pop();
        }
    }
    currentState = stateStack.top();
    currentState->enter();
    previousStackSize = static_cast<int>(stateStack.size());
}

void GameStateHandler::suspend()
{
    if (currentState) {
        currentState->suspend();
    }
}

void GameStateHandler::resume()
{
    if (currentState) {
        currentState->resume();
    }
}

} // namespace Tolvane
