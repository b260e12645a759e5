#ifndef TOLVANE_DEBUG_H
#define TOLVANE_DEBUG_H

#include <cstdint>
#include <string>

namespace Tolvane {

class TraceListener;

// Assertions and trace output.
//
// Inert by default: no entry point has any effect, addListener keeps nothing, and a
// failed assertion lets the caller go on (callers handle the failing case
// themselves).  Turning reporting on (setReporting(true), or the environment
// variable TOLVANE_DEBUG_REPORT=1 at start-up, or building Foundation with
// TOLVANE_DEBUG_REPORT defined) makes the facility live: failed assertions are
// counted, remembered and written to the listeners with category ASSERT_CATEGORY,
// and trace messages go to the listeners whose mask they pass.  Tests use it to
// see that a refusal was reported.  Safe from any thread.
class Debug {
public:
    static const uint32_t ASSERT_CATEGORY = 1;

    static void assertion(bool condition, const std::string& message);
    // The same for a fixed message: no string is made unless the check fails.
    static void assertion(bool condition, const char* message);
    static void write(const std::string& message, uint32_t category);
    static void writeValue(const std::string& message, uint32_t value, uint32_t category);
    static void writeIf(bool condition, const std::string& message, uint32_t category);
    static void writeMessage(const std::string& message, uint32_t category);
    // Not owned.  Kept only while reporting is on.
    static void addListener(TraceListener* listener);
    static void removeListener(TraceListener* listener);
    static void clearListeners();

    // Programming-error checks (TOLVANE_ASSERT): the expression text and position.
    static void assertionFailed(const char* expression, const char* file, int line);

    static void setReporting(bool on);
    static bool isReporting();
    // Failed assertions seen while reporting was on.
    static uint32_t getFailedAssertionCount();
    static std::string getLastFailedAssertion();
    static void resetFailedAssertions();

private:
    Debug() = delete;
};

} // namespace Tolvane

// Checks a programming-error precondition; evaluates to the condition, so callers
// can refuse the operation:  if (!TOLVANE_ASSERT(p != nullptr)) return;
#define TOLVANE_ASSERT(condition)                                                                                      \
    ((condition) ? true : (::Tolvane::Debug::assertionFailed(#condition, __FILE__, __LINE__), false))

#endif
