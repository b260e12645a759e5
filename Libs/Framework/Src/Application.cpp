/*
 * Drives the program's lifecycle around one GameStateHandler. Enter creates it, installs two trace
 * listeners and a layout reporter, and pushes the first state; Update advances it with the
 * application clock; Exit tears it down once. Suspend and Resume shift startTime so that time
 * spent suspended is left out of that clock. The static PushGameState and PopGameState reach the
 * handler through theApplication.
 */
#include <Tolvane/Framework/Application.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Framework/DebugKoxTraceListener.h>
#include <Tolvane/Framework/GameStateHandler.h>
#include <Tolvane/Framework/QebOstrelDebugTraceListener.h>

namespace Tolvane {

Application* Application::theApplication = nullptr;

Application::Application(void*)
    : gameStateHandler(nullptr), suspendTime(0), startTime(getTime()), isSuspended(false), exited(false)
{
}

Application::~Application()
{
    // Entered and never exited: the reporter still points here.
    if (gameStateHandler != nullptr) {
        CLayoutProbe::SetReporter(CLayoutProbe::Reporter());
    }
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

void Application::Enter()
{
    // Entering again, or after Exit, does nothing.
    if (gameStateHandler != nullptr || exited) {
        return;
    }
    // They live until the program ends (the facility keeps only pointers).
    static DebugKoxTraceListener debugOutput(0xFFFFFFFF);
    static QebOstrelDebugTraceListener platformLog(0xFFFFFFFF);
    Debug::addListener(&debugOutput);
    Debug::addListener(&platformLog);
    gameStateHandler = new GameStateHandler();
    CLayoutProbe::SetReporter([this](std::vector<tLayoutItem>& items) { return reportLayout(items); });
    pushFirstState();
}

uint32_t Application::getApplicationTime() const
{
    // While suspended the clock stands at the moment of the suspension.
    uint32_t now = isSuspended ? suspendTime : getTime();
    return now - startTime;
}

void Application::Update()
{
    if (gameStateHandler == nullptr || gameStateHandler->hasEnded()) {
        return;
    }
    // The state current before the update is kept, weakly, as the one that layout reports
    // describe.
    GameStatePtr drawing = gameStateHandler->getCurrentState();
    gameStateHandler->update(getApplicationTime());
    drawingState = drawing;
}

bool Application::reportLayout(std::vector<tLayoutItem>& items) const
{
    const GameStatePtr state = drawingState.lock();
    // False when no state was recorded or it has since been destroyed.
    return state && state->describeLayout(items);
}

void Application::Suspend()
{
    if (isSuspended) {
        return;
    }
    suspendTime = getTime();
    isSuspended = true;
    if (gameStateHandler != nullptr) {
        gameStateHandler->suspend();
    }
}

void Application::Resume()
{
    if (!isSuspended) {
        return;
    }
    uint32_t now = getTime();
    // e.g. suspended at 500 and resumed at 800, startTime moves ahead by 300, so the clock
    // continues from where it stopped.
    startTime += now - suspendTime;
    isSuspended = false;
    if (gameStateHandler != nullptr) {
        gameStateHandler->resume();
    }
}

void Application::Exit()
{
    if (exited) {
        return;
    }
    exited = true;
    // Cleared before the handler is deleted, so no layout report reaches this object after
    // teardown.
    CLayoutProbe::SetReporter(CLayoutProbe::Reporter());
    drawingState.reset();
    Debug::write("Application::Exit()", 1);
    delete gameStateHandler;
    gameStateHandler = nullptr;
}

void Application::PushGameState(GameState* state)
{
    if (theApplication == nullptr || theApplication->gameStateHandler == nullptr) {
        // With no handler to receive it, the state is deleted here.
        delete state;
        return;
    }
    theApplication->gameStateHandler->push(state);
}

void Application::PopGameState()
{
    if (theApplication == nullptr || theApplication->gameStateHandler == nullptr) {
        return;
    }
    theApplication->gameStateHandler->pop();
}

} // namespace Tolvane
