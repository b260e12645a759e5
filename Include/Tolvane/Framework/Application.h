#ifndef TOLVANE_APPLICATION_H
#define TOLVANE_APPLICATION_H

#include <CAppInterface.h>
#include <CLayoutProbe.h>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Tolvane {

class GameState;
class GameStateHandler;

// The one application the host drives.  It owns the state stack and turns the
// platform clock into application time (platform time minus startTime), which
// stands still while the application is suspended.
class Application : public CAppInterface {
public:
    explicit Application(void* hostData);
    ~Application() override;

    void Enter() override;
    void Update() override;
    void Exit() override;
    void Suspend() override;
    void Resume() override;

    // Raw platform milliseconds.
    static uint32_t getTime();
    // Application time now (frozen while suspended).
    uint32_t getApplicationTime() const;

    static void PushGameState(GameState* state);
    static void PopGameState();

    // Supplied by the game: pushes the first state on gameStateHandler.
    void pushFirstState();

    static Application* theApplication;

    GameStateHandler* gameStateHandler;
    uint32_t suspendTime;
    uint32_t startTime;

private:
    // Reports the 2D layout of the frame last drawn to the platform's layout probe.
    bool reportLayout(std::vector<tLayoutItem>& items) const;

    bool isSuspended;
    bool exited;
    // The state that drew the last frame (the stack may have switched since).
    boost::weak_ptr<GameState> drawingState;
};

} // namespace Tolvane

extern "C" boost::shared_ptr<CAppInterface> CreateApp(void* hostData);

#endif
