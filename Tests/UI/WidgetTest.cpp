/*
 * Checks the widget layer of the scene library with gtest: exclusive selection in radio-box
 * groups, slider clamping and ratio reporting, scrolling of list container slots, how buttons
 * handle their images and bounds, and factory construction from a sprite directory that a scene
 * manager reads. Some tests call widget handlers such as onRelease and move directly. Others go
 * through the Screen helper, which turns bottom-up coordinates into touch records and camera rays
 * for the UI manager. Small delegate structs in the anonymous namespace copy activeEvent and
 * moveEvent output into vectors that the tests compare with expected lines.
 */
#include "UITestKit.h"

#include <Tolvane/Scene/BoundingBox.h>
#include <Tolvane/Scene/BoundingSphere.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/SpriteManager.h>
#include <Tolvane/UI/Checkbox.h>
#include <Tolvane/UI/ListContainer.h>
#include <Tolvane/UI/Radiobox.h>
#include <Tolvane/UI/RadioboxContainer.h>
#include <Tolvane/UI/Slider.h>

#include <gtest/gtest.h>

#include <boost/smart_ptr/bad_weak_ptr.hpp>

#include <sstream>

using namespace UITest;

namespace {

// Logs "true R1" / "false R2" for activeEvent.
struct ActiveLog : Event<void, bool>::BaseDelegate {
    // The Lines vector is not owned here, so it must outlive every activeEvent this delegate is
    // attached to.
    ActiveLog(Lines* out, std::string name) : out(out), name(std::move(name)) {}
    void operator()(bool on) override { out->push_back((on ? "true " : "false ") + name); }
    Lines* out;
    std::string name;
};

// Keeps every ratio a slider's moveEvent raises, in order, so a test can check both how many moves
// were reported and their values.
struct Ratios : Event<void, float>::BaseDelegate {
    explicit Ratios(std::vector<float>* out) : out(out) {}
    void operator()(float r) override { out->push_back(r); }
    std::vector<float>* out;
};

// A 20x20 radio box with no highlight image and a 10x10 active mark, whose activeEvent writes
// "true name" or "false name" into the given log.
RadioboxPtr radio(Lines* log, const std::string& name)
{
    RadioboxPtr r(new Radiobox(sprite(20, 20), sprite(20, 20), SpritePtr(), sprite(10, 10)));
    r->activeEvent += new ActiveLog(log, name);
    return r;
}

} // namespace

TEST(Radiobox, GroupSwitchesExclusively)
{
    Lines log;
    RadioboxContainerPtr group(new RadioboxContainer());
    ButtonPtr plain(new Button(sprite(5, 5), SpritePtr(), SpritePtr()));
    group->addUI(plain); // a plain widget first: indices count it
    RadioboxPtr r1 = radio(&log, "R1"), r2 = radio(&log, "R2");
    group->addRadiobox(r1);
    group->addRadiobox(r2);
    EXPECT_EQ(r1->group, group.get());
    // An index of -1 means no member is selected, which stays so until a member is released or
    // selected.
    EXPECT_EQ(group->getActiveRadioboxIndex(), -1);
    // The active mark starts culled until its radio box is chosen.
    EXPECT_EQ(r1->activeGeo->cullMode, CullingMode::ALWAYS);

    // A release on a grouped member selects it through its group, so activeEvent fires true for
    // it.
    r1->onRelease(1, 1);
    EXPECT_EQ(log, (Lines{"true R1"}));
    r2->onRelease(1, 1); // false on the old one first
    EXPECT_EQ(log, (Lines{"true R1", "false R1", "true R2"}));
    EXPECT_EQ(group->getActiveRadiobox(), r2.get());
    // The index is 2, not 1, because the plain button added first takes index 0 and r1 takes index
    // 1.
    EXPECT_EQ(group->getActiveRadioboxIndex(), 2);
    EXPECT_EQ(r1->activeGeo->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(r2->activeGeo->cullMode, CullingMode::NEVER);

    log.clear();
    r2->onRelease(1, 1); // already selected: no event, mark stays
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r2->activeGeo->cullMode, CullingMode::NEVER);
    r2->select(); // on the active member: false then true
    EXPECT_EQ(log, (Lines{"false R2", "true R2"}));
    EXPECT_EQ(r2->activeGeo->cullMode, CullingMode::NEVER);

    group->deselectAll();
    EXPECT_EQ(group->getActiveRadioboxIndex(), -1);
    EXPECT_EQ(group->getActiveRadiobox(), nullptr);
    log.clear();
    // A second deselectAll, with nothing selected, raises no activeEvent.
    group->deselectAll();
    EXPECT_TRUE(log.empty());
}

