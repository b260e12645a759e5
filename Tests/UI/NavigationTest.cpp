/*
 * Tests keyboard-style navigation of a UIContainer through the UI manager: button records move the
 * highlight forward or back with wrapping, select releases the highlighted widget, and a checkbox
 * toggles on select. The Navigation fixture puts buttons A, B and C in one container and makes it
 * the active highlight container. screen.log records highlight, unhighlight and release events,
 * which each test takes and compares. A last test drives UIContainer directly to pin down how
 * removal and iteration move currentIndex.
 */
#include "UITestKit.h"

#include <Tolvane/UI/Checkbox.h>
#include <Tolvane/UI/UIContainer.h>

#include <gtest/gtest.h>

using namespace UITest;

namespace {

class Navigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        container.reset(new UIContainer(3));
        for (const char* name : {"A", "B", "C"}) {
            ButtonPtr b = screen.button(name, 50, 50);
            widgets.push_back(b);
            container->addUI(b);
        }
        screen.manager.setActiveHighlightContainer(container);
    }
    Screen screen;
    UIContainerPtr container;
    std::vector<ButtonPtr> widgets;
};

// Platform button bits used as records; one record may combine several with |.
const uint32_t UP = Quendral::Kavo::kButtonUp, DOWN = Quendral::Kavo::kButtonDown, RIGHT = Quendral::Kavo::kButtonRight,
               LEFT = Quendral::Kavo::kButtonLeft, SELECT = Quendral::Kavo::kButtonA;

} // namespace

TEST_F(Navigation, HighlightWrapsBothWays)
{
    // Next is "down" (2), previous "up" (1) by default.
    screen.buttons(DOWN);
    EXPECT_EQ(screen.log.take(), (Lines{"hi A"}));
    EXPECT_EQ(widgets[0]->highlightGeo->cullMode, CullingMode::NEVER);
    screen.buttons(DOWN);
    screen.buttons(DOWN);
    screen.buttons(DOWN); // C -> A
    EXPECT_EQ(screen.log.take(), (Lines{"unhi A", "hi B", "unhi B", "hi C", "unhi C", "hi A"}));
    EXPECT_EQ(widgets[0]->highlightGeo->cullMode, CullingMode::NEVER);
    EXPECT_EQ(widgets[2]->highlightGeo->cullMode, CullingMode::ALWAYS);
    screen.buttons(UP); // A -> C
    EXPECT_EQ(screen.log.take(), (Lines{"unhi A", "hi C"}));

    // A fresh container: the first previous lands on the last widget.
    screen.manager.setActiveHighlightContainer(container);
    EXPECT_EQ(screen.log.take(), (Lines{"unhi C"}));
    EXPECT_EQ(container->currentIndex, -1);
    screen.buttons(UP);
    EXPECT_EQ(screen.log.take(), (Lines{"hi C"}));
}

TEST_F(Navigation, OneActionPerRecordNextBeforePreviousBeforeSelect)
{
    screen.buttons(UP | DOWN); // 3: forward only
    EXPECT_EQ(screen.log.take(), (Lines{"hi A"}));
    // Previous takes priority over select, so C is highlighted and nothing is released.
    screen.buttons(UP | SELECT);
    EXPECT_EQ(screen.log.take(), (Lines{"unhi A", "hi C"}));
    // Select alone releases C; a button release carries -1,-1 as its position.
    screen.buttons(SELECT);
    screen.buttons(RIGHT | LEFT | 0x20); // no mask bit
    EXPECT_EQ(screen.log.take(), (Lines{"release C -1,-1"}));
    EXPECT_FALSE(widgets[2]->pressed);
    EXPECT_EQ(widgets[2]->releasedGeo->cullMode, CullingMode::NEVER);

    // The yes/no dialog's masks: next right, previous left.
    screen.manager.nextMask = RIGHT;
    screen.manager.prevMask = LEFT;
    // DOWN is now in neither mask, so only RIGHT and LEFT move the highlight.
    screen.buttons(DOWN);
    screen.buttons(RIGHT);
    screen.buttons(LEFT);
    EXPECT_EQ(screen.log.take(), (Lines{"unhi C", "hi A", "unhi A", "hi C"}));

    // With buttons disabled, neither the masks nor select have any effect.
    screen.manager.buttonsEnabled = false;
    screen.buttons(RIGHT);
    screen.buttons(SELECT);
    EXPECT_TRUE(screen.log.take().empty());
}

