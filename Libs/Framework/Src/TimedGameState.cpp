/*
 * A game state that pushes a successor once its duration has passed, or at once on a touch or
 * button event when it is skippable. pushSuccessor guards against pushing twice. enter() clears
 * that guard, so a re-entered state can push again.
 */
#include <Tolvane/Framework/TimedGameState.h>

namespace Tolvane {

TimedGameState::TimedGameState(uint32_t duration, bool skippable)
    : GameState(false, false), startTime(0), duration(duration), skippable(skippable), successorPushed(false)
{
}

TimedGameState::~TimedGameState() {}

void TimedGameState::enter()
{
    successorPushed = false;
    GameState::enter();
}

void TimedGameState::pushSuccessor()
{
    if (successorPushed) {
        return;
    }
    successorPushed = true;
    pushGameState();
}

void TimedGameState::update(unsigned int now)
{
    GameState::update(now);
    // A zero start time means not yet started: the first update only records now and counts
    // nothing.
    if (startTime == 0) {
        startTime = now;
        return;
    }
    if (now - startTime > duration) {
        pushSuccessor();
    }
}

void TimedGameState::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    if (touch.touchState == 0 && skippable) {
        pushSuccessor();
    }
}

void TimedGameState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if ((buttons.buttonState & 0x10) != 0 && skippable) {
        pushSuccessor();
    }
}

} // namespace Tolvane
