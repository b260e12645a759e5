/*
 * Tests listener category masks, the stream listener's line output and the global Debug facade
 * both inert and reporting. The Debug tests share global state, so each one leaves reporting off
 * and relies on it starting off.
 */
#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/StreamTraceListener.h>
#include <Tolvane/Foundation/TraceListener.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using namespace Tolvane;

// Keeps every message that gets past the mask so tests can compare the exact sequence.
struct Collecting : TraceListener {
    explicit Collecting(uint32_t mask) : TraceListener(mask) {}
    void writeMessage(const std::string& m) override { messages.push_back(m); }
    std::vector<std::string> messages;
};

TEST(DebugTest, ListenerMaskFiltersCategories)
{
    // A message passes when its category shares a bit with the mask; category 0 never passes, even
    // with every bit set.
    struct Case {
        uint32_t mask;
        uint32_t category;
        bool passes;
    } cases[] = {
        {6, 2, true},
        {6, 4, true},
        {6, 1, false},
        {6, 8, false},
        {6, 6, true},
        {0xFFFFFFFF, 1, true},
        {0xFFFFFFFF, 0x80000000, true},
        {0xFFFFFFFF, 0, false},
        {0x7, 1, true},
        {0x2, 1, false},
    };
    for (const Case& c : cases) {
        Collecting l(c.mask);
        l.write("m", c.category);
        EXPECT_EQ(l.messages.size(), c.passes ? 1u : 0u) << "mask " << c.mask << " category " << c.category;
    }
}

TEST(DebugTest, StreamListenerWritesLines)
{
    std::ostringstream out;
    // Mask 6 drops category 1; each message that passes becomes one line.
    StreamTraceListener l(out, 6);
    l.write("two", 2);
    l.write("one", 1);
    l.write("four", 4);
    EXPECT_EQ(out.str(), "two\nfour\n");
}

TEST(DebugTest, InertByDefault)
{
    ASSERT_FALSE(Debug::isReporting());
    Collecting l(0xFFFFFFFF);
    Debug::addListener(&l); // keeps nothing while inert
    Debug::resetFailedAssertions();
    // Output is captured to show inert calls print nothing.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Debug::assertion(false, "ignored");
    Debug::write("ignored", 1);
    Debug::writeIf(true, "ignored", 1);
    Debug::writeValue("ignored", 3, 1);
    Debug::writeMessage("ignored", 1);
    // The macro still returns the condition's value while inert.
    EXPECT_FALSE(TOLVANE_ASSERT(1 == 2));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(l.messages.empty());
    // Failed assertions are not counted while inert.
    EXPECT_EQ(Debug::getFailedAssertionCount(), 0u);

    // Turning reporting on later does not bring back a listener added while inert.
    Debug::setReporting(true);
    Debug::write("later", 1);
    Debug::setReporting(false);
    EXPECT_TRUE(l.messages.empty());
}

TEST(DebugTest, ReportingRoutesToListeners)
{
    Debug::setReporting(true);
    Debug::resetFailedAssertions();
    Collecting evens(6), all(0xFFFFFFFF);
    Debug::addListener(&evens);
    Debug::addListener(&all);
    // Adding the same listener twice keeps one entry, so all sees each message once.
    Debug::addListener(&all); // once only

    Debug::write("cat1", 1);
    Debug::writeMessage("cat2", 2);
    Debug::writeIf(false, "skipped", 4);
    Debug::writeIf(true, "cat4", 4);
    Debug::writeValue("value", 42, 8);
    Debug::assertion(true, "holds");
    Debug::assertion(false, "Format string not valid");
    EXPECT_TRUE(TOLVANE_ASSERT(2 > 1));
    EXPECT_FALSE(TOLVANE_ASSERT(1 > 2));

    Debug::clearListeners();
    Debug::write("after", 1);
    Debug::setReporting(false);

    // evens gets only categories 2 and 4; assertions and the category-8 value never reach it.
    EXPECT_EQ(evens.messages, (std::vector<std::string>{"cat2", "cat4"}));
    // cat1, cat2, cat4, the value and two failed assertions; passing assertions and skipped
    // writeIf calls add nothing, and "after" goes nowhere once listeners are cleared.
    ASSERT_EQ(all.messages.size(), 6u);
    EXPECT_EQ(all.messages[3], "value 42");
    EXPECT_EQ(all.messages[4], "Assertion failed: Format string not valid");
    // The macro's message starts with the expression text, then " (".
    EXPECT_EQ(all.messages[5].rfind("Assertion failed: 1 > 2 (", 0), 0u);
    EXPECT_EQ(Debug::getFailedAssertionCount(), 2u);
    // The last failure records the source file and line.
    EXPECT_NE(Debug::getLastFailedAssertion().find("DebugTest.cpp:"), std::string::npos);
}

} // namespace
