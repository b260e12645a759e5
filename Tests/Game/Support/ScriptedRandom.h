#ifndef SNORVEL_TESTS_SCRIPTEDRANDOM_H
#define SNORVEL_TESTS_SCRIPTEDRANDOM_H

#include <Tolvane/Foundation/Random.h>

#include <cstddef>
#include <vector>

// Plays back a list of values in place of rand() while it lives; past the end it
// repeats the last value (0 for an empty list).  draws() counts the values taken.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int> values = {})
    {
        script() = std::move(values);
        position() = 0;
        previous = Tolvane::Random::setGenerator(&draw);
    }
    ~ScriptedRandom() { Tolvane::Random::setGenerator(previous); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    static int draws() { return position(); }

private:
    static std::vector<int>& script()
    {
        static std::vector<int> s;
        return s;
    }
    static int& position()
    {
        static int p = 0;
        return p;
    }
    static int draw()
    {
        const std::vector<int>& s = script();
        std::size_t i = static_cast<std::size_t>(position()++);
        if (s.empty()) {
            return 0;
        }
        return s[i < s.size() ? i : s.size() - 1];
    }
    Tolvane::Random::Generator previous;
};

#endif
