/*
 * Tests Character, which keeps named AnimatedSprite children, each driven by its own
 * AnimationController. Adding a sprite hides it and gives it a stopped controller; playing shows
 * it and restarts that controller. Hiding by name only culls the sprite, while hiding by
 * controller also stops it. Replacing swaps a sprite or a frame controller in place and keeps the
 * name's slot. Sprites come from frames() in the shared test utility, and SHOWN/HIDDEN name the
 * two cull modes the character switches between.
 */
#include "CharacterTestUtil.h"

#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/LipFlapController.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using namespace CharTest;

namespace {

const int SHOWN = CullingMode::NEVER;
const int HIDDEN = CullingMode::ALWAYS;

// "a" (2 frames) is added before "b" (3 frames), so their child slots are 0 and 1.
CharacterPtr twoAnimations()
{
    CharacterPtr c(new Character());
    c->addAnimation("a", frames(2));
    c->addAnimation("b", frames(3));
    return c;
}

} // namespace

TEST(Character, AddedAnimationsAreHiddenWithAStoppedController)
{
    CharacterPtr c = twoAnimations();
    ASSERT_EQ(2, c->getQuantity());
    // animations maps each name to the child slot it was given, in order of addition.
    EXPECT_EQ(0, c->animations["a"]);
    EXPECT_EQ(1, c->animations["b"]);
    for (const char* name : {"a", "b"}) {
        SpatialPtr s = c->getAnimation(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(HIDDEN, s->cullMode);
        ASSERT_EQ(1, s->getControllerQuantity());
        AnimationControllerPtr ctl = c->getAnimationController(s);
        ASSERT_TRUE(ctl);
        EXPECT_FALSE(ctl->active);
        EXPECT_FALSE(c->isAnimating(name));
    }
    EXPECT_TRUE(c->hasAnimation("a"));
    EXPECT_FALSE(c->hasAnimation("c"));
    EXPECT_FALSE(c->getAnimation("c"));
    // A null spatial and a spatial that is not one of the character's sprites both give no
    // controller.
    EXPECT_FALSE(c->getAnimationController(SpatialPtr()));
    EXPECT_FALSE(c->getAnimationController(SpatialPtr(new Node())));
}

TEST(Character, PlayShowsRestartsAndLeavesOthersAlone)
{
    CharacterPtr c = twoAnimations();
    c->playAnimation("a", RepeatType::WRAP);
    // This first update starts the timing of "a"'s controller at 1000.
    c->update(1000);
    c->playAnimation("b", RepeatType::CLAMP);
    SpatialPtr a = c->getAnimation("a");
    SpatialPtr b = c->getAnimation("b");
    EXPECT_EQ(SHOWN, a->cullMode);
    EXPECT_EQ(SHOWN, b->cullMode);
    EXPECT_EQ("a", a->name);
    EXPECT_EQ("b", b->name);

    // Hidden by name: the controller keeps stepping.
    c->hideAnimation("a");
    EXPECT_EQ(HIDDEN, a->cullMode);
    c->update(1100);
    auto sa = boost::static_pointer_cast<AnimatedSprite>(a);
    // Worked: 100 ms after the start at 83 ms per frame gives frame 100 / 83 = 1, even though the
    // sprite is culled.
    EXPECT_EQ(1, sa->currentFrame);
    EXPECT_TRUE(c->isAnimating("a"));

    // Playing a running animation restarts it from frame 0 with the new type.
    AnimationControllerPtr actl = c->getAnimationController(a);
    c->playAnimation("a", RepeatType::OSCILLATE);
    EXPECT_EQ(RepeatType::OSCILLATE, actl->repeatType);
    // Replaying sets the control time back to 0, so the next update shows frame 0 again.
    EXPECT_EQ(0u, actl->controlTime);
    c->update(1200);
    EXPECT_EQ(0, sa->currentFrame);

    // Clamp: animating until the control time passes frames x 83 ms.
    c->playAnimation("b", RepeatType::CLAMP);
    c->update(2000);
    // Worked: 3 frames * 83 ms = 249, so at 249 ms after the 2000 start "b" is still animating,
    // and at 250 it has run out.
    c->update(2000 + 249);
    EXPECT_TRUE(c->isAnimating("b"));
    c->update(2000 + 250);
    EXPECT_FALSE(c->isAnimating("b"));
    EXPECT_EQ(SHOWN, b->cullMode); // stays on its last frame until hidden

    // Hidden by controller: hidden and stopped.
    AnimationControllerPtr bctl = c->getAnimationController(b);
    c->hideAnimation(bctl);
    EXPECT_EQ(HIDDEN, b->cullMode);
    EXPECT_FALSE(bctl->active);
    // A null controller is ignored.
    c->hideAnimation(AnimationControllerPtr());

    // An unknown name is a no-op for play, hide and isAnimating alike.
    c->playAnimation("nothing", RepeatType::WRAP);
    c->hideAnimation("nothing");
    EXPECT_FALSE(c->isAnimating("nothing"));
}

TEST(Character, ReplacingAnimationsAndControllers)
{
    CharacterPtr c = twoAnimations();
    c->playAnimation("a", RepeatType::WRAP);
    SpatialPtr oldA = c->getAnimation("a");

    // A known name keeps its slot; the new sprite is hidden.
    AnimatedSpritePtr newA = frames(4);
    // The replacement reuses slot 0 and the count stays at 2; the old sprite is detached, so its
    // parent is null.
    c->addAnimation("a", newA);
    EXPECT_EQ(0, c->animations["a"]);
    EXPECT_EQ(2, c->getQuantity());
    EXPECT_EQ(newA, c->getAnimation("a"));
    EXPECT_EQ(HIDDEN, newA->cullMode);
    EXPECT_EQ(nullptr, oldA->parent);

    // A sprite that already carries a frame controller (or a lip flap) keeps it alone.
    AnimatedSpritePtr mouth = frames(2);
    AnimationControllerPtr lips(new LipFlapController());
    mouth->addController(lips);
    // A new name takes the next slot, 2, and no second controller is attached to the sprite.
    c->addAnimation("mouth", mouth);
    EXPECT_EQ(1, mouth->getControllerQuantity());
    EXPECT_EQ(lips, c->getAnimationController(mouth));
    EXPECT_EQ(2, c->animations["mouth"]);

    // Replacing swaps only the frame controller.
    ControllerPtr other(new Controller());
    mouth->addController(other);
    AnimationControllerPtr plain(new AnimationController());
    // Only the frame controller is swapped: "other" moves to index 0 once the lip flap is removed,
    // and the removed controller is left with no object.
    c->replaceAnimationController("mouth", plain);
    ASSERT_EQ(2, mouth->getControllerQuantity());
    EXPECT_EQ(other, mouth->getController(0));
    EXPECT_EQ(plain, c->getAnimationController(mouth));
    EXPECT_EQ(nullptr, lips->getObject());

    // Replacing under an unknown name adds no child, so the count stays at 3.
    c->replaceAnimationController("unknown", AnimationControllerPtr(new AnimationController()));
    EXPECT_EQ(3, c->getQuantity());
}
