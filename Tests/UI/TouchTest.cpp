#include "UITestKit.h"

#include <gtest/gtest.h>

using namespace UITest;

namespace {

// One 40 x 20 button A centred at (100, 100): it covers x 80-120, y 90-110.
class TouchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = screen.button("A", 100, 100);
        screen.root->addChild(a);
        screen.refresh();
    }
    Screen screen;
    ButtonPtr a;
};

} // namespace

TEST_F(TouchFixture, PressMoveReleaseSequences)
{
    // Steps: d = down, m = move, u = up; "on" at (100, 100), "off" at (200, 200).
    struct Case {
        const char* what;
        const char* steps; // pairs of action and place: "d+m-u-" ...
        Lines events;
        bool pressedAfter;
        bool downImageAfter;
    } cases[] = {
        {"press and release over it", "d+u+", {"press A 100,100", "release A 100,100"}, false, false},
        {"slide off and lift off", "d+m-u-", {"press A 100,100", "roll A 200,200"}, true, false},
        {"lift off without a move", "d+u-", {"press A 100,100"}, true, true},
        {"off and back on",
         "d+m-m+u+",
         {"press A 100,100", "roll A 200,200", "press A 100,100", "release A 100,100"},
         false,
         false},
        {"moves on the widget press again",
         "d+m+m+u+",
         {"press A 100,100", "press A 100,100", "press A 100,100", "release A 100,100"},
         false,
         false},
        {"start on empty space and slide on", "d-m+u+", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const char* s = c.steps; *s != 0; s += 2) {
            const int p = s[1] == '+' ? 100 : 200;
            switch (s[0]) {
            case 'd':
                screen.down(p, p);
                break;
            case 'm':
                screen.move(p, p);
                break;
            case 'u':
                screen.up(p, p);
                break;
            }
        }
        EXPECT_EQ(screen.log.take(), c.events);
        EXPECT_EQ(a->pressed, c.pressedAfter);
        EXPECT_EQ(a->pressedGeo->cullMode == CullingMode::NEVER, c.downImageAfter);
        EXPECT_EQ(a->releasedGeo->cullMode == CullingMode::ALWAYS, c.downImageAfter);
        EXPECT_FALSE(screen.manager.pressedWidget);
        screen.root->removeAllChildren();
    }
}

TEST_F(TouchFixture, EdgesOfTheTouchAreaAndReleaseOutside)
{
    // The hidden highlight image (44 x 24) widens the area to x 78-122, y 88-112.
    screen.down(78, 88); // corner, edges included
    screen.up(123, 88);  // just outside
    EXPECT_EQ(screen.log.take(), (Lines{"press A 78,88"}));

    a->releaseOutside = true;
    screen.down(120, 110);
    screen.up(300, 10);
    EXPECT_EQ(screen.log.take(), (Lines{"press A 120,110", "release A 300,10"}));
}

TEST_F(TouchFixture, TouchAreaIsTheUnionOfAllImagesHiddenOnesIncluded)
{
    // A button whose hidden pressed image is wider than its released one.
    ButtonPtr wide(new Button(sprite(20, 20), sprite(100, 20), SpritePtr()));
    wide->setPosition(at(200, 50));
    screen.log.watch(*wide, "W");
    screen.root->addChild(wide);
    screen.refresh();
    EXPECT_STREQ(wide->worldBound->getType().getName(), "Tolvane.BoundingRectangle");
    screen.down(245, 50);
    screen.up(245, 50);
    EXPECT_EQ(screen.log.take(), (Lines{"press W 245,50", "release W 245,50"}));
}

TEST_F(TouchFixture, GreatestZWinsThenTheLaterInDepthFirstOrder)
{
    // B overlaps A, nearer (z 5) but added first; C and D overlap at equal z,
    // D inside a sub-node after C.
    ButtonPtr b = screen.button("B", 110, 100, 5);
    screen.root->removeAllChildren();
    screen.root->addChild(b);
    screen.root->addChild(a);
    ButtonPtr c = screen.button("C", 200, 200);
    ButtonPtr d = screen.button("D", 200, 200);
    // Sub-nodes of a 2D scene carry rectangle bounds like the scene's root.
    NodePtr group(new Node());
    group->worldBound.reset(new BoundingRectangle());
    group->addChild(d);
    screen.root->addChild(c);
    screen.root->addChild(group);
    screen.refresh();

    screen.down(105, 100);
    screen.up(105, 100);
    screen.down(200, 200);
    screen.up(200, 200);
    EXPECT_EQ(screen.log.take(),
              (Lines{"press B 105,100", "release B 105,100", "press D 200,200", "release D 200,200"}));

    // Equal z for A and B: the later (A) wins.
    b->setPosition(at(110, 100, 0));
    screen.refresh();
    screen.down(105, 100);
    screen.up(105, 100);
    EXPECT_EQ(screen.log.take(), (Lines{"press A 105,100", "release A 105,100"}));
}

