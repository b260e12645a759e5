// The fetch game's mover on a fake puppy with a mouth: two events, the ball left
// under the puppy's parent, a replaced ball, a toy already held, a ball gone.

#include "Behaviour/PuppyFetchController.h"

#include "FakePuppy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

typedef Vector3<tFixed> V3;

// A fake puppy with a toy node in front of its head, handled as the real puppy
// handles its mouth.
class MouthPuppy : public FakePuppy {
public:
    // The mouth sits at (0, -8, 6) from the puppy once Park makes it the puppy's child, so a held
    // toy's world z is 6 when the root and puppy sit at z 0, as the first test checks.
    MouthPuppy() : mouth(new Node()) { mouth->setPosition(V3(tFixed(0), tFixed(-8), tFixed(6))); }

    // Takes the toy from any Node parent and resets its local transform, so it sits exactly at the
    // mouth. It then fills the mouth's child slot 0, the slot that hasToy and detachToy read.
    void setToy(SpatialPtr toy) override
    {
        if (Node* from = typeCast<Node>(toy->parent)) {
            from->removeChild(toy);
        }
        toy->localTransform.makeIdentity();
        toy->setWorldCurrent(false);
        mouth->setChild(toy, 0);
    }

    // Does nothing when the mouth is empty. A null newParent only removes the toy.
    void detachToy(NodePtr newParent) override
    {
        const SpatialPtr toy = mouth->getChild(0);
        if (!toy) {
            return;
        }
        mouth->removeChild(toy);
        if (newParent) {
            // The new local transform is the parent's inverse world times the toy's world, so the
            // toy keeps its world place. With the root only moved to (10, 5, 0), a toy held at
            // world (20, -35, 6) gets local (10, -40, 6).
            toy->localTransform = newParent->worldTransform.getInverse() * toy->worldTransform;
            toy->setWorldCurrent(false);
            newParent->addChild(toy);
        }
    }

    bool hasToy() const override { return static_cast<bool>(mouth->getChild(0)); }

    NodePtr mouth;
};

// One raised fetch event. The raw pointers are only compared with the park's objects.
struct Seen {
    int type;
    PuppyActor* puppy;
    Spatial* item;
};

// The root is offset to (10, 5, 0), so local and world positions differ and the drop must convert
// between them. The puppy starts at the origin, and the ball lies 60 to its right under the root.
struct Park {
    Park() : root(new Node()), puppy(new MouthPuppy()), ball(new Node())
    {
        root->setPosition(V3(tFixed(10), tFixed(5), tFixed(0)));
        root->addChild(puppy);
        puppy->addChild(puppy->mouth);
        puppy->setPosition(V3(tFixed(0), tFixed(0), tFixed(0)));
        puppy->setRotation(MoveController::rotationForHeading(tFixed(0)));
        ball->setPosition(V3(tFixed(60), tFixed(0), tFixed(0)));
        root->addChild(ball);
        // The last argument is the point the puppy walks back to; the first test finds the puppy
        // within 10 of (0, -40).
        fetch.reset(new PuppyFetchController(puppy->bezierPath, nullptr, V3(tFixed(0), tFixed(-40), tFixed(0))));
        puppy->addController(fetch);
        fetch->fetchEvent.add(this, &Park::onFetch);
        // World transforms are made current before the first fetch frame reads them.
        root->update(now);
    }

    void start(const SpatialPtr& item)
    {
        fetch->setItem(item);
        fetch->setSpeed(tFixed(100));
        // The controller is built paused; play starts it, and it turns inactive again when the
        // walks end.
        fetch->play();
    }

    // Frames until the walks are over (or 30 s).
    void run()
    {
        // At most 900 frames of 33 ms, about 29.7 s, stopping once the controller is inactive.
        // Each frame updates the scene graph before calling the controller directly.
        for (int i = 0; i < 900 && fetch->active; ++i) {
            now += 33;
            root->update(now);
            EXPECT_FALSE(fetch->update(now)) << "always false";
        }
        // One more scene update brings world transforms up to date after the last frame's
        // reparenting, before positions are read.
        root->update(now + 1);
    }

    void onFetch(const PuppyFetchController::FetchEventArgs& args)
    {
        seen.push_back(Seen{args.type, args.puppy.get(), args.item.get()});
        if (args.type == 0) {
            // Type 0 is the pick-up. The mouth's content is captured at that moment to show the
            // ball was already held.
            mouthAtPickUp = puppy->mouth->getChild(0).get();
        }
    }

    uint32_t now = 1000;
    NodePtr root;
    boost::shared_ptr<MouthPuppy> puppy;
    NodePtr ball;
    PuppyFetchControllerPtr fetch;
    std::vector<Seen> seen;
    Spatial* mouthAtPickUp = nullptr;
};

} // namespace

