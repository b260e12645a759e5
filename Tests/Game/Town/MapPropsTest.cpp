// The town map's animated props and its sparkles, stepped with fixed frame times.

#include "MapKit.h"

#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Ray.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/UI/Button.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Tolvane;
using namespace MapKit;

namespace {

// One animation step of `ms`.
void step(MainMap& map, float ms)
{
    map.frameTime = ms;
    map.UpdateMapAnimations();
}

Quaternion<tFixed> turned(float ax, float ay, float az)
{
    Quaternion<tFixed> q;
    q.fromEulerAngles(tFixed::fromRaw(int32_t(ax * 65536.0f)), tFixed::fromRaw(int32_t(ay * 65536.0f)),
                      tFixed::fromRaw(int32_t(az * 65536.0f)));
    return q;
}

bool sameRotation(const Quaternion<tFixed>& a, const Quaternion<tFixed>& b)
{
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

struct PropRun {
    MapRun r;
    MainMap& map;
    PropRun() : r(), map(*(r.ready(), r.map))
    {
        map.ResetAnimVariables();
        map.lastUpdateTime = 5000; // animations run from the second update on
    }
};

TEST(MapProps, ElevenPropsBuiltWithTheirPositionsAndTheFriendPicturesAsButtons)
{
    PropRun p;
    MainMap& map = p.map;
    for (int i = 0; i < MainMap::PROP_COUNT; ++i) {
        ASSERT_TRUE(map.mapAnimationNodes[i]) << i;
        const Vector3<tFixed>& at = map.mapAnimationNodes[i]->localTransform.translation;
        const Vector3<tFixed>& record = MainMap::mapAnimationItemArray[i].position;
        EXPECT_TRUE(at.x == record.x && at.y == record.y) << i;
        if (i != MainMap::PROP_ADOPT_DOG) { // it hops
            EXPECT_TRUE(at.z == record.z) << i;
        }
        EXPECT_EQ(map.mapAnimationInner[i], map.mapAnimationNodes[i]->getChild(0));
        EXPECT_EQ(map.mapAnimationMeshes[i], map.mapAnimationInner[i]->getChild(0));
        EXPECT_FALSE(map.mapAnimationMeshes[i]->vertexBuffer == nullptr) << "the prop's model loaded: " << i;
    }
    // float -> 32-bit float -> x65536, truncated.
    EXPECT_EQ(int32_t(-414.9f * 65536.0f), MainMap::mapAnimationItemArray[0].position.x.raw());
    EXPECT_EQ(int32_t(84.664f * 65536.0f), MainMap::mapAnimationItemArray[9].position.z.raw());
    EXPECT_STREQ("Pup Boutique_sign", MainMap::mapAnimationItemArray[2].name);
    EXPECT_TRUE(sameRotation(turned(0, 0, 30), map.mapAnimationInner[1]->localTransform.rotation));

    ASSERT_EQ(3u, map.friendPictureButtons.size());
    for (int k = 0; k < 3; ++k) {
        const ButtonPtr& b = map.friendPictureButtons[size_t(k)];
        EXPECT_EQ(7 + k, b->userData);
        EXPECT_EQ(map.mapAnimationMeshes[8 + k]->worldBound, b->worldBound) << "shares the picture's bound";
        const std::string picture = "textures/" + map.meetingFriends[size_t(k)] + ".png";
        EXPECT_EQ(map.sceneManager.getTexture(picture), map.mapAnimationMeshes[8 + k]->textures[0]) << picture;
    }
    // Touching a picture enters its meeting spot.
    map.friendPictureButtons[1]->onPress(0, 0);
    map.friendPictureButtons[1]->onRelease(0, 0);
    EXPECT_EQ(8, map.pendingSpot);
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", p.r.sfx());
}

TEST(MapProps, AFriendWhoIsNoneOfTheTenGetsThePlaceholderPicture)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    // A name from a lesson file: never joined into a path.
    map.meetingFriends = {"cupcake", "rover", "../../secret"};
    map.InitMapAnimations();
    const TexturePtr placeholder = map.sceneManager.getTexture(MainMap::UNKNOWN_FRIEND_TEXTURE);
    EXPECT_NE(placeholder, map.mapAnimationMeshes[8]->textures[0]);
    EXPECT_EQ(placeholder, map.mapAnimationMeshes[9]->textures[0]);
    EXPECT_EQ(placeholder, map.mapAnimationMeshes[10]->textures[0]);
}

TEST(MapProps, BoneAndTrainerSwingWithinTheirLimitsStartingNegative)
{
    PropRun p;
    MainMap& map = p.map;
    step(map, 60);
    EXPECT_FLOAT_EQ(-1.0f, map.boneAngle) << "1/60 per ms, toward -13 first";
    EXPECT_FLOAT_EQ(-3.0f, map.trainerDogAngle) << "0.05 per ms, toward -30 first";
    EXPECT_TRUE(sameRotation(turned(0, -1.0f, 0), map.mapAnimationMeshes[0]->localTransform.rotation))
        << "the mesh turns";
    EXPECT_TRUE(sameRotation(turned(0, 0, 42), map.mapAnimationInner[0]->localTransform.rotation))
        << "the inner node keeps the record's rotation";

    float boneMin = 0, boneMax = 0, dogMin = 0, dogMax = 0;
    const float frames[] = {16, 33, 700, 5000, 16, 250, 1300, 17};
    for (int k = 0; k < 200; ++k) {
        step(map, frames[k % 8]);
        boneMin = std::min(boneMin, map.boneAngle);
        boneMax = std::max(boneMax, map.boneAngle);
        dogMin = std::min(dogMin, map.trainerDogAngle);
        dogMax = std::max(dogMax, map.trainerDogAngle);
    }
    EXPECT_FLOAT_EQ(-13.0f, boneMin);
    EXPECT_FLOAT_EQ(13.0f, boneMax);
    EXPECT_FLOAT_EQ(-30.0f, dogMin);
    EXPECT_FLOAT_EQ(30.0f, dogMax);
}

TEST(MapProps, TheHopReachesExactlyFiftyAndPausesTwoSeconds)
{
    PropRun p;
    MainMap& map = p.map;
    const tFixed start = map.mapAnimationNodes[3]->localTransform.translation.z;
    auto height = [&] { return (map.mapAnimationNodes[3]->localTransform.translation.z - start).toFloat(); };

    step(map, 400);
    EXPECT_NEAR(20.0, height(), 0.001);
    step(map, 5000); // a long frame: capped at 50
    EXPECT_NEAR(50.0, height(), 0.001);
    EXPECT_EQ(1, map.adoptDogPhase);
    step(map, 2000);
    EXPECT_EQ(1, map.adoptDogPhase) << "2000 ms is not more than 2000";
    step(map, 1);
    EXPECT_EQ(2, map.adoptDogPhase);
    EXPECT_NEAR(50.0, height(), 0.001) << "no movement while pausing";
    step(map, 100000);
    EXPECT_EQ(0, map.adoptDogPhase);
    EXPECT_NEAR(0.0, height(), 0.001) << "back down to its start";
}

TEST(MapProps, TurningPropsAndTheSharedFriendAngle)
{
    PropRun p;
    MainMap& map = p.map;
    step(map, 7000); // 350 degrees
    step(map, 400);  // 370 -> 10
    EXPECT_FLOAT_EQ(10.0f, map.signAngle);
    EXPECT_FLOAT_EQ(10.0f, map.smokeAngle);
    EXPECT_FLOAT_EQ(10.0f, map.merryGoRoundAngle);
    EXPECT_FLOAT_EQ(10.0f, map.meetingSpotAngle);
    for (int i : {2, 4, 5, 8, 9, 10}) {
        EXPECT_TRUE(sameRotation(turned(0, 0, 10.0f), map.mapAnimationInner[i]->localTransform.rotation)) << i;
    }
    // A frame after a long pause keeps the angle within one turn.
    step(map, 3600000);
    EXPECT_GE(map.signAngle, 0.0f);
    EXPECT_LT(map.signAngle, 360.0f);
}

TEST(MapProps, LightsSwapEveryHalfSecondRowOneUnlitFirst)
{
    PropRun p;
    MainMap& map = p.map;
    const TexturePtr modelOne = map.mapAnimationMeshes[6]->textures[0];
    step(map, 500);
    EXPECT_EQ(modelOne, map.mapAnimationMeshes[6]->textures[0]) << "not below 0 yet";
    step(map, 16);
    EXPECT_EQ(map.dogShowLightOff, map.mapAnimationMeshes[6]->textures[0]);
    EXPECT_EQ(map.dogShowLightOn, map.mapAnimationMeshes[7]->textures[0]);
    EXPECT_FLOAT_EQ(500.0f, map.lights1Timer) << "restarts without the overshoot";
    step(map, 501);
    EXPECT_EQ(map.dogShowLightOn, map.mapAnimationMeshes[6]->textures[0]);
    EXPECT_EQ(map.dogShowLightOff, map.mapAnimationMeshes[7]->textures[0]);
    EXPECT_NE(map.dogShowLightOn, map.dogShowLightOff);

    // Nothing moves before the first update of an entry has recorded the time.
    map.lastUpdateTime = 0;
    step(map, 10000);
    EXPECT_EQ(map.dogShowLightOn, map.mapAnimationMeshes[6]->textures[0]);
    EXPECT_FLOAT_EQ(500.0f, map.lights1Timer);
}

TEST(MapProps, SparklesOnePerMeetingSpotFourElsewhereHiddenByAGlide)
{
    PropRun p;
    MainMap& map = p.map;
    ASSERT_EQ(4u, map.sparkles.size());
    map.focusSpot = 0;
    map.PlaySparkle();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(CullingMode::NEVER, map.sparkles[size_t(k)]->cullMode);
        EXPECT_TRUE(map.sparkles[size_t(k)]->isAnimating("sparkles"));
    }
    EXPECT_TRUE(map.sparkles[1]->localTransform.translation == Vector3<tFixed>(tFixed(50), tFixed(75), tFixed(1)));

