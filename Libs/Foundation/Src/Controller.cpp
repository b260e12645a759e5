/*
 * Keeps a playback clock for one controller. While active, update adds the gap between successive
 * application times to controlTime, and computeControlTime maps that clock into the
 * minTime..maxTime window according to repeatType. play, pause and stop only switch the active
 * flag, and stop also rewinds the clock. isPlaying reports whether the clock is still inside the
 * span its repeat type plays.
 */
#include <Tolvane/Foundation/Controller.h>

#include <algorithm>

namespace Tolvane {

Controller::Controller()
    : active(false), minTime(0), maxTime(1000), repeatType(RepeatType::CLAMP), lastApplicationTime(0), controlTime(0),
      deltaTime(0), object(nullptr)
{
}

// A copy takes the timing state but is attached to no object.
Controller::Controller(const Controller& other)
    : Object(other), active(other.active), minTime(other.minTime), maxTime(other.maxTime), repeatType(other.repeatType),
      lastApplicationTime(other.lastApplicationTime), controlTime(other.controlTime), deltaTime(other.deltaTime),
      object(nullptr)
{
}

Controller::~Controller() {}

void Controller::play()
{
    active = true;
}

void Controller::pause()
{
    active = false;
}

void Controller::stop()
{
    active = false;
    controlTime = 0;
    lastApplicationTime = 0;
}

void Controller::restart()
{
    stop();
    play();
}

bool Controller::isPlaying() const
{
    if (!active) {
        return false;
    }
    switch (repeatType) {
    case RepeatType::CLAMP:
        return controlTime <= maxTime;
    case RepeatType::OSCILLATE:
        return controlTime <= static_cast<uint32_t>(2u * maxTime);
    case RepeatType::REVERSE:
    case RepeatType::WRAP:
    default:
        return true;
    }
}

bool Controller::update(uint32_t time)
{
    // While inactive the time is still recorded, so a pause is not counted as elapsed time on the
    // next active update.
    if (active && time != lastApplicationTime) {
        // After stop the stored time is 0, so the first update only records the time and adds
        // nothing.
        if (lastApplicationTime != 0) {
            deltaTime = time - lastApplicationTime;
            controlTime += deltaTime;
        }
        lastApplicationTime = time;
        return true;
    }
    lastApplicationTime = time;
    return false;
}

uint32_t Controller::computeControlTimeForward(uint32_t t) const
{
    if (t < minTime) {
        return minTime;
    }
    return std::min(t, maxTime);
}

uint32_t Controller::computeControlTimeReverse(uint32_t t) const
{
    // e.g. with lo 0 and hi 1000, t 200 maps to 800.
    if (t < minTime) {
        return maxTime;
    }
    if (t <= maxTime) {
        return maxTime - t;
    }
    return minTime;
}

uint32_t Controller::computeControlTime()
{
    const uint32_t t = controlTime;
    const uint32_t lo = minTime;
    const uint32_t hi = maxTime;
    switch (repeatType) {
    case RepeatType::CLAMP:
        return computeControlTimeForward(t);
    case RepeatType::REVERSE:
        return computeControlTimeReverse(t);
    case RepeatType::OSCILLATE: {
        // e.g. with lo 0 and hi 1000, t 1300 gives d 300 and returns 700.
        if (t < hi) {
            return std::max(t, lo);
        }
        const uint32_t d = t - hi;
        if (d < lo) {
            return hi;
        }
        if (d <= hi) {
            return hi - d;
        }
        return lo;
    }
    case RepeatType::WRAP: {
        if (t < lo) {
            return lo;
        }
        if (t <= hi) {
            return t;
        }
        if (hi == 0) {
            return lo; // an empty window cannot wrap
        }
        // Subtracting hi until t <= hi leaves a value in 1..hi.
        uint32_t wrapped = t % hi;
        // e.g. with hi 1000, t 2500 gives 500 and t 2000 gives 1000; the wrapped value is stored
        // back in controlTime.
        if (wrapped == 0) {
            wrapped = hi;
        }
        controlTime = wrapped;
        return wrapped;
    }
    default:
        return t;
    }
}

} // namespace Tolvane
