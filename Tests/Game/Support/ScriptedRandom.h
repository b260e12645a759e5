#ifndef SNORVEL_TESTS_SCRIPTEDRANDOM_H
#define SNORVEL_TESTS_SCRIPTEDRANDOM_H

#include <Tolvane/Foundation/Random.h>

#include <cstddef>
#include <deque>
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

// Plays back a list of values in place of rand() while it lives; past the end it
// counts up from `start` (0, 1, 2, ...), so endless draws never repeat one value.
class ScriptedThenCounting {
public:
    explicit ScriptedThenCounting(std::vector<int> values = {}, int start = 0)
    {
        script().assign(values.begin(), values.end());
        counter() = start;
        previous = Tolvane::Random::setGenerator(&draw);
    }
    ~ScriptedThenCounting() { Tolvane::Random::setGenerator(previous); }
    ScriptedThenCounting(const ScriptedThenCounting&) = delete;
    ScriptedThenCounting& operator=(const ScriptedThenCounting&) = delete;

    // A new script for the draws still to come; the count goes on where it was.
    void set(std::vector<int> values) { script().assign(values.begin(), values.end()); }

    static std::deque<int>& script()
    {
        static std::deque<int> s;
        return s;
    }
    static int& counter()
    {
        static int c = 0;
        return c;
    }
    static int draw()
    {
        std::deque<int>& s = script();
        if (!s.empty()) {
            int v = s.front();
            s.pop_front();
            return v;
        }
        return counter()++;
    }

private:
    Tolvane::Random::Generator previous;
};

#endif
