#ifndef SNORVEL_TESTS_GAMERUN_H
#define SNORVEL_TESTS_GAMERUN_H

#include "TempPlayerData.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/GameStateHandler.h>

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane {
class SnorvelPlayer;
}

// Runs game states headless the way `snorvel --headless --virtual-clock` does, but
// inside a test, so the test can reach into the states between frames.
//
// While a GameRun lives:
// - the title folder is the generated sample title (build/SampleTitle);
// - the platform clock is virtual: it starts at `Options::startTime` and moves only
//   by `Options::frameTime` after each frame, never by itself;
// - sounds go to the simulated audio back end, which completes each sound when its
//   decoded length of virtual time has passed;
// - the player data folder is a temporary folder (TempPlayerData) whose profile is
//   created on first use, or injected with setPlayer();
// - Application::PushGameState / PopGameState reach this run's state stack;
// - states draw through the real OpenGL ES back end headless (Options::draw), so
//   pixel() and screenshot() see what the screen would show; without it states
//   draw nothing (faster for tests of logic only).
//
//     GameRun run;
//     run.player().puppyPoints = 42;           // or run.setPlayer(myProfile)
//     MyState* state = run.push(new MyState()); // the first push is entered at once
//     run.frame();                              // waits for the load, then one frame
//     run.runFor(4000);                         // 4 s of frames
//     run.screenshot("my_state.png");
//
// The destructor exits every state on the stack (as the application's exit does),
// then puts the platform back: real clock, SDL_mixer back end, no application.
// One GameRun at a time.  To see a loading screen, hold the state's load with a
// LoadGate (LoadGate.h) and step with frameWhileLoading().
class GameRun {
public:
    struct Options {
        bool draw = true;          // real OpenGL ES back end; false: draw nothing
        uint32_t frameTime = 16;   // virtual milliseconds per frame (the host's default)
        uint32_t startTime = 1000; // application time of the first frame
        int player = 0;            // player slot of the temporary profile
    };

    GameRun();
    explicit GameRun(const Options& options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The temporary player-data folder and the profile in it.
    TempPlayerData& playerData() { return *data; }
    Tolvane::SnorvelPlayer& player();
    // Injects a profile.  Game states keep a plain pointer to the profile they were
    // constructed with, so inject before pushing any state.
    void setPlayer(const boost::shared_ptr<Tolvane::SnorvelPlayer>& profile);

    // Hands a state to the stack (Application::PushGameState): on an empty stack it
    // is entered at once, otherwise at the end of the next frame.  Returns it.
    template <class State>
    State* push(State* state)
    {
        Tolvane::Application::PushGameState(state);
        return state;
    }

    // One frame as the host runs it on the virtual clock: waits until no state is
    // loading, runs the stack's update at now(), then advances the clock.
    void frame();
    // One frame without waiting for loads (to see a loading screen).
    void frameWhileLoading();
    // Frames until at least `ms` of virtual time have passed.
    void runFor(uint32_t ms);
    // Frames until `done` holds (checked before each frame) or `limitMs` passed;
    // true when it held.
    bool runUntil(const std::function<bool()>& done, uint32_t limitMs);

    // The application time the next frame will see.
    uint32_t now() const;
    Tolvane::GameStateHandler& states() { return *app->gameStateHandler; }
    // The state on screen (null when none).
    Tolvane::GameState* current() const;
    // True once the stack ran empty and the host was asked to close.
    bool ended() const;

    // The last drawn frame as 320x240 RGBA bytes, top row first (needs draw).
    std::vector<uint8_t> frameRGBA() const;
    // One pixel of the last frame, x from the left, y from the top.
    std::array<int, 4> pixel(int x, int y) const;
    // Writes the last frame as a PNG into screenshotFolder(); returns the path, or
    // "" when it could not be written.
    std::string screenshot(const std::string& name) const;
    // $SNORVEL_TEST_SCREENSHOTS when set, else build/Tests/Game/screenshots.
    static std::string screenshotFolder();
    // Writes width x height RGBA bytes (top row first) as a PNG (for fixtures).
    static bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

private:
    Options options;
    std::unique_ptr<TempPlayerData> data;
    std::unique_ptr<Tolvane::Application> app;
};

#endif