TEST(Radiobox, WithoutAGroupOnlyTheButtonAndSelectionThroughTheManager)
{
    Lines log;
    RadioboxPtr loose = radio(&log, "L");
    // With no group, neither select() nor a release raises activeEvent or sets selected.
    loose->select();
    loose->onRelease(3, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(loose->selected);

    // Hardware selection of a highlighted radio box chooses it.
    Screen screen;
    RadioboxContainerPtr group(new RadioboxContainer());
    RadioboxPtr r1 = radio(&log, "R1"), r2 = radio(&log, "R2");
    group->addRadiobox(r1);
    group->addRadiobox(r2);
    // Only R2 is subscribed to the screen's EventLog, so the expected lines name only it.
    screen.log.watch(*r2, "R2");
    screen.manager.setActiveHighlightContainer(group);
    screen.buttons(Quendral::Kavo::kButtonUp); // previous: the last one
    // Button A on the highlighted member arrives as a release at -1,-1, and that release selects
    // R2 through the group.
    screen.buttons(Quendral::Kavo::kButtonA);
    EXPECT_EQ(screen.log.take(), (Lines{"hi R2", "release R2 -1,-1"}));
    EXPECT_EQ(log, (Lines{"true R2"}));
    // The index is 1 here because no plain widget comes before the two radio boxes.
    EXPECT_EQ(group->getActiveRadioboxIndex(), 1);

    // Members outliving their group no longer call it.
    screen.manager.setActiveHighlightContainer(UIContainerPtr());
    group.reset();
    EXPECT_EQ(r1->group, nullptr);
    r1->onRelease(0, 0);
    EXPECT_FALSE(r1->selected);
}

TEST(Slider, RangeRatioAndDragging)
{
    std::vector<float> ratios;
    SliderPtr s(new Slider(sprite(10, 10), sprite(12, 12)));
    s->moveEvent += new Ratios(&ratios);
    s->setType(Slider::VERTICAL);
    s->setMinMax(39, 150);
    // The knob starts at the middle of the range, (39 + 150) / 2 = 94 in whole units, on y because
    // the slider is vertical; x stays 0.
    EXPECT_EQ(s->localTransform.translation.y, tFixed(94));
    EXPECT_EQ(s->localTransform.translation.x, tFixed(0));
    // Ratios outside 0..1 clamp, so 1.5 puts the knob at 150 and -0.5 puts it at 39.
    s->setRatio(1.5f);
    EXPECT_EQ(s->localTransform.translation.y, tFixed(150));
    EXPECT_FLOAT_EQ(s->getRatio(), 1.0f);
    s->setRatio(-0.5f);
    EXPECT_EQ(s->localTransform.translation.y, tFixed(39));
    s->setRatio(0.5f);
    EXPECT_NEAR(s->getRatio(), 0.5f, 1e-4);
    EXPECT_TRUE(ratios.empty()); // placing raises nothing

    // y = 200 clamps to ratio 1, y = 10 clamps to 0, and y = 100 gives (100 - 39) / 111 = 61/111.
    s->move(7, 200);
    s->move(7, 10);
    s->move(7, 100);
    ASSERT_EQ(ratios.size(), 3u);
    EXPECT_FLOAT_EQ(ratios[0], 1.0f);
    EXPECT_FLOAT_EQ(ratios[1], 0.0f);
    EXPECT_FLOAT_EQ(ratios[2], 61.0f / 111.0f);
    EXPECT_EQ(s->localTransform.translation.y, tFixed(100));
    s->move(7, 100); // raised even without a change
    EXPECT_EQ(ratios.size(), 4u);

    // A horizontal slider ignores y.
    SliderPtr h(new Slider(sprite(10, 10), sprite(10, 10)));
    h->setPosition(at(0, 33));
    h->setMinMax(0, 200);
    // A slider that is not set vertical moves on x only: x = 50 in the range 0..200 gives 0.25,
    // and y stays at the 33 given by setPosition.
    h->move(50, 999);
    EXPECT_EQ(h->localTransform.translation, at(50, 33));
    EXPECT_FLOAT_EQ(h->getRatio(), 0.25f);

    // An empty range: ratio 0 both ways.
    ratios.clear();
    // Both images may be null.
    SliderPtr e(new Slider(SpritePtr(), SpritePtr()));
    e->moveEvent += new Ratios(&ratios);
    e->setMinMax(80, 80);
    EXPECT_EQ(e->getRatio(), 0.0f);
    // A move on a zero-length range still raises exactly one event, with ratio 0.
    e->move(100, 0);
    EXPECT_EQ(ratios, (std::vector<float>{0.0f}));
}

TEST(Slider, DraggedThroughTouchesKeepsFollowingOffTheKnob)
{
    Screen screen;
    std::vector<float> ratios;
    SliderPtr s(new Slider(sprite(10, 10), sprite(10, 10)));
    s->moveEvent += new Ratios(&ratios);
    s->setPosition(at(100, 0));
    s->setType(Slider::VERTICAL);
    s->setMinMax(39, 150); // knob at (100, 94)
    screen.root->addChild(s);
    // The root is updated before any touch so the manager picks the slider at its new place.
    screen.refresh();

    // The press lands on the knob's centre, which is 94 up from the bottom.
    screen.down(100, 94);
    EXPECT_TRUE(s->pressed);
    EXPECT_EQ(s->pressedGeo->cullMode, CullingMode::NEVER);
    screen.refresh();
    screen.move(300, 130); // off the knob: rolled off, still follows
    screen.refresh();
    screen.move(300, 10);
    screen.refresh();
    EXPECT_EQ(s->localTransform.translation.y, tFixed(39));
    EXPECT_EQ(s->pressedGeo->cullMode, CullingMode::NEVER);
    screen.up(100, 200); // not over the knob: no release
    EXPECT_TRUE(s->pressed);
    // The press itself reports (94 - 39) / 111 = 55/111. The drags to 130 and 10 then give 91/111
    // and 0, the second clamped to 39, even though x = 300 is off the knob.
    ASSERT_EQ(ratios.size(), 3u);
    EXPECT_FLOAT_EQ(ratios[0], 55.0f / 111.0f);
    EXPECT_FLOAT_EQ(ratios[1], 91.0f / 111.0f);
    EXPECT_FLOAT_EQ(ratios[2], 0.0f);

    // A press and release over the knob, now at 39, ends the drag.
    screen.down(100, 39);
    screen.refresh();
    screen.up(100, 39);
    EXPECT_FALSE(s->pressed);
    EXPECT_EQ(s->releasedGeo->cullMode, CullingMode::NEVER);
    EXPECT_EQ(s->pressedGeo->cullMode, CullingMode::ALWAYS);
    EXPECT_TRUE(screen.log.take().empty()); // a slider raises no button events
}

TEST(ListContainer, ScrollsThroughItsSlots)
{
    // A horizontal list of 3 slots 50 apart, placed at (10, 20), that does not wrap.
    ListContainerPtr list(new ListContainer(ListContainer::HORIZONTAL, 3, 50, at(10, 20), false));
    ASSERT_TRUE(list->getListNode());
    ASSERT_EQ(list->getListNode()->getQuantity(), 3);
    // Slots sit at multiples of the spacing, slot 2 at 3 x 50 = 150 on x. The vertical ring below
    // puts slot 0 at -40, so vertical slots run downwards.
    EXPECT_EQ(list->getListNode()->getChild(2)->localTransform.translation, at(150, 0));
    NodePtr items[5];
    for (NodePtr& n : items) {
        n.reset(new Node());
        list->addUI(n);
    }
    // Returns which of the five items the slot shows as its first child, or -1 if it shows none of
    // them.
    auto shown = [&](int slot) {
        NodePtr s = boost::dynamic_pointer_cast<Node>(list->getListNode()->getChild(slot));
        for (int i = 0; i < 5; ++i) {
            if (s->getChild(0) == items[i]) return i;
        }
        return -1;
    };
    EXPECT_EQ(shown(0), 0);
    EXPECT_EQ(shown(2), 2);
    // The distance reads 1 while top is 0 and 0 once top reaches 2, the last top at which five
    // items still fill three slots.
    EXPECT_FLOAT_EQ(list->getDistanceToBottom(), 1.0f);

    // The first step only makes item 0 current; no scrolling happens until the current item would
    // move past the last slot.
    list->iterateNext();
    EXPECT_EQ(list->currentIndex, 0);
    list->iterateNext();
    list->iterateNext(); // item 2, in the last slot
    list->iterateNext(); // scrolls: items 1-3 shown, item 3 current
    EXPECT_EQ(list->currentIndex, 3);
    EXPECT_EQ(shown(0), 1);
    EXPECT_EQ(shown(2), 3);
    list->iterateNext();
    EXPECT_EQ(list->currentIndex, 4);
    // A top of 2 shows items 2 to 4.
    EXPECT_EQ(list->top, 2);
    EXPECT_FLOAT_EQ(list->getDistanceToBottom(), 0.0f);
    list->iterateNext(); // the end of a non-wrapping list: nothing changes
    EXPECT_EQ(list->currentIndex, 4);
    EXPECT_EQ(list->top, 2);
    // Four steps back from item 4 reach item 0 and scroll top back to 0.
    for (int i = 0; i < 4; ++i) list->iteratePrevious();
    EXPECT_EQ(list->currentIndex, 0);
    EXPECT_EQ(list->top, 0);
    list->iteratePrevious();
    EXPECT_EQ(list->currentIndex, 0);

    // Wrapping: from the last item to the first.
    ListContainerPtr ring(new ListContainer(ListContainer::VERTICAL, 3, 40, at(0, 0), true));
    EXPECT_EQ(ring->getListNode()->getChild(0)->localTransform.translation, at(0, -40));
    for (NodePtr& n : items) ring->addUI(n);
    // A wrapping list reports -1 as its distance to the bottom.
    EXPECT_FLOAT_EQ(ring->getDistanceToBottom(), -1.0f);
    // The fields are set directly, putting the ring at its last item with items 2 to 4 shown.
    ring->currentIndex = 4;
    ring->top = 2;
    ring->iterateNext();
    EXPECT_EQ(ring->currentIndex, 0);
    EXPECT_EQ(ring->top, 3); // items 3, 4, 0 shown
    ring->iteratePrevious();
    // Stepping back from item 0 wraps to item 4.
    EXPECT_EQ(ring->currentIndex, 4);

    // Fewer items than slots, and use after clear: nothing breaks.
    ListContainerPtr small(new ListContainer(ListContainer::HORIZONTAL, 4, 10, at(0, 0), false));
    small->addUI(NodePtr(new Node()));
    small->addUI(NodePtr(new Node()));
    // With 2 items in 4 slots, stepping past either end leaves top at 0.
    for (int i = 0; i < 5; ++i) small->iterateNext();
    for (int i = 0; i < 5; ++i) small->iteratePrevious();
    EXPECT_EQ(small->top, 0);
    small->clear();
    // clear drops the list node. The calls after it check that a cleared list still takes items,
    // scrolling and slot changes.
    EXPECT_FALSE(small->getListNode());
    small->addUI(NodePtr(new Node()));
    small->scrollUp(1);
    small->setSlot(0, NodePtr(new Node()));
}

TEST(Widget, ImagesBoundsAndSharedPointers)
{
    // Base image switching needs both images; events come regardless.
    Screen screen;
    ButtonPtr onlyUp(new Button(sprite(10, 10), SpritePtr(), SpritePtr()));
    screen.log.watch(*onlyUp, "U");
    onlyUp->onPress(1, 2);
    onlyUp->onRolloff(3, 4);
    onlyUp->onRelease(5, 6);
    onlyUp->showHighlight();
    // With no pressed image, the press and release leave the released image's culling at DYNAMIC.
    EXPECT_EQ(onlyUp->releasedGeo->cullMode, CullingMode::DYNAMIC);
    EXPECT_EQ(screen.log.take(), (Lines{"press U 1,2", "roll U 3,4", "release U 5,6", "hi U"}));

    // The bound's kind follows the released image; a widget without one keeps a box.
    ButtonPtr none(new Button(SpritePtr(), sprite(4, 4), SpritePtr()));
    EXPECT_STREQ(none->worldBound->getType().getName(), "Tolvane.BoundingBox");
    EXPECT_STREQ(onlyUp->worldBound->getType().getName(), "Tolvane.BoundingRectangle");
    SpatialPtr round(new Node());
    round->worldBound.reset(new BoundingSphere());
    // A node with a sphere bound, used as the released image, gives the button a sphere bound.
    ButtonPtr ball(new Button(round, SpritePtr(), SpritePtr()));
    EXPECT_STREQ(ball->worldBound->getType().getName(), "Tolvane.BoundingSphere");
    // Replacing the released image with a sprite switches the bound to a rectangle and detaches
    // the old image.
    ball->setReleasedGeo(sprite(3, 3));
    EXPECT_STREQ(ball->worldBound->getType().getName(), "Tolvane.BoundingRectangle");
    EXPECT_EQ(round->parent, nullptr);
    SpatialPtr hi = sprite(3, 3);
    // A new highlight image is parented to the button and stays culled until shown.
    ball->setHighlightGeo(hi);
    EXPECT_EQ(hi->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(hi->parent, ball.get());

    EXPECT_EQ(onlyUp->getSharedPointer(), onlyUp);
    // No shared pointer owns this stack button, so getSharedPointer throws bad_weak_ptr.
    Button loose{SpritePtr(), SpritePtr(), SpritePtr()};
    EXPECT_THROW(loose.getSharedPointer(), boost::bad_weak_ptr);
    EXPECT_STREQ(loose.getType().getName(), "Tolvane.Button");
    EXPECT_TRUE(loose.getType().isDerived(UIBase::RuntimeType));
}

// A sprite directory in which each image of a widget has its own width, so the
// sprite a factory picked shows in its size.
std::string directory(const std::vector<std::pair<std::string, int>>& entries)
{
    // The bytes, as written: a length-prefixed sheet name, a little-endian 32-bit entry count, and
    // then for each entry a length-prefixed name followed by seven little-endian 32-bit values,
    // the third being the width times 65536 and the fifth 10 times 65536.
    std::string b;
    auto i32 = [&b](int32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    auto name = [&b](const std::string& n) {
        // The length takes one byte, so a name must be shorter than 256 bytes.
        b += static_cast<char>(n.size());
        b += n;
    };
    name("sheet.png");
    i32(static_cast<int32_t>(entries.size()));
    for (const auto& e : entries) {
        name(e.first);
        i32(0);
        i32(0);
        i32(e.second * 65536);
        i32(0);
        i32(10 * 65536);
        i32(0);
        i32(0);
    }
    return b;
}

// Doubles a vertex-buffer position component that reads as half the width of a sprite centred on
// its origin. Returns -1 for a null or non-sprite image.
int widthOf(const SpatialPtr& s)
{
    SpritePtr sp = boost::dynamic_pointer_cast<Sprite>(s);
    return sp ? 2 * sp->vertexBuffer->getPositions(0)[3].toInt() : -1;
}

TEST(Widget, MadeFromTheStatesSprites)
{
    SceneManager scene(titleFolder()); // the sheet image itself is absent
    std::istringstream tex(directory({{"b_up.png", 10},
                                      {"b_down.png", 12},
                                      {"b_hi.png", 14},
                                      {"b_check.png", 16},
                                      {"b_active.png", 18},
                                      {"x.png", 20},
                                      {"y.png", 22},
                                      {"z.png", 24},
                                      {"w.png", 26}}));
    // readSpriteInfo returns the number of entries read, all 9 here.
    ASSERT_EQ(scene.readSpriteInfo(tex), 9);

    // The name "b" selects b_up (10) and b_down (12). false leaves out the highlight, while true
    // below adds b_hi (14).
    ButtonPtr plain = Button::create(scene, "b", false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(widthOf(plain->releasedGeo), 10);
    EXPECT_EQ(widthOf(plain->pressedGeo), 12);
    EXPECT_FALSE(plain->highlightGeo);
    EXPECT_EQ(plain->getSharedPointer(), plain);
    ButtonPtr lit = Button::create(scene, "b", true);
    EXPECT_EQ(widthOf(lit->highlightGeo), 14);

    // A checkbox made with false still gets the b_hi image, plus a b_check image (16) that is
    // culled at first.
    CheckboxPtr box = Checkbox::create(scene, "b", false);
    EXPECT_EQ(widthOf(box->highlightGeo), 14);
    EXPECT_EQ(widthOf(box->checkGeo), 16);
    EXPECT_EQ(box->checkGeo->cullMode, CullingMode::ALWAYS);

    // A radio box made with false has no highlight; its b_active image (18) is culled at first.
    RadioboxPtr r = Radiobox::create(scene, "b", false);
    EXPECT_FALSE(r->highlightGeo);
    EXPECT_EQ(widthOf(r->activeGeo), 18);
    EXPECT_EQ(r->activeGeo->cullMode, CullingMode::ALWAYS);
    // The four names give the released, pressed, highlight and active images in that order, which
    // the widths 20 to 26 confirm.
    RadioboxPtr named = Radiobox::create(scene, "x", "y", "z", "w");
    EXPECT_EQ(widthOf(named->releasedGeo), 20);
    EXPECT_EQ(widthOf(named->pressedGeo), 22);
    EXPECT_EQ(widthOf(named->highlightGeo), 24);
    EXPECT_EQ(widthOf(named->activeGeo), 26);

    // Names the directory does not list still give a button (placeholder pictures).
    EXPECT_TRUE(Button::create(scene, "menu/absent", true)->highlightGeo);
}
