/*
 * Process-wide diagnostics: assertions and trace messages are forwarded to registered
 * TraceListener objects, and failed assertions are counted with the latest text kept. All state
 * lives in one lazily built State guarded by a mutex, except the reporting flag, which is an
 * atomic read without locking. While reporting is off, writes and failed assertions are dropped
 * before the lock is taken, and no listener can be added.
 */
#include <Tolvane/Foundation/Debug.h>

#include <Tolvane/Foundation/TraceListener.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <vector>

namespace Tolvane {

namespace {

bool reportingAtStartUp()
{
#ifdef TOLVANE_DEBUG_REPORT
    return true;
#else
    const char* env = std::getenv("TOLVANE_DEBUG_REPORT");
    // Without the build flag, reporting starts on only when TOLVANE_DEBUG_REPORT is exactly "1".
    return env != nullptr && std::strcmp(env, "1") == 0;
#endif
}

// Function-local statics: usable from other units' static constructors.
struct State {
    // Relaxed atomic, so the early checks that skip work never wait on the mutex.
    std::atomic<bool> reporting{reportingAtStartUp()};
    std::mutex mutex;
    std::vector<TraceListener*> listeners;
    uint32_t failedAssertions = 0;
    std::string lastFailedAssertion;
};

State& state()
{
    static State s;
    return s;
}

void dispatch(State& s, const std::string& message, uint32_t category)
{
    // Called with s.mutex held; listeners must not call back into Debug.
    for (TraceListener* listener : s.listeners) {
        listener->write(message, category);
    }
}

void fail(const std::string& text)
{
    State& s = state();
    if (!s.reporting.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    // A failure while reporting is off never gets here, so it leaves the count and the last text
    // untouched.
    ++s.failedAssertions;
    s.lastFailedAssertion = text;
    dispatch(s, "Assertion failed: " + text, Debug::ASSERT_CATEGORY);
}

} // namespace

void Debug::assertion(bool condition, const std::string& message)
{
    if (!condition) {
        fail(message);
    }
}

void Debug::assertion(bool condition, const char* message)
{
    if (!condition) {
        fail(message != nullptr ? message : "");
    }
}

void Debug::assertionFailed(const char* expression, const char* file, int line)
{
    // Checked before building the text, so no string is formatted when it would be dropped anyway.
    if (!isReporting()) {
        return;
    }
    std::ostringstream text;
    text << expression << " (" << file << ":" << line << ")";
    fail(text.str());
}

void Debug::write(const std::string& message, uint32_t category)
{
    State& s = state();
    if (!s.reporting.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    dispatch(s, message, category);
}

void Debug::writeValue(const std::string& message, uint32_t value, uint32_t category)
{
    if (!isReporting()) {
        return;
    }
    write(message + " " + std::to_string(value), category);
}

void Debug::writeIf(bool condition, const std::string& message, uint32_t category)
{
    if (condition) {
        write(message, category);
    }
}

void Debug::writeMessage(const std::string& message, uint32_t category)
{
    write(message, category);
}

void Debug::addListener(TraceListener* listener)
{
    State& s = state();
    if (listener == nullptr || !s.reporting.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    // A listener already present is not added twice, so each message reaches it once.
    if (std::find(s.listeners.begin(), s.listeners.end(), listener) == s.listeners.end()) {
        s.listeners.push_back(listener);
    }
}

// Removal ignores the reporting flag, so a listener added while reporting was on can still be
// removed after it is switched off.
void Debug::removeListener(TraceListener* listener)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.listeners.erase(std::remove(s.listeners.begin(), s.listeners.end(), listener), s.listeners.end());
}

void Debug::clearListeners()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.listeners.clear();
}

void Debug::setReporting(bool on)
{
    state().reporting.store(on, std::memory_order_relaxed);
}

bool Debug::isReporting()
{
    return state().reporting.load(std::memory_order_relaxed);
}

uint32_t Debug::getFailedAssertionCount()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.failedAssertions;
}

std::string Debug::getLastFailedAssertion()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lastFailedAssertion;
}

void Debug::resetFailedAssertions()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failedAssertions = 0;
    s.lastFailedAssertion.clear();
}

} // namespace Tolvane
