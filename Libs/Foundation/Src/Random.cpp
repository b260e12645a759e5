/*
 * Supplies random integers from a replaceable generator, std::rand by default. setGenerator swaps
 * it atomically, with null restoring the default, and returns the previous one, or null if that
 * was the default.
 */
#include <Tolvane/Foundation/Random.h>

#include <atomic>
#include <cstdlib>

namespace Tolvane {

namespace {

int libraryRand()
{
    return std::rand();
}

std::atomic<Random::Generator> generator(&libraryRand);

} // namespace

int Random::next()
{
    return generator.load(std::memory_order_acquire)();
}

int Random::next(int count)
{
    if (count <= 0) {
        return 0;
    }
    int value = next() % count;
    // e.g. with count 5, a generator value of -7 gives -2, which becomes 3.
    return value < 0 ? value + count : value;
}

Random::Generator Random::setGenerator(Generator g)
{
    Generator previous = generator.exchange(g != nullptr ? g : &libraryRand, std::memory_order_acq_rel);
    return previous == &libraryRand ? nullptr : previous;
}

} // namespace Tolvane
