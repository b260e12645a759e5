/*
 * Table-driven tests of the game state stack: each case is a script of words run against a
 * GameStateHandler whose ProbeStates log their enter, exit and destruction, and the resulting log
 * must match the case's expected one. A "frame" step moves a clock 16 ms and runs the fixture's
 * frame, adding "PopApp" whenever the host received a new close request during it. A separate test
 * checks that the first pushed state is entered while the stack is still empty.
 */
#include "ShellFixture.h"

#include <CAppManager.h>

#include <map>
#include <sstream>

using namespace Tolvane;

namespace {

struct StackCase {
    const char* name;
    // Each step is split on spaces: the op, then for push a state name and "r" (reenterable) or
    // "n".
    std::vector<std::string> steps; // push NAME r|n, pop, frame, suspend, resume, mark, end
    EventLog expected;              // "--" for mark, "PopApp" when the host was asked to close
    int previousStackSize;          // after the steps before "end"; -1 = not checked
};

// Lets gtest show a failing parameter by its case name instead of a byte dump.
std::ostream& operator<<(std::ostream& out, const StackCase& c)
{
    return out << c.name;
}

class StateStack : public ShellTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StateStack, Case)
{
    const StackCase& c = GetParam();
    std::unique_ptr<GameStateHandler> handler(new GameStateHandler());
    // Frames run at 116, 132, 148 and so on, because the step adds 16 before passing the time on.
    unsigned int now = 100;
    int sizeBeforeEnd = -1;
    for (const std::string& step : c.steps) {
        std::istringstream words(step);
        std::string op, name, mode;
        // Words a step lacks stay empty; only push reads name and mode.
        words >> op >> name >> mode;
        if (op == "push") {
            // The handler deletes the state later, which is when ProbeState logs NAME.gone.
            handler->push(new ProbeState(name, mode == "r", &log));
        } else if (op == "pop") {
            handler->pop();
        } else if (op == "frame") {
            // The request count is compared around this one frame, so only a close asked for
            // during it is logged.
            int pops = CAppManager::Instance()->GetPopRequests();
            frame(*handler, now += 16);
            if (CAppManager::Instance()->GetPopRequests() != pops) {
                log.push_back("PopApp");
            }
        } else if (op == "suspend") {
            handler->suspend();
        } else if (op == "resume") {
            handler->resume();
        } else if (op == "mark") {
            log.push_back("--");
        } else if (op == "end") {
            // previousStackSize must be read before the reset; destroying the handler exits the
            // remaining states from the top, as the expected logs show.
            sizeBeforeEnd = handler->previousStackSize;
            handler.reset();
        } else {
            // FAIL returns from the test, so the log comparison below does not run for a malformed
            // script.
            FAIL() << "bad step " << step;
        }
    }
    EXPECT_EQ(log, c.expected);
    if (c.previousStackSize >= 0) {
        EXPECT_EQ(sizeBeforeEnd, c.previousStackSize);
    }
    // Over the whole case, the host may be asked to close at most once.
    EXPECT_LE(CAppManager::Instance()->GetPopRequests(), 1);
}