TEST_F(Navigation, SetHighlightWithoutRangeCheck)
{
    screen.manager.setHighlight(1);
    // Index 7 is stored as it is; B is unhighlighted and no widget gets the highlight.
    screen.manager.setHighlight(7);
    EXPECT_EQ(screen.log.take(), (Lines{"hi B", "unhi B"}));
    EXPECT_EQ(container->currentIndex, 7);
    screen.buttons(SELECT); // nothing highlighted
    EXPECT_TRUE(screen.log.take().empty());
    screen.buttons(DOWN); // 7 is past the end: wraps to the first
    EXPECT_EQ(screen.log.take(), (Lines{"hi A"}));

    // Without a container nothing happens.
    screen.manager.setActiveHighlightContainer(UIContainerPtr());
    screen.buttons(DOWN);
    screen.manager.setHighlight(0);
    // Only clearing the container logs, unhighlighting A; the later DOWN and setHighlight(0) do
    // nothing.
    EXPECT_EQ(screen.log.take(), (Lines{"unhi A"}));
}

TEST_F(Navigation, SelectingACheckboxTogglesIt)
{
    CheckboxPtr box(new Checkbox(sprite(10, 10), sprite(10, 10), SpritePtr(), sprite(8, 8), true));
    EXPECT_EQ(box->checkGeo->cullMode, CullingMode::NEVER);
    EXPECT_EQ(box->checkGeo->localTransform.translation.x.raw(), 6553);
    screen.log.watch(*box, "X");
    std::vector<bool> seen;
    // Collects each value checkEvent passes, in order.
    struct CheckLog : Event<void, bool>::BaseDelegate {
        explicit CheckLog(std::vector<bool>* s) : seen(s) {}
        void operator()(bool v) override { seen->push_back(v); }
        std::vector<bool>* seen;
    };
    box->checkEvent += new CheckLog(&seen);
    // Release handlers still see the old state.
    bool checkedDuringRelease = false;
    struct Peek : UIBase::UIEvent::BaseDelegate {
        Peek(Checkbox* b, bool* out) : box(b), out(out) {}
        void operator()(const UIEventArgs&) override { *out = box->checked; }
        Checkbox* box;
        bool* out;
    };
    box->releaseEvent += new Peek(box.get(), &checkedDuringRelease);

    container->addUI(box);
    // The checkbox is the fourth entry, so index 3 highlights it.
    screen.manager.setHighlight(3);
    // The release event fires before the toggle: Peek reads true, then checked becomes false,
    // checkEvent passes false and the check image is hidden.
    screen.buttons(SELECT);
    EXPECT_FALSE(box->checked);
    EXPECT_TRUE(checkedDuringRelease);
    EXPECT_EQ(box->checkGeo->cullMode, CullingMode::ALWAYS);
    // The second select toggles back, passing true.
    screen.buttons(SELECT);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(screen.log.take(), (Lines{"hi X", "release X -1,-1", "release X -1,-1"}));
}

TEST(Container, RemovalKeepsTheCurrentEntryAndWrapsPastTheEnd)
{
    UIContainer c(2);
    NodePtr n[4];
    for (NodePtr& p : n) {
        p.reset(new Button(SpritePtr(), SpritePtr(), SpritePtr()));
        c.addUI(p);
    }
    c.addUI(NodePtr()); // ignored
    EXPECT_EQ(c.getCount(), 4);

    c.currentIndex = 2;
    c.removeUI(n[0]); // before the current one: same entry stays current
    EXPECT_EQ(c.currentIndex, 1);
    EXPECT_EQ(c.getCurrentNode(), n[2]);
    c.removeUI(n[2]); // the current one: the following entry becomes current
    EXPECT_EQ(c.getCurrentNode(), n[3]);
    c.removeUI(n[3]); // the current one and the last: out of range
    // currentIndex stays 1 while the count drops to 1, leaving no current widget.
    EXPECT_EQ(c.currentIndex, 1);
    EXPECT_EQ(c.getCount(), 1);
    EXPECT_FALSE(c.getCurrent());
    c.iterateNext(); // wraps although it passed the count
    EXPECT_EQ(c.currentIndex, 0);
    c.currentIndex = 5;
    // iteratePrevious only subtracts one here: from 5 it gives 4, without clamping to the count of
    // 1.
    c.iteratePrevious();
    EXPECT_EQ(c.currentIndex, 4);
    c.removeUI(n[0]); // not in the list: only an index past the count moves back
    EXPECT_EQ(c.currentIndex, 3);

    // On an empty container iterateNext leaves 0 and iteratePrevious leaves -1 unchanged.
    UIContainer empty(0);
    empty.iterateNext();
    EXPECT_EQ(empty.currentIndex, 0);
    empty.currentIndex = -1;
    empty.iteratePrevious();
    EXPECT_EQ(empty.currentIndex, -1);
    EXPECT_FALSE(empty.getCurrent());

    // A plain node is an entry but not a widget.
    UIContainer mixed(0);
    NodePtr plain(new Node());
    mixed.addUI(plain);
    mixed.iterateNext();
    EXPECT_FALSE(mixed.getCurrent());
    EXPECT_EQ(mixed.getCurrentNode(), plain);
    EXPECT_EQ(mixed.getNodeAtIndex(0), plain);
    // An index past the end yields an empty pointer.
    EXPECT_FALSE(mixed.getNodeAtIndex(1));
}
