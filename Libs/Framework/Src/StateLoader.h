#ifndef TOLVANE_STATELOADER_H
#define TOLVANE_STATELOADER_H

#include <boost/shared_ptr.hpp>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Tolvane {

class GameState;

// The loading thread of one game state and its hand-off to the main thread.  start() runs
// the state's load() on a detached thread; the main thread asks isRunning() or wait()s.
// The thread lets go of the state before the load counts as over, so that once the main
// thread sees it over, nothing on the loading thread holds or touches the state and the
// main thread is the one that deletes it.
class StateLoader {
public:
    StateLoader();

    // Starts the thread (through GameState::loadEntryPoint).  keepAlive, when set, holds the
    // state for the thread; a state no shared pointer holds (tests) is kept alive by its
    // owner waiting for the load.  Without a thread the load never runs and counts as over.
    void start(GameState* state, boost::shared_ptr<GameState> keepAlive);
    bool isRunning() const;
    // Blocks until no loading thread runs.  Not from the loading thread itself.
    void wait() const;

    // The body of the loading thread; argument is what start() handed to the thread.
    static void run(void* argument);
    // True on the thread that is loading state.
    static bool isLoadingThreadOf(const GameState* state);

private:
    // Shared with the thread, which may outlive the loader's owner.
    struct Control {
        std::mutex lock;
        std::condition_variable done;
        bool running = false;
        void finish();
    };
    // What start() hands to the thread.
    struct Start {
        GameState* state;
        boost::shared_ptr<GameState> keepAlive;
        std::shared_ptr<Control> control;
    };

    std::shared_ptr<Control> control;
};

} // namespace Tolvane

#endif
