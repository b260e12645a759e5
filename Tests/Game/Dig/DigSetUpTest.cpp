// The dig's set-up on the sample title with scripted draws: the scene, the mounds'
// places and contents, the two puppies, the camera and its glides.

#include "DigStateKit.h"

#include "Behaviour/PuppyAIController.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Scene/Camera.h>

#include <cmath>
#include <set>

using namespace Tolvane;
using namespace DigKit;

namespace {

class DigSetUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        DigSpotState::last_scene = -1;
        DigSpotState::first_act = 1;
        DigSpotState::percent = 0.0f;
    }
};

float x(const DigSpotPtr& s)
{
    return s->localTransform.translation.x.toFloat();
}
float y(const DigSpotPtr& s)
{
    return s->localTransform.translation.y.toFloat();
}

TEST_F(DigSetUp, SixMoundsWithRejectedDrawsAndFourCoinKinds)
{
    // Last dig used scene 0: the draws 0, 0 are refused, 2 is taken.  Mound 1's
    // first place (0, 100) lies 80 from mound 0 and is drawn again; mound 0's
    // first collectible (3) is held and is drawn again (4).
    DigSpotState::last_scene = 0;
    std::vector<int> draws = {0,   0,   2,   0,  0,   0, 1, // mound 0: (-80, 100), collectible 3 refused, 4
                              50,  0,   100, 0,  3,         // mound 1: (0, 100) refused, (80, 100), the yarn
                              0,   100, 3,   50, 100, 4,    // mounds 2, 3: coins 9, 10
                              100, 100, 5,   50, 50,  6};   // mounds 4, 5: coins 11, 12
    DigRun d(
        draws, 0, [](SnorvelPlayer& p) { p.collectibles[3] = 1; }, "cupcake");
    d.begin();
    DigSpotState& s = *d.state;
    EXPECT_EQ(DigSpotState::last_scene, 2);
    ASSERT_EQ(s.spots.size(), 6u);
    EXPECT_EQ(s.spotCount, 6);
    const float places[6][2] = {{-80, 100}, {80, 100}, {-280, 480}, {0, 480}, {280, 480}, {0, 290}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(x(s.spots[i]), places[i][0]) << i;
        EXPECT_FLOAT_EQ(y(s.spots[i]), places[i][1]) << i;
        EXPECT_EQ(s.spots[i]->parent, s.spotsNode.get()) << i;
        // The hole (76 x 56, centred on its own origin once moved by (-38, -28))
        // lies under the earth, centred on the mound.
        ASSERT_GE(s.spots[i]->getQuantity(), 4);
        EXPECT_EQ(s.spots[i]->getChild(3)->localTransform.translation.x.toInt(), 0);
        EXPECT_EQ(s.spots[i]->getChild(3)->localTransform.translation.z.toInt(), 1);
    }
    EXPECT_EQ(s.spots[0]->collectible, 4);
    EXPECT_EQ(s.spots[0]->reward, RewardType::NOTHING);
    EXPECT_EQ(s.spots[1]->collectible, CollectibleType::NONE);
    EXPECT_EQ(s.spots[1]->reward, 3);
    std::set<int> coins;
    for (int i = 2; i < 6; ++i) {
        coins.insert(s.spots[i]->reward);
    }
    EXPECT_EQ(coins, (std::set<int>{9, 10, 11, 12}));
    EXPECT_EQ(s.uiManager.activeUIScene, s.spotsNode);
    EXPECT_TRUE(s.starsNode);
    EXPECT_EQ(s.starsNode->cullMode, CullingMode::ALWAYS);
}

TEST_F(DigSetUp, SpacingAndFullCollections)
{
    const Vector3<tFixed> origin;
    EXPECT_TRUE(DigSpotState::tooClose(origin, Vector3<tFixed>(tFixed(85.49f), tFixed(0), tFixed(0)), 85.5f));
    EXPECT_FALSE(DigSpotState::tooClose(origin, Vector3<tFixed>(tFixed(85.5f), tFixed(0), tFixed(0)), 85.5f));
    EXPECT_FALSE(DigSpotState::tooClose(origin, Vector3<tFixed>(tFixed(0), tFixed(-90), tFixed(0)), 85.5f));

    // Every dig collectible held: mound 0 hides a distracter (2), mound 1 another
    // (2 again is refused, then 4); the coin draws repeat 6 until a new kind comes.
    std::vector<int> draws = {1, 0, 0, 2, 100, 0, 2, 4, 0, 100, 0, 50, 100, 0, 1, 100, 100, 1, 2, 50, 50, 3};
    DigRun d(draws, 0, [](SnorvelPlayer& p) {
        for (int i = 3; i < 40; ++i) {
            p.collectibles[i] = 1;
        }
    });
    d.begin();
    DigSpotState& s = *d.state;
    ASSERT_EQ(s.spots.size(), 6u);
    EXPECT_EQ(s.spots[0]->collectible, CollectibleType::NONE);
    EXPECT_EQ(s.spots[0]->reward, 2);
    EXPECT_EQ(s.spots[1]->reward, 4);
    std::set<int> coins;
    for (int i = 2; i < 6; ++i) {
        coins.insert(s.spots[i]->reward);
    }
    EXPECT_EQ(coins, (std::set<int>{6, 7, 8, 9}));
}