TEST_F(TouchFixture, HiddenAndInactiveWidgetsAreSkipped)
{
    ButtonPtr front = screen.button("F", 100, 100, 9);
    NodePtr holder(new Node());
    holder->worldBound.reset(new BoundingRectangle());
    holder->addChild(front);
    screen.root->addChild(holder);
    screen.refresh();

    struct Case {
        const char* what;
        void (*change)(Button& front, Node& holder);
        const char* winner;
    } cases[] = {
        {"all shown", [](Button&, Node&) {}, "F"},
        {"inactive", [](Button& f, Node&) { f.active = false; }, "A"},
        {"widget hidden", [](Button& f, Node&) { f.cullMode = CullingMode::ALWAYS; }, "A"},
        {"inside a hidden node", [](Button&, Node& h) { h.cullMode = CullingMode::ALWAYS; }, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front->active = true;
        front->cullMode = CullingMode::DYNAMIC;
        holder->cullMode = CullingMode::DYNAMIC;
        c.change(*front, *holder);
        // isActive looks at the widget's own flags only.
        EXPECT_EQ(front->isActive(), std::string(c.what) != "inactive" && std::string(c.what) != "widget hidden");
        screen.down(100, 100);
        screen.up(100, 100);
        const std::string w = c.winner;
        EXPECT_EQ(screen.log.take(), (Lines{"press " + w + " 100,100", "release " + w + " 100,100"}));
    }
}

TEST_F(TouchFixture, TouchSwitchedOffAndOnAgain)
{
    UIManager& m = screen.manager;
    // Off while the finger goes down; on before it lifts: the next record is a press.
    m.touchEnabled = false;
    screen.down(100, 100);
    m.touchEnabled = true;
    screen.move(100, 100);
    screen.up(100, 100);
    EXPECT_EQ(screen.log.take(), (Lines{"press A 100,100", "release A 100,100"}));

    // The finger lifts while touch is off: the next touching record is a move of
    // the old pressed widget.
    screen.down(100, 100);
    m.touchEnabled = false;
    screen.up(100, 100);
    m.touchEnabled = true;
    screen.down(200, 200);
    screen.up(100, 100);
    EXPECT_EQ(screen.log.take(), (Lines{"press A 100,100", "roll A 200,200", "release A 100,100"}));
}

TEST_F(TouchFixture, ChangingTheActiveSceneForgetsThePressedWidget)
{
    NodePtr other(new Node());
    other->worldBound.reset(new BoundingRectangle());
    ButtonPtr b = screen.button("B", 100, 100);
    other->addChild(b);
    other->update(0);

    screen.down(100, 100);
    screen.manager.setActiveUIScene(other, false);
    EXPECT_NE(screen.root->cullMode, CullingMode::ALWAYS); // both drawn
    EXPECT_EQ(other->cullMode, CullingMode::NEVER);
    screen.up(100, 100); // A is forgotten: no release
    screen.down(100, 100);
    screen.up(100, 100); // only the new scene is picked
    EXPECT_EQ(screen.log.take(), (Lines{"press A 100,100", "press B 100,100", "release B 100,100"}));
    EXPECT_TRUE(a->pressed);

    screen.manager.setActiveUIScene(screen.root, true);
    EXPECT_EQ(other->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(screen.root->cullMode, CullingMode::NEVER);

    // No scene: touches pick nothing.
    screen.manager.setActiveUIScene(NodePtr(), false);
    screen.down(100, 100);
    screen.up(100, 100);
    EXPECT_TRUE(screen.log.take().empty());
}

TEST_F(TouchFixture, PickingPassesANodeMarkedAlwaysHit)
{
    // A common root with a box bound that no screen point meets, marked always hit.
    NodePtr common(new Node());
    common->addChild(screen.root);
    common->update(0);
    screen.manager.setActiveUIScene(common, false);
    screen.down(100, 100);
    screen.up(100, 100);
    EXPECT_TRUE(screen.log.take().empty());
    common->worldBound->alwaysHit = true;
    screen.down(100, 100);
    screen.up(100, 100);
    EXPECT_EQ(screen.log.take(), (Lines{"press A 100,100", "release A 100,100"}));
}