TEST(PuppyFetchController, AFetchRaisesPickUpThenDeliveryAndLeavesTheBallUnderTheParent)
{
    Park park;
    EXPECT_EQ(std::string("Tolvane.PuppyFetchController"), park.fetch->getType().getName());
    EXPECT_TRUE(park.fetch->getType().isDerived(MoveController::RuntimeType));
    EXPECT_FALSE(park.fetch->active) << "constructed paused";
    park.start(park.ball);
    park.run();

    ASSERT_EQ(2u, park.seen.size());
    EXPECT_EQ(0, park.seen[0].type);
    EXPECT_EQ(1, park.seen[1].type);
    for (const Seen& s : park.seen) {
        EXPECT_EQ(park.puppy.get(), s.puppy);
        EXPECT_EQ(park.ball.get(), s.item);
    }
    EXPECT_EQ(park.ball.get(), park.mouthAtPickUp) << "in the mouth when event 0 is raised";

    EXPECT_EQ(park.root.get(), park.ball->parent);
    EXPECT_FALSE(park.puppy->hasToy());
    EXPECT_TRUE(park.fetch->item.expired()) << "reference cleared";
    EXPECT_FALSE(park.fetch->active);

    // Near the return point, and the ball where the mouth held it in the world.
    const V3 p = park.puppy->localTransform.translation;
    EXPECT_NEAR(0.0, p.x.toDouble(), 10.0);
    EXPECT_NEAR(-40.0, p.y.toDouble(), 10.0);
    const V3 mouth = park.puppy->mouth->worldTransform.translation;
    const V3 b = park.ball->worldTransform.translation;
    EXPECT_NEAR(mouth.x.toDouble(), b.x.toDouble(), 4.0) << "held there in the frame before";
    EXPECT_NEAR(mouth.y.toDouble(), b.y.toDouble(), 4.0);
    EXPECT_NEAR(6.0, b.z.toDouble(), 0.5);

    // A further arrival finds nothing to do.
    park.fetch->arrivalEvent(park.puppy);
    EXPECT_EQ(2u, park.seen.size());
}

TEST(PuppyFetchController, ASecondItemReplacesTheFirst)
{
    Park park;
    NodePtr other(new Node());
    other->setPosition(V3(tFixed(0), tFixed(50), tFixed(0)));
    park.root->addChild(other);
    // The ball is set first; start then calls setItem with the other node, so only that one is
    // fetched.
    park.fetch->setItem(park.ball);
    park.start(other);
    park.run();
    ASSERT_EQ(2u, park.seen.size());
    EXPECT_EQ(other.get(), park.seen[0].item);
    EXPECT_EQ(other.get(), park.seen[1].item);
    EXPECT_EQ(60, park.ball->localTransform.translation.x.toInt()) << "the first ball never moved";
}

TEST(PuppyFetchController, AToyAlreadyHeldIsDroppedAtTheItem)
{
    Park park;
    NodePtr bone(new Node());
    // The bone is in the mouth before the fetch. Only a delivery event follows, and the bone ends
    // under the root.
    park.puppy->setToy(bone);
    park.start(park.ball);
    park.run();
    ASSERT_EQ(1u, park.seen.size());
    EXPECT_EQ(1, park.seen[0].type);
    EXPECT_EQ(park.ball.get(), park.seen[0].item);
    EXPECT_EQ(park.root.get(), bone->parent);
    EXPECT_EQ(park.root.get(), park.ball->parent) << "the ball stays where it lies";
    EXPECT_TRUE(park.fetch->item.expired());
}

TEST(PuppyFetchController, AnItemGoneBeforeThePickUpEndsNothing)
{
    Park park;
    park.start(park.ball);
    park.root->removeChild(park.ball);
    // Dropping the last outside reference lets the controller's weak item reference expire before
    // the puppy arrives.
    park.ball.reset();
    park.run();
    EXPECT_TRUE(park.seen.empty());
    EXPECT_FALSE(park.fetch->active) << "paused at the spot";
    EXPECT_FALSE(park.puppy->hasToy());

    // Not a puppy: arrivals do nothing.
    NodePtr node(new Node());
    NodePtr thing(new Node());
    // This controller has only a return point and runs on a plain Node. Its arrival keeps the item
    // reference and never parents the item.
    PuppyFetchControllerPtr plain(new PuppyFetchController(V3(tFixed(0), tFixed(0), tFixed(0))));
    node->addController(plain);
    std::vector<int> events;
    plain->setItem(thing);
    plain->arrivalEvent(node);
    EXPECT_FALSE(plain->item.expired());
    EXPECT_EQ(nullptr, thing->parent);
}
