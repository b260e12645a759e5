#ifndef TOLVANE_RANDOM_H
#define TOLVANE_RANDOM_H

namespace Tolvane {

// The one source of random numbers.  Draws come from rand() (never seeded) unless a
// generator is set, which lets tests seed or script every random choice.
class Random {
public:
    // A generator returns values in 0..RAND_MAX, as rand() does.
    typedef int (*Generator)();

    // The next value of the generator.
    static int next();
    // next() reduced modulo count, in 0..count-1; 0 for a count of 0 or less.
    static int next(int count);

    // Replaces the generator (null restores rand()); returns the previous one.
    static Generator setGenerator(Generator generator);

private:
    Random() = delete;
};

} // namespace Tolvane

#endif