    // A meeting spot: the first sparkle moves, the other three are left as they were.
    map.focusSpot = 9;
    map.PlaySparkle();
    EXPECT_TRUE(map.sparkles[0]->localTransform.translation == Vector3<tFixed>(tFixed(-60), tFixed(80), tFixed(1)));
    EXPECT_TRUE(map.sparkles[1]->localTransform.translation == Vector3<tFixed>(tFixed(50), tFixed(75), tFixed(1)));
    EXPECT_EQ(CullingMode::NEVER, map.sparkles[3]->cullMode);

    map.glideToSpot(2);
    for (const boost::shared_ptr<Character>& s : map.sparkles) {
        EXPECT_EQ(CullingMode::ALWAYS, s->cullMode);
    }
    for (const MainMap::MapSparkleInfo& row : MainMap::map_sparkle_info) {
        EXPECT_LE(row.count, MainMap::SPARKLE_COUNT);
    }
}

namespace {

// Whether a touch at (x, y), y up from the bottom edge, lands on one of the buttons.
bool touches(MainMap& map, const std::vector<size_t>& buttons, int x, int y)
{
    Ray<tFixed> ray;
    map.camera->createRay(ray, x, 240 - y);
    for (size_t b : buttons) {
        if (map.spotButtons.at(b)->worldBound->isIntersecting(ray)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The sparkle table counts x from the screen's centre column and y from its bottom
// edge, so that every sparkle stands on the screen where its spot is.  The meeting
// spots' hydrants are placed by the map itself: there each single sparkle stands on
// its hydrant.  The park's four all touch the park's touch area (the sample title's
// "sparkles" frames are 56 pixels square, drawn up and right of their position).
TEST(MapProps, EverySparkleStandsOnScreenOverItsSpot)
{
    PropRun p;
    MainMap& map = p.map;
    ASSERT_EQ(4u, map.sparkles.size());
    // The spot buttons of each spot (InitSpots order; the park has two models).
    const std::vector<std::vector<size_t>> buttons = {{0}, {1}, {2}, {3}, {4, 5}, {6}, {7}, {9}, {10}, {11}, {8}};
    for (int spot = 0; spot < MainMap::SPOT_COUNT; ++spot) {
        viewSpot(map, spot);
        map.PlaySparkle();
        map.uiRoot->updateWorld(0);
        const MainMap::MapSparkleInfo& row = MainMap::map_sparkle_info[spot];
        for (int k = 0; k < row.count; ++k) {
            const std::string which = "spot " + std::to_string(spot) + " sparkle " + std::to_string(k);
            const Vector3<tFixed>& at = map.sparkles[size_t(k)]->worldTransform.translation;
            const int x = at.x.toInt();
            const int y = at.y.toInt();
            EXPECT_EQ(160 + row.positions[k][0].toInt(), x) << which;
            EXPECT_EQ(row.positions[k][1].toInt(), y) << which;
            EXPECT_TRUE(x + 28 >= 0 && x + 28 < 320 && y + 28 >= 0 && y + 28 < 240) << which << " on screen";
            if (spot >= MainMap::FIRST_MEETING_SPOT && spot < MainMap::FIRST_MEETING_SPOT + 3) {
                EXPECT_TRUE(touches(map, buttons[size_t(spot)], x, y)) << which << " on its hydrant";
            }
        }
    }
    // The park's touch area on screen, and each of its sparkles over it.
    viewSpot(map, 4);
    map.PlaySparkle();
    map.uiRoot->updateWorld(0);
    int left = 320, right = -1, bottom = 240, top = -1;
    for (int x = 0; x < 320; x += 2) {
        for (int y = 0; y < 240; y += 2) {
            if (touches(map, buttons[4], x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        const Vector3<tFixed>& at = map.sparkles[size_t(k)]->worldTransform.translation;
        const int x = at.x.toInt();
        const int y = at.y.toInt();
        EXPECT_TRUE(x < right && x + 56 > left && y < top && y + 56 > bottom) << "park sparkle " << k;
    }
}

} // namespace
