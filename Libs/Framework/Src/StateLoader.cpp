#include "StateLoader.h"

#include <Tolvane/Framework/GameState.h>

#include <CLoadTracker.h>

#include <pthread.h>

namespace Tolvane {

namespace {

// Set on each loading thread: the state it loads (its destructor must not wait for
// the thread it runs on).  Static TLS: a dynamic block of the loaded game library
// is malloc'd by glibc, and GCC 12's leak checker can misread where it lies.
thread_local const GameState* loadingState __attribute__((tls_model("initial-exec"))) = nullptr;

} // namespace

StateLoader::StateLoader() : control(std::make_shared<Control>()) {}

void StateLoader::start(GameState* state, boost::shared_ptr<GameState> keepAlive)
{
    Start* start = new Start{state, std::move(keepAlive), control};
    {
        std::lock_guard<std::mutex> guard(control->lock);
        control->running = true;
    }
    CLoadTracker::LoadStarted();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t loadThread;
    int result = pthread_create(&loadThread, &attributes, &GameState::loadEntryPoint, start);
    pthread_attr_destroy(&attributes);
    if (result != 0) {
        // No thread: the state keeps showing its loading screen.
        delete start;
        control->finish();
    }
}

void StateLoader::run(void* argument)
{
    Start* start = static_cast<Start*>(argument);
    boost::shared_ptr<GameState> keepAlive;
    keepAlive.swap(start->keepAlive);
    GameState* state = start->state;
    std::shared_ptr<Control> control = std::move(start->control);
    delete start;
    loadingState = state;
    state->load();
    // Let go of the state before the load counts as over.
    keepAlive.reset();
    loadingState = nullptr;
    control->finish();
}

bool StateLoader::isLoadingThreadOf(const GameState* state)
{
    return loadingState == state;
}

bool StateLoader::isRunning() const
{
    std::lock_guard<std::mutex> guard(control->lock);
    return control->running;
}

void StateLoader::wait() const
{
    Control& c = *control;
    std::unique_lock<std::mutex> guard(c.lock);
    c.done.wait(guard, [&c] { return !c.running; });
}

void StateLoader::Control::finish()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        running = false;
        done.notify_all();
    }
    // Counted last: once no load counts, no state reads as loading any more.
    CLoadTracker::LoadFinished();
}

} // namespace Tolvane
