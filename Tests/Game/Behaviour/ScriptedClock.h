/*
 * Replaces the kernel wall-clock function and the random generator with static functions, so a
 * test fixes the time and the next random draws. Both functions read function-local statics, so
 * every instance shares one time and one queue. The constructor sets the time to 100000, empties
 * the queue, installs both hooks and keeps the previous ones. The destructor puts those previous
 * hooks back.
 */
#ifndef SNORVEL_TESTS_SCRIPTEDCLOCK_H
#define SNORVEL_TESTS_SCRIPTEDCLOCK_H

#include <Tolvane/Foundation/Random.h>

#include <CKernelKox.h>

#include <cstdint>
#include <deque>

namespace Tolvane {

// Scripts the wall-clock seconds and the random draws for one test.
class ScriptedClock {
public:
    ScriptedClock()
    {
        seconds() = 100000;
        draws().clear();
        // Keeping the returned hooks lets the destructor undo the swap, so later tests get the
        // real clock and generator.
        previousClock = Quendral::Kavo::CKernelKox::SetWallClockFunction(&ScriptedClock::now);
        previousRandom = Random::setGenerator(&ScriptedClock::draw);
    }
    ~ScriptedClock()
    {
        Quendral::Kavo::CKernelKox::SetWallClockFunction(previousClock);
        Random::setGenerator(previousRandom);
    }

    void advance(int64_t s) { seconds() += s; }
    // The next random draws; when none is queued a draw gives 0.
    void queueDraw(int value) { draws().push_back(value); }

    static int64_t& seconds()
    {
        static int64_t s = 0;
        return s;
    }
    static std::deque<int>& draws()
    {
        static std::deque<int> d;
        return d;
    }

private:
    static int64_t now() { return seconds(); }
    // Draws come off the front of the queue in the order they were queued; an empty queue gives 0.
    static int draw()
    {
        if (draws().empty()) {
            return 0;
        }
        int v = draws().front();
        draws().pop_front();
        return v;
    }

    Quendral::Kavo::CKernelKox::WallClockFunction previousClock;
    Random::Generator previousRandom;
};

} // namespace Tolvane

#endif
