/*
 * Raises event once per period of control time, up to maxCount times when maxCount is
 * non-negative. Example: period 100 and maxCount 3 fire at times 100, 200 and 300, at most once
 * per update; reset starts over.
 */
#include <Tolvane/Scene/EventController.h>

namespace Tolvane {

EventController::EventController(uint32_t period, int32_t maxCount)
    : maxCount(maxCount), count(0), period(period), nextTime(period)
{
    maxTime = period;
}

EventController::~EventController() = default;

bool EventController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    if (computeControlTime() < nextTime) {
        return false;
    }
    if (maxCount >= 0 && count >= maxCount) {
        return false;
    }
    event(VOID());
    ++count;
    nextTime += period;
    maxTime = nextTime;
    return true;
}

void EventController::reset()
{
    restart();
    maxTime = period;
    nextTime = period;
}

} // namespace Tolvane
