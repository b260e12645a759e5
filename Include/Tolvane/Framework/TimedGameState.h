#ifndef TOLVANE_TIMEDGAMESTATE_H
#define TOLVANE_TIMEDGAMESTATE_H

#include <Tolvane/Framework/GameState.h>

#include <cstdint>

namespace Tolvane {

// Shows something for a fixed time, then hands over to its successor through
// pushGameState().  No loading screen, not re-entered when uncovered.  The clock
// starts at the first update (after loading and begin).  The successor is pushed
// once per visit, whether the time ran out or the state was skipped.
class TimedGameState : public GameState {
public:
    TimedGameState(uint32_t duration, bool skippable);
    ~TimedGameState() override;

    void enter() override;
    void update(unsigned int now) override;
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    virtual void pushGameState() = 0;

    bool hasPushedSuccessor() const { return successorPushed; }

    uint32_t startTime;
    uint32_t duration;
    bool skippable;

private:
    void pushSuccessor();

    bool successorPushed;
};

} // namespace Tolvane

#endif