TEST_F(DigSetUp, PuppiesCameraAndGlides)
{
    // "cupcake" is a small friend.
    DigRun d({}, 0, nullptr, "cupcake");
    d.begin();
    DigSpotState& s = *d.state;
    ASSERT_EQ(s.puppies.size(), 2u);
    const Vector3<tFixed> me = s.puppies[0]->localTransform.translation;
    const Vector3<tFixed> pal = s.puppies[1]->localTransform.translation;
    EXPECT_NEAR(me.x.toFloat(), -56.0f, 0.01f);
    EXPECT_NEAR(me.y.toFloat(), 530.0f, 0.01f);
    EXPECT_NEAR(pal.x.toFloat(), 44.8f, 0.01f);
    EXPECT_NEAR(pal.y.toFloat(), 424.0f, 0.01f);
    EXPECT_EQ(s.puppies[0]->aiController->idleDelay, 5000u);
    EXPECT_EQ(s.puppies[1]->aiController->idleDelay, 8000u);
    EXPECT_EQ(s.friendIndex(), 0);

    // The start eye (before any glide has moved the camera).
    DigSpotState fresh;
    fresh.camera.reset(new Camera());
    fresh.placeCamera();
    Vector3<tFixed> eye, target, up;
    fresh.camera->getLookAt(eye, target, up);
    EXPECT_NEAR(eye.x.toFloat(), 6.0f, 0.01f);
    EXPECT_NEAR(eye.y.toFloat(), 360.9f, 0.05f);
    EXPECT_NEAR(eye.z.toFloat(), 38.7f, 0.05f);

    // The overview glide: linear over 2000 ms.
    fresh.lastUpdateTime = 10000;
    fresh.zoomOut();
    EXPECT_EQ(fresh.zoomEnd - fresh.zoomStart, 2000u);
    fresh.cameraStep(11000);
    EXPECT_NEAR(fresh.camAngle, (1.5f + 1.3f) / 2, 1e-4f);
    EXPECT_NEAR(fresh.camDistance, (264.8f + 305.0f) / 2, 1e-3f);
    EXPECT_NEAR(fresh.camCentre.y.toFloat(), (625.0f + 225.0f) / 2, 0.01f);
    fresh.cameraStep(12500);
    EXPECT_FALSE(fresh.zooming);
    EXPECT_NEAR(fresh.camAngle, 1.3f, 1e-6f);

    // The close-up: 10 ms per unit of path; a glide of no length ends at once.
    fresh.zoomTo(2, 1.1f, 164.8f, Vector3<tFixed>(tFixed(5), tFixed(6), tFixed(0)), 123.7f);
    EXPECT_EQ(fresh.zoomEnd - fresh.zoomStart, 1230u);
    fresh.zoomTo(2, 1.1f, 164.8f, Vector3<tFixed>(tFixed(5), tFixed(6), tFixed(0)), 0.0f);
    fresh.cameraStep(10000);
    EXPECT_FALSE(fresh.zooming);
    EXPECT_EQ(fresh.camCentre.x.toInt(), 5);
    EXPECT_FALSE(std::isnan(fresh.camAngle));

    // A run from in front of the mound goes round it first.
    fresh.resetNav(Vector3<tFixed>(tFixed(0), tFixed(100), tFixed(0)),
                   Vector3<tFixed>(tFixed(100), tFixed(300), tFixed(0)));
    ASSERT_EQ(fresh.navPath.size(), 2u);
    EXPECT_EQ(fresh.navPath[0].x.toInt(), 50);
    EXPECT_EQ(fresh.navPath[0].y.toInt(), 350);
    EXPECT_EQ(fresh.navPath[1].y.toInt(), 300);
    fresh.resetNav(Vector3<tFixed>(tFixed(200), tFixed(100), tFixed(0)),
                   Vector3<tFixed>(tFixed(100), tFixed(300), tFixed(0)));
    EXPECT_EQ(fresh.navPath[0].x.toInt(), 150);
    fresh.resetNav(Vector3<tFixed>(tFixed(0), tFixed(500), tFixed(0)),
                   Vector3<tFixed>(tFixed(100), tFixed(300), tFixed(0)));
    EXPECT_EQ(fresh.navPath.size(), 1u);
}

} // namespace
