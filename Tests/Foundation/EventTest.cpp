/*
 * Tests Event, which keeps a list of shared delegates and calls them in insertion order. Covered
 * here: handlers that add, remove or clear entries during a raise, broken delegates that report
 * and are skipped, and null delegates being ignored. Also covered: void events, delegates
 * outliving an event through another list, and each handler getting its own copy of a shared_ptr
 * argument.
 */
#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Foundation/Object.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tolvane;

typedef Event<void, const std::string&> TextEvent;

// Writes tag:text into a shared log so the order across several recorders is visible.
struct Recorder {
    explicit Recorder(std::vector<std::string>* log, const std::string& tag) : log(log), tag(tag) {}
    void onText(const std::string& text) { log->push_back(tag + ":" + text); }
    virtual void onVirtual(const std::string& text) { log->push_back("base:" + text); }
    virtual ~Recorder() {}
    std::vector<std::string>* log;
    std::string tag;
};

struct DerivedRecorder : Recorder {
    using Recorder::Recorder;
    void onVirtual(const std::string& text) override { log->push_back("derived:" + text); }
};

TEST(EventTest, RaisesInTheOrderAdded)
{
    TextEvent event;
    // Raising an event with no delegates is allowed.
    event(std::string("nobody")); // no delegates: nothing happens

    std::vector<std::string> log;
    Recorder a(&log, "A"), b(&log, "B"), c(&log, "C");
    // += takes a delegate built by the caller; add builds one from an object and a member pointer.
    event += new TextEvent::MethodDelegate<Recorder>(&a, &Recorder::onText);
    event.add(&b, &Recorder::onText);
    event.add(&c, &Recorder::onText);
    event(std::string("1"));
    event(std::string("2"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1", "C:1", "A:2", "B:2", "C:2"}));
}

TEST(EventTest, VirtualHandlersDispatchAndBaseMembersBind)
{
    TextEvent event;
    std::vector<std::string> log;
    DerivedRecorder d(&log, "D");
    // Bound through the base member pointer, the call still dispatches to the override.
    event.add(&d, &Recorder::onVirtual);
    event.add(&d, &DerivedRecorder::onText);
    event(std::string("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"derived:x", "D:x"}));
}

// Handlers that change the event they are raised from.
struct Reentrant {
    // Points at the event under test so handlers can change it while it is raised.
    TextEvent* event = nullptr;
    std::vector<std::string> log;
    void adder(const std::string& s)
    {
        log.push_back("adder:" + s);
        if (!added) {
            added = true;
            // The flag makes sure late is added only once over repeated raises.
            event->add(this, &Reentrant::late);
        }
    }
    void late(const std::string& s) { log.push_back("late:" + s); }
    void plain(const std::string& s) { log.push_back("plain:" + s); }
    void removeNext(const std::string& s)
    {
        log.push_back("remover:" + s);
        // The owner drops the entry after this one.
        for (std::size_t i = 0; i + 1 < event->delegates.size(); ++i) {
            if (event->delegates[i].get() == self) {
                event->delegates.erase(event->delegates.begin() + static_cast<long>(i) + 1);
                break;
            }
        }
    }
    void clearAll(const std::string& s)
    {
        log.push_back("clear:" + s);
        event->clear(); // destroys this very delegate while it runs
    }
    bool added = false;
    // The removeNext delegate, for locating its own position in the list.
    TextEvent::BaseDelegate* self = nullptr;
};

TEST(EventTest, HandlerAddingAHandlerRunsItInTheSameRaise)
{
    TextEvent event;
    Reentrant r;
    r.event = &event;
    event.add(&r, &Reentrant::adder);
    event.add(&r, &Reentrant::plain);
    event(std::string("1"));
    event(std::string("2"));
    // late, added during the first raise, already runs in that raise after plain.
    EXPECT_EQ(r.log, (std::vector<std::string>{"adder:1", "plain:1", "late:1", "adder:2", "plain:2", "late:2"}));
}

TEST(EventTest, HandlerRemovingAHandler)
{
    TextEvent event;
    Reentrant r;
    r.event = &event;
    event.add(&r, &Reentrant::plain);
    r.self = new TextEvent::MethodDelegate<Reentrant>(&r, &Reentrant::removeNext);
    event += r.self;
    event.add(&r, &Reentrant::late); // removed before its turn
    event.add(&r, &Reentrant::plain);
    event(std::string("1"));
    // late was erased before its turn and the entry after it still ran; three entries remain.
    EXPECT_EQ(r.log, (std::vector<std::string>{"plain:1", "remover:1", "plain:1"}));
    EXPECT_EQ(event.size(), 3u);

    // A handler that clears the whole list ends the raise safely.
    Reentrant c;
    TextEvent other;
    c.event = &other;
    other.add(&c, &Reentrant::plain);
    other.add(&c, &Reentrant::clearAll);
    other.add(&c, &Reentrant::late);
    other(std::string("2"));
    // late never runs once the list is cleared mid-raise.
    EXPECT_EQ(c.log, (std::vector<std::string>{"plain:2", "clear:2"}));
    EXPECT_TRUE(other.empty());
}

TEST(EventTest, BrokenDelegatesReportAndTheRaiseGoesOn)
{
    TextEvent event;
    std::vector<std::string> log;
    Recorder a(&log, "A");
    // A delegate with no object and one with no function are kept but print an error instead of
    // running.
    event += new TextEvent::MethodDelegate<Recorder>(nullptr, &Recorder::onText);
    event += new TextEvent::MethodDelegate<Recorder>(&a, nullptr);
    event.add(&a, &Recorder::onText);
    // A null delegate is not added, leaving three entries.
    event += static_cast<TextEvent::BaseDelegate*>(nullptr); // ignored
    EXPECT_EQ(event.size(), 3u);

    testing::internal::CaptureStdout();
    event(std::string("go"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: _mFunc set with no class!\nERROR: no function pointer set!\n");
    EXPECT_EQ(log, (std::vector<std::string>{"A:go"}));
}

// Counts live instances and calls to show when the event frees its delegates.
struct Counted : Event<void, VOID>::BaseDelegate {
    explicit Counted(int* alive, int* calls) : alive(alive), calls(calls) { ++*alive; }
    ~Counted() override { --*alive; }
    void operator()(VOID) override { ++*calls; }
    int* alive;
    int* calls;
};

TEST(EventTest, VoidEventsAndDelegateLifetime)
{
    int alive = 0, calls = 0;
    Event<void, VOID>::DelegateList kept;
    {
        Event<void, VOID> event;
        event += new Counted(&alive, &calls);
        event += new Counted(&alive, &calls);
        // A second list shares ownership of the second delegate.
        kept.push_back(event.delegates[1]); // another list holds the second
        event(VOID());
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(alive, 2);
    }
    // Destroying the event freed only the delegate nobody else held.
    EXPECT_EQ(alive, 1);
    kept.clear();
    // Dropping the last holder frees the second delegate.
    EXPECT_EQ(alive, 0);
}

struct Holder {
    int seen = 0;
    // The parameter is a const shared_ptr by value, so use_count includes the handler's own copy.
    void onObject(const boost::shared_ptr<Object> o) { seen += static_cast<int>(o.use_count()); }
};

TEST(EventTest, SharedPointerArgumentsAreCopiedPerHandler)
{
    Event<void, const boost::shared_ptr<Object>> event;
    Holder h;
    event.add(&h, &Holder::onObject);
    event.add(&h, &Holder::onObject);
    boost::shared_ptr<Object> o(new Object);
    event(o);
    // Each of the two handlers saw at least 2 owners, so the sum is at least 4.
    EXPECT_GE(h.seen, 4); // each handler saw at least the caller's and its own reference
    // No copy made for the handlers outlives the raise.
    EXPECT_EQ(o.use_count(), 1);
}

} // namespace