// Trace of TwoPushesNotReenterableBelowIsDroppedUnentered: A enters; at the next frame B and C are
// pending, and only C enters; after C pops, B (not reenterable, never entered) is deleted without
// enter or exit, and A is entered again, leaving a previous stack size of 1.
const StackCase stackCases[] = {
    {"FirstPushEntersAtOnce", {"push A r", "mark", "end"}, {"A.enter", "--", "A.exit", "A.gone"}, 1},
    {"PushCoversAtEndOfFrame",
     {"push A r", "frame", "push B r", "mark", "frame", "end"},
     {"A.enter", "--", "A.exit", "B.enter", "B.exit", "B.gone", "A.exit", "A.gone"},
     2},
    {"TwoPushesOnlyLastEnteredThenBelowEnteredWhenUncovered",
     {"push A r", "frame", "push B r", "push C r", "frame", "pop", "frame", "end"},
     {"A.enter", "A.exit", "C.enter", "C.exit", "C.gone", "B.enter", "B.exit", "B.gone", "A.exit", "A.gone"},
     2},
    {"TwoPushesNotReenterableBelowIsDroppedUnentered",
     {"push A r", "frame", "push B n", "push C r", "frame", "pop", "frame", "end"},
     {"A.enter", "A.exit", "C.enter", "C.exit", "C.gone", "B.gone", "A.enter", "A.exit", "A.gone"},
     1},
    {"PopAndPushInOneFrame",
     {"push A r", "frame", "pop", "push B r", "mark", "frame", "end"},
     {"A.enter", "--", "A.exit", "A.gone", "B.enter", "B.exit", "B.gone"},
     1},
    {"PopAndPushOverAnotherState",
     {"push A r", "frame", "push B r", "frame", "pop", "push C r", "frame", "end"},
     {"A.enter", "A.exit", "B.enter", "B.exit", "B.gone", "C.enter", "C.exit", "C.gone", "A.exit", "A.gone"},
     2},
    {"UncoveredReenterableAboveNotReenterable",
     {"push X n", "frame", "push R r", "frame", "push T r", "frame", "pop", "frame", "end"},
     {"X.enter", "X.exit", "R.enter", "R.exit", "T.enter", "T.exit", "T.gone", "R.enter", "R.exit", "R.gone", "X.exit",
      "X.gone"},
     2},
    {"MenuOverLogoAndSplashPopsAndTheRunEndsOnce",
     {"push L n", "frame", "push S n", "frame", "push M r", "frame", "pop", "frame", "frame", "frame", "end"},
     {"L.enter", "L.exit", "S.enter", "S.exit", "M.enter", "M.exit", "M.gone", "S.gone", "PopApp", "L.gone"},
     3},
    {"LastStatePopsItself",
     {"push A r", "frame", "pop", "frame", "frame", "end"},
     {"A.enter", "A.exit", "PopApp", "A.gone"},
     1},
    {"NoSwitchWhileSuspended",
     {"push A r", "frame", "push B r", "suspend", "frame", "frame", "mark", "resume", "frame", "end"},
     {"A.enter", "--", "A.exit", "B.enter", "B.exit", "B.gone", "A.exit", "A.gone"},
     2},
    {"EndExitsTheRestFromTheTop",
     {"push A r", "frame", "push B r", "frame", "push C r", "frame", "mark", "end"},
     {"A.enter", "A.exit", "B.enter", "B.exit", "C.enter", "--", "C.exit", "C.gone", "B.exit", "B.gone", "A.exit",
      "A.gone"},
     3},
    {"EndExitsAStateThatWasNeverEntered",
     {"push A r", "frame", "push B n", "push C r", "frame", "mark", "end"},
     {"A.enter", "A.exit", "C.enter", "--", "C.exit", "C.gone", "B.exit", "B.gone", "A.exit", "A.gone"},
     3},
};

// Test names come from each case's name field, so every name must be unique and usable in a gtest
// name.
INSTANTIATE_TEST_SUITE_P(Cases, StateStack, ::testing::ValuesIn(stackCases),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, FirstStateIsEnteredBeforeItIsOnTheStack)
{
    GameStateHandler handler;
    int sizeSeen = -1;
    struct Peek : ProbeState {
        Peek(EventLog* log, GameStateHandler* handler, int* seen)
            : ProbeState("A", true, log), handler(handler), seen(seen)
        {
        }
        // The size is read before the state logs its entry, so it shows the stack as it was when
        // enter was called.
        void enter() override
        {
            *seen = handler->getStackSize();
            ProbeState::enter();
        }
        GameStateHandler* handler;
        int* seen;
    };
    handler.push(new Peek(&log, &handler, &sizeSeen));
    // A size of 0 seen inside enter and 1 afterwards shows the first push enters the state first
    // and then puts it on the stack.
    EXPECT_EQ(sizeSeen, 0);
    EXPECT_EQ(handler.getStackSize(), 1);
    EXPECT_EQ(handler.previousStackSize, 1);
}

} // namespace
