// The dig mound on the sample title's mound and ring models: its child slots, its
// touch area (the mound's bound, never the ring's) picked by the UI manager, and
// the button rebuilt by a later setMound.

#include "Dig/DigSpot.h"
#include "TitleFolder.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/Ray.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/UIManager.h>

#include <CSystemData.h>

#include <gtest/gtest.h>

#include <string>

using namespace Tolvane;

namespace {

class DigSpotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useTitleFolder(std::string(TOLVANE_BUILD_DIR) + "/SampleTitle");
        ASSERT_NE(System::getPath().find("SampleTitle"), std::string::npos);
    }

    // A vertical ray down through (x, y) of the ground plane.
    static Ray<tFixed> downAt(double x, double y)
    {
        Ray<tFixed> ray;
        ray.origin = Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(200));
        ray.direction = Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(-1));
        return ray;
    }

    struct Counter {
        int presses = 0;
        int releases = 0;
        UIBase* sender = nullptr;
        void onPress(const UIEventArgs& args)
        {
            ++presses;
            sender = args.sender;
        }
        void onRelease(const UIEventArgs&) { ++releases; }
    };

    static void listen(DigSpot& spot, Counter& counter)
    {
        spot.button->pressEvent += new UIBase::UIEvent::MethodDelegate<Counter>(&counter, &Counter::onPress);
        spot.button->releaseEvent += new UIBase::UIEvent::MethodDelegate<Counter>(&counter, &Counter::onRelease);
    }
};

TEST_F(DigSpotTest, SlotsHoldMoundRingAndButtonAndOwnersAddFromSlotThree)
{
    DigSpotPtr spot(new DigSpot(CollectibleType::RIBCAGE, RewardType::COINS_4));
    EXPECT_STREQ(spot->getType().getName(), "Tolvane.DigSpot");
    EXPECT_TRUE(spot->getType().isDerived(Node::RuntimeType));
    EXPECT_EQ(spot->collectible, CollectibleType::RIBCAGE);
    EXPECT_EQ(spot->reward, RewardType::COINS_4);
    EXPECT_FALSE(spot->dug);

    ASSERT_EQ(spot->getQuantity(), 3);
    ASSERT_TRUE(spot->mound && spot->ring && spot->button);
    EXPECT_EQ(spot->getChild(0), spot->mound);
    EXPECT_EQ(spot->getChild(1), spot->ring);
    EXPECT_EQ(spot->getChild(2), spot->button);
    // Both meshes came from the model files, and the button has no geometry of its own.
    EXPECT_TRUE(spot->mound->model);
    EXPECT_TRUE(spot->ring->model);
    EXPECT_EQ(spot->button->getQuantity(), 0);
    EXPECT_EQ(spot->button->worldBound, spot->mound->worldBound);
    EXPECT_EQ(spot->button->parent, spot.get());

    EXPECT_EQ(spot->addChild(SpatialPtr(new Sprite())), 3);

    spot->arriveCallback();
    spot->arriveCallback();
    EXPECT_TRUE(spot->dug);
}

TEST_F(DigSpotTest, DefaultMoundHoldsNothing)
{
    DigSpot spot;
    EXPECT_EQ(spot.collectible, CollectibleType::NONE);
    EXPECT_EQ(spot.collectible, 40);
    EXPECT_EQ(spot.reward, RewardType::NOTHING);
    EXPECT_EQ(spot.reward, 15);
    EXPECT_FALSE(spot.dug);
    EXPECT_EQ(spot.getChild(2), spot.button);
}

TEST_F(DigSpotTest, ARayThroughTheMoundPressesItsButtonButOneThroughTheRingOnlyDoesNot)
{
    NodePtr scene(new Node());
    DigSpotPtr spot(new DigSpot(CollectibleType::RUBY, RewardType::ROCK));
    spot->setPosition(Vector3<tFixed>(tFixed(100), tFixed(300), tFixed(0)));
    scene->addChild(spot);
    scene->update(0);
    Counter counter;
    listen(*spot, counter);

    UIManager ui;
    ui.setActiveUIScene(scene, false);
    // The mound spans 38 x 28 units around its centre; the ring reaches 52.
    ui.processTouch(downAt(100 + 30, 300), 1);
    EXPECT_EQ(counter.presses, 1);
    // The sender's parent is the mound node.
    ASSERT_NE(counter.sender, nullptr);
    EXPECT_EQ(counter.sender->parent, spot.get());
    ui.processTouch(downAt(100 + 30, 300), 0);
    EXPECT_EQ(counter.releases, 1);

    // Inside the ring's bound, beyond the mound's.
    ASSERT_TRUE(spot->ring->worldBound->isIntersecting(downAt(100, 300 + 45)));
    ASSERT_FALSE(spot->mound->worldBound->isIntersecting(downAt(100, 300 + 45)));
    ASSERT_TRUE(spot->ring->worldBound->isIntersecting(downAt(100 + 48, 300)));
    ui.processTouch(downAt(100, 300 + 45), 1);
    ui.processTouch(downAt(100, 300 + 45), 0);
    ui.processTouch(downAt(100 + 48, 300), 1);
    ui.processTouch(downAt(100 + 48, 300), 0);
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(counter.releases, 1);
}

TEST_F(DigSpotTest, SetMoundAgainReplacesMeshAndButtonAndDropsTheOldHandlers)
{
    NodePtr scene(new Node());
    DigSpotPtr spot(new DigSpot(CollectibleType::NONE, RewardType::NOTHING));
    scene->addChild(spot);
    Counter old;
    listen(*spot, old);
    const DeformingMeshPtr oldMound = spot->mound;
    const ButtonPtr oldButton = spot->button;
    const DeformingMeshPtr ring = spot->ring;

    // The ring's file as the new mound: the touch area grows to the ring's size.
    spot->setMound(DigSpot::RING_FILE);
    EXPECT_NE(spot->mound, oldMound);
    EXPECT_NE(spot->button, oldButton);
    EXPECT_EQ(spot->getChild(0), spot->mound);
    EXPECT_EQ(spot->getChild(1), ring);
    EXPECT_EQ(spot->getChild(2), spot->button);
    EXPECT_EQ(oldMound->parent, nullptr);
    EXPECT_EQ(oldButton->parent, nullptr);
    EXPECT_EQ(spot->button->worldBound, spot->mound->worldBound);

    Counter fresh;
    listen(*spot, fresh);
    scene->update(0);
    UIManager ui;
    ui.setActiveUIScene(scene, false);
    ui.processTouch(downAt(48, 0), 1);
    ui.processTouch(downAt(48, 0), 0);
    EXPECT_EQ(fresh.presses, 1);
    EXPECT_EQ(fresh.releases, 1);
    EXPECT_EQ(old.presses, 0);
    EXPECT_EQ(old.releases, 0);
}

} // namespace
