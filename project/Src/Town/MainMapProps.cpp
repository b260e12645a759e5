// The town map's animated props (a swinging bone, a rocking dog, turning sign, smoke
// and merry-go-round, a hopping dog, blinking dog-show lights and the three turning
// friend pictures) and the sparkles that mark the spot the tour or a suggestion names.
#include "Town/MainMap.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <cmath>
#include <string>

namespace Tolvane {

namespace {

typedef UIBase::UIEvent::MethodDelegate<MainMap> UICallback;

// The tFixed of a float, multiplied by 65536 and truncated.
tFixed fx(float value)
{
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

Vector3<tFixed> point(float x, float y, float z)
{
    return Vector3<tFixed>(fx(x), fx(y), fx(z));
}

Quaternion<tFixed> euler(float ax, float ay, float az)
{
    Quaternion<tFixed> q;
    q.fromEulerAngles(fx(ax), fx(ay), fx(az));
    return q;
}

// Swings `angle` by `step` toward the limit the flag names; turns at the limits.
void swing(float& angle, bool& rising, float step, float limit)
{
    if (rising) {
        angle += step;
        if (angle >= limit) {
            angle = limit;
            rising = false;
        }
    } else {
        angle -= step;
        if (angle <= -limit) {
            angle = -limit;
            rising = true;
        }
    }
}

// Turns `angle` by `step`, kept in 0..360 (also after a very long frame, so that the
// angle always fits a tFixed).
void turn(float& angle, float step)
{
    angle += step;
    if (angle >= 360.0f) {
        angle -= 360.0f;
        if (angle >= 360.0f) {
            angle = std::fmod(angle, 360.0f);
        }
    }
}

// HOP_HEIGHT is the adoption dog's rise in position units, HOP_PAUSE its rest in milliseconds; the
// two limits bound the swings of the bone and the training dog.
const float HOP_HEIGHT = 50.0f;
const float HOP_PAUSE = 2000.0f;
const float BONE_LIMIT = 13.0f;
const float TRAINER_LIMIT = 30.0f;

} // namespace

// Indexed by the PROP_ constants: each entry names a mesh under varrow/main_map/, the outer node's
// position and the inner node's rotation. The last three entries load the same mesh separately,
// one per friend picture.
const MainMap::MapAnimationItem MainMap::mapAnimationItemArray[PROP_COUNT] = {
    {"BarkMart_bone", point(-414.9f, -234.3f, 138.4f), {fx(0), fx(0), fx(42)}},
    {"TrainingCenter_dog", point(737, -414.1f, 57), {fx(0), fx(0), fx(30)}},
    {"Pup Boutique_sign", point(397, -444, 70), {fx(0), fx(0), fx(0)}},
    {"AdoptAPet_dog", point(287, 195, 82), {fx(0), fx(0), fx(0)}},
    {"DogHouse_smoke", point(25, -457, 116), {fx(0), fx(0), fx(0)}},
    {"DogPark_merrygoround", point(847, 236, 27), {fx(0), fx(0), fx(0)}},
    {"DogShow_lights_01", point(0, 0, 0), {fx(0), fx(0), fx(0)}},
    {"DogShow_lights_02", point(0, 0, 0), {fx(0), fx(0), fx(0)}},
    {"MeetingSpot02", point(575.7f, -660, 84.664f), {fx(0), fx(0), fx(10)}},
    {"MeetingSpot02", point(-195.5f, -630.3f, 84.664f), {fx(0), fx(0), fx(12.5f)}},
    {"MeetingSpot02", point(-340.4f, 195.5f, 84.664f), {fx(0), fx(0), fx(17.5f)}}};

// Units per millisecond, multiplied by frameTime each update: the bone's 1/60 per ms crosses its
// 26-unit swing in 1560 ms.
const float MainMap::mapAnimationSpeed[PROP_COUNT] = {0.016666668f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f,
                                                      0.1f,         0.1f,  0.05f, 0.05f, 0.05f};

const float MainMap::DOGSHOW_LIGHTS_BLINK_LENGTH = 500.0f;

#define SPARKLE(x, y) {fx(x), fx(y)}
// Each row holds up to four sparkle offsets for one spot and, last, how many of them are used; the
// zero entries past that count are never read.
const MainMap::MapSparkleInfo MainMap::map_sparkle_info[SPOT_COUNT] = {
    {{SPARKLE(-90, 30), SPARKLE(50, 75), SPARKLE(10, 55), SPARKLE(-30, 35)}, 4},
    {{SPARKLE(-50, 30), SPARKLE(5, 25), SPARKLE(50, 20), SPARKLE(0, 80)}, 4},
    {{SPARKLE(-30, 15), SPARKLE(65, 20), SPARKLE(5, 85), SPARKLE(5, -5)}, 4},
    {{SPARKLE(-65, 35), SPARKLE(95, 75), SPARKLE(45, 50), SPARKLE(5, 40)}, 4},
    {{SPARKLE(-60, 115), SPARKLE(-5, 70), SPARKLE(20, 130), SPARKLE(70, 105)}, 4},
    {{SPARKLE(-55, 50), SPARKLE(-15, 30), SPARKLE(40, 30), SPARKLE(-10, 65)}, 4},
    {{SPARKLE(-40, 25), SPARKLE(10, 35), SPARKLE(55, 45), SPARKLE(10, 70)}, 4},
    {{SPARKLE(30, 65), SPARKLE(0, 0), SPARKLE(0, 0), SPARKLE(0, 0)}, 1},
    {{SPARKLE(-5, 65), SPARKLE(0, 0), SPARKLE(0, 0), SPARKLE(0, 0)}, 1},
    {{SPARKLE(-60, 80), SPARKLE(0, 0), SPARKLE(0, 0), SPARKLE(0, 0)}, 1},
    {{SPARKLE(-15, 110), SPARKLE(20, 110), SPARKLE(-10, 75), SPARKLE(25, 80)}, 4}};
#undef SPARKLE

const char* const MainMap::UNKNOWN_FRIEND_TEXTURE = "textures/checker.png";

// Builds for each prop an outer node that carries the position, an inner node that carries the
// rotation, and the mesh. Updates later turn the inner node, turn the mesh or move the outer node,
// depending on the prop. The friend pictures use meetingFriends, so chooseMeetingFriends has to
// run first; otherwise every picture gets the placeholder.
void MainMap::InitMapAnimations()
{
    friendPictureButtons.clear();
    for (int i = 0; i < PROP_COUNT; ++i) {
        const MapAnimationItem& item = mapAnimationItemArray[i];
        boost::shared_ptr<Node> outer(new Node());
        boost::shared_ptr<Node> inner(new Node());
        boost::shared_ptr<DeformingMesh> mesh(new DeformingMesh(
            varrow_helper::openSceneFile(std::string("varrow/main_map/") + item.name + ".VR2"), ""));
        outer->addChild(inner);
        inner->addChild(mesh);
        outer->setPosition(item.position);
        Quaternion<tFixed> rotation;
        rotation.fromEulerAngles(item.rotation[0], item.rotation[1], item.rotation[2]);
        inner->setRotation(rotation);
        sceneRoot->addChild(outer);
        mapAnimationNodes[i] = outer;
        mapAnimationInner[i] = inner;
        mapAnimationMeshes[i] = mesh;

        if (i >= PROP_FRIEND_1) {
            const int spot = i - 1; // meeting spot 7, 8 or 9
            const size_t index = static_cast<size_t>(i - PROP_FRIEND_1);
            // Only one of the ten friends names a picture; any other name (it comes
            // from the lesson files) gets the placeholder.
            const std::string name = index < meetingFriends.size() ? meetingFriends[index] : std::string();
            const int n = SnorvelPlayer::getNPCEnumFromName(name);
            const std::string picture =
                n >= 0 && n < 10 ? "textures/" + name + ".png" : std::string(UNKNOWN_FRIEND_TEXTURE);
            mesh->setTexture(sceneManager.getTexture(picture), 0);

            // The button has no pictures of its own: its bounds are copied from the mesh as they
            // are at this call, and userData carries the spot for meetingSpotCallback.
            ButtonPtr button(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
            button->worldBound = mesh->worldBound;
            button->userData = spot;
            button->releaseEvent += new UICallback(this, &MainMap::meetingSpotCallback);
            sceneRoot->addChild(button);
            friendPictureButtons.push_back(button);
        }
    }
}

void MainMap::ResetAnimVariables()
{
    adoptDogPhase = 0;
    adoptDogTimer = 0.0f;
    adoptDogLift = 0.0f;
    trainerDogRising = false;
    trainerDogAngle = 0.0f;
    boneRising = false;
    boneAngle = 0.0f;
    signAngle = 0.0f;
    smokeAngle = 0.0f;
    merryGoRoundAngle = 0.0f;
    // The two light sets start with opposite flags, so each swap gives them opposite textures.
    lights1Timer = DOGSHOW_LIGHTS_BLINK_LENGTH;
    lights2Timer = DOGSHOW_LIGHTS_BLINK_LENGTH;
    meetingSpotAngle = 0.0f;
    lights1On = false;
    lights2On = true;
    // A zero lastUpdateTime makes UpdateMapAnimations do nothing until another part of MainMap
    // sets it.
    lastUpdateTime = 0;
}

void MainMap::UpdateMapAnimations()
{
    if (lastUpdateTime == 0) {
        return;
    }
    const float t = frameTime;

    // 0 bone and 1 training dog: swing the mesh inside the inner node.
    swing(boneAngle, boneRising, mapAnimationSpeed[PROP_BONE] * t, BONE_LIMIT);
    if (mapAnimationMeshes[PROP_BONE]) {
        mapAnimationMeshes[PROP_BONE]->setRotation(euler(0, boneAngle, 0));
    }
    swing(trainerDogAngle, trainerDogRising, mapAnimationSpeed[PROP_TRAINER_DOG] * t, TRAINER_LIMIT);
    if (mapAnimationMeshes[PROP_TRAINER_DOG]) {
        mapAnimationMeshes[PROP_TRAINER_DOG]->setRotation(euler(0, trainerDogAngle, 0));
    }

    // 2 sign: turns its inner node.
    turn(signAngle, mapAnimationSpeed[PROP_SIGN] * t);
    if (mapAnimationInner[PROP_SIGN]) {
        mapAnimationInner[PROP_SIGN]->setRotation(euler(0, 0, signAngle));
    }

    // 3 adoption dog: rises 50, pauses 2000 ms, sinks 50.
    {
        const float speed = mapAnimationSpeed[PROP_ADOPT_DOG] * t;
        // The step is cut so the lift stops exactly at HOP_HEIGHT, e.g. a lift of 48 with speed 4
        // takes a step of 2.
        const float step = adoptDogLift + speed >= HOP_HEIGHT ? HOP_HEIGHT - adoptDogLift : speed;
        const boost::shared_ptr<Node>& dog = mapAnimationNodes[PROP_ADOPT_DOG];
        // Phase 0 rises, phase 1 rests, phase 2 sinks; in phase 2 adoptDogLift still grows, since
        // it counts distance travelled in the phase, not height.
        if (adoptDogPhase == 0) {
            if (dog) {
                dog->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), fx(step)));
            }
            adoptDogLift += step;
        } else if (adoptDogPhase == 1) {
            adoptDogTimer += t;
        } else {
            if (dog) {
                dog->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), fx(-step)));
            }
            adoptDogLift += step;
        }
        // Both counters are reset, so each phase starts from zero; during the rest the lift stays
        // 0, so only the timer can end it.
        if (adoptDogLift >= HOP_HEIGHT || adoptDogTimer > HOP_PAUSE) {
            adoptDogPhase = (adoptDogPhase + 1) % 3;
            adoptDogTimer = 0.0f;
            adoptDogLift = 0.0f;
        }
    }

    // 4 smoke and 5 merry-go-round.
    turn(smokeAngle, mapAnimationSpeed[PROP_SMOKE] * t);
    if (mapAnimationInner[PROP_SMOKE]) {
        mapAnimationInner[PROP_SMOKE]->setRotation(euler(0, 0, smokeAngle));
    }
    turn(merryGoRoundAngle, mapAnimationSpeed[PROP_MERRY_GO_ROUND] * t);
    if (mapAnimationInner[PROP_MERRY_GO_ROUND]) {
        mapAnimationInner[PROP_MERRY_GO_ROUND]->setRotation(euler(0, 0, merryGoRoundAngle));
    }

    // 6 and 7 lights: swap textures every 500 ms (the timer restarts, no carry).
    auto blink = [this, t](float& timer, bool& on, int prop) {
        timer -= t;
        if (timer < 0.0f) {
            if (mapAnimationMeshes[prop]) {
                // The texture is picked from the flag before it flips, so a set whose flag is
                // false is given the off texture.
                mapAnimationMeshes[prop]->setTexture(on ? dogShowLightOn : dogShowLightOff, 0);
            }
            on = !on;
            timer = DOGSHOW_LIGHTS_BLINK_LENGTH;
        }
    };
    blink(lights1Timer, lights1On, PROP_LIGHTS_1);
    blink(lights2Timer, lights2On, PROP_LIGHTS_2);

    // 8-10 friend pictures: one shared angle.
    turn(meetingSpotAngle, mapAnimationSpeed[PROP_FRIEND_1] * t);
    const Quaternion<tFixed> friendTurn = euler(0, 0, meetingSpotAngle);
    for (int i = PROP_FRIEND_1; i <= PROP_FRIEND_3; ++i) {
        if (mapAnimationInner[i]) {
            mapAnimationInner[i]->setRotation(friendTurn);
        }
    }
}

// Shows and starts the first count sparkles of the focused spot's row at their offsets, with z 1;
// if there are fewer sparkles than the row names, only those that exist are used.
void MainMap::PlaySparkle()
{
    if (focusSpot < 0 || focusSpot >= SPOT_COUNT) {
        return;
    }
    const MapSparkleInfo& row = map_sparkle_info[focusSpot];
    for (int k = 0; k < row.count && k < static_cast<int>(sparkles.size()); ++k) {
        const boost::shared_ptr<Character>& sparkle = sparkles[static_cast<size_t>(k)];
        if (!sparkle) {
            continue;
        }
        sparkle->cullMode = CullingMode::NEVER;
        sparkle->setPosition(Vector3<tFixed>(row.positions[k][0], row.positions[k][1], tFixed(1)));
        sparkle->playAnimation("sparkles", RepeatType::CLAMP);
    }
}

// Hides every sparkle; zoomTo calls this when a glide starts.
void MainMap::HideSparkle()
{
    for (const boost::shared_ptr<Character>& sparkle : sparkles) {
        if (sparkle) {
            sparkle->cullMode = CullingMode::ALWAYS;
        }
    }
}

} // namespace Tolvane
