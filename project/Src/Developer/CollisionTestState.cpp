/*
 * Sets up a puppy collision test. load builds a PuppyGod with a collision grid and a water
 * obstacle and loads the house interior, using an empty node if that fails. It then adds one puppy
 * per named player slot, placed at PUPPY_START_POS in the order added, given a tuned move
 * controller and registered with the god. update advances the god after the base state.
 * processButtonEvent pans the camera eye and, on 0x10, puts the second puppy back at its start and
 * queues a run to its destination through resetNav.
 */
#include "Developer/CollisionTestState.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <cmath>
#include <cstring>
#include <string>

namespace Tolvane {

// Only the second entry differs between start and destination, running from y 100 to y -100; that
// entry is the one 0x10 uses.
const Vector3<tFixed> CollisionTestState::PUPPY_START_POS[3] = {Vector3<tFixed>(tFixed(5), tFixed(0), tFixed(0)),
                                                                Vector3<tFixed>(tFixed(0), tFixed(100), tFixed(0)),
                                                                Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0))};
const Vector3<tFixed> CollisionTestState::PUPPY_DEST_POS[3] = {Vector3<tFixed>(tFixed(5), tFixed(0), tFixed(0)),
                                                               Vector3<tFixed>(tFixed(0), tFixed(-100), tFixed(0)),
                                                               Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0))};

namespace {

tFixed nearestFixed(double d)
{
    // Rounds to the nearest raw 16.16 value rather than truncating: -186.23 × 65536 =
    // -12204769.28, which becomes -12204769.
    return tFixed::fromRaw(static_cast<int32_t>(std::lround(d * 65536.0)));
}

// A slot whose stored name equals this string is treated as empty and skipped.
const char* const NO_PUPPY = "+++";

} // namespace

CollisionTestState::CollisionTestState() {}

CollisionTestState::~CollisionTestState()
{
    for (boost::shared_ptr<Puppy>& puppy : puppies) {
        puppy.reset();
    }
    puppies.clear();
    puppyGod.reset();
}

void CollisionTestState::enter()
{
    SnorvelGameState::enter();
}

void CollisionTestState::load()
{
    sceneManager.addSceneInfo("house");
    puppyGod.reset(new PuppyGod());
    puppyGod->createCollisionGrid(20, 3, Vector2<short>(0, 0));
    puppyGod->addObstacle("water", Vector2<tFixed>(tFixed(0), tFixed(50)), tFixed(20));
    // The manager lives its house life only in the puppy house: here it has none.
    puppyGod->house = nullptr;

    NodePtr house = varrow_helper::loadStaticScene("varrow/house_map/house_inside.VR2");
    if (!house) {
        house.reset(new Node());
    }
    sceneRoot->addChild(house);

    // The puppies of the named slots, in slot order.
    puppies.clear();
    for (int slot = 0; slot < 3 && player != nullptr; ++slot) {
        // The name array may have no terminator, and strnlen stops at the array's size.
        const std::string name(player->puppyNames[slot],
                               strnlen(player->puppyNames[slot], sizeof(player->puppyNames[slot])));
        if (name == NO_PUPPY) {
            continue;
        }
        boost::shared_ptr<Puppy> puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot, true, true,
                                                                nullptr);
        if (!puppy) {
            continue;
        }
        // The index is the count already placed, not the slot number, so puppies from slots 0 and
        // 2 take positions 0 and 1. It is capped at 2.
        const Vector3<tFixed>& start = PUPPY_START_POS[puppies.size() < 3 ? puppies.size() : 2];
        puppy->setPosition(start.x, start.y, start.z);
        puppy->puppyGod = puppyGod.get();
        PuppyAIController* brain = puppy->aiController.get();
        // The turn rate, arrival radius, speed, angle and look-at are applied only when the move
        // controller was added.
        if (brain != nullptr && brain->addMoveController(puppy.get(), puppy->bezierPath, puppyGod.get())) {
            brain->setTurnRate(tFixed(80.0f));
            brain->setArrivalRadius(tFixed(3.0f));
            brain->setSpeed(tFixed(97.5f));
            brain->setAngle(tFixed(270.0f));
            if (brain->mover) {
                brain->mover->setLookAt(Vector3<tFixed>(tFixed(0), tFixed(-200), tFixed(0)));
            }
        }
        puppy->setRotation(Quaternion<tFixed>::identity());
        puppy->setEyeMood(static_cast<PuppyEyeEmotions::Type>(0));
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(5));
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(13));
        sceneRoot->addChild(puppy);
        puppies.push_back(puppy);
        if (puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
        puppyGod->addPuppy(puppy, sceneManager);
    }

    if (camera) {
        Vector3<tFixed> eye, target, up;
        // Only the current up vector is kept; eye and target are both replaced.
        camera->getLookAt(eye, target, up);
        camera->setLookAt(Vector3<tFixed>(tFixed(0), nearestFixed(-186.23), tFixed(55)),
                          Vector3<tFixed>(tFixed(0), nearestFixed(170.11), nearestFixed(26.071)), up);
    }
    uiManager.setActiveUIScene(uiRoot, true);
    SnorvelGameState::load();
}

void CollisionTestState::update(unsigned int now)
{
    SnorvelGameState::update(now);
    if (puppyGod) {
        puppyGod->update(now);
    }
}

void CollisionTestState::begin()
{
    SnorvelGameState::begin();
}

void CollisionTestState::exit()
{
    SnorvelGameState::exit();
}

void CollisionTestState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t held = buttons.buttonState;
    if (held & 0x100) {
        popGameState();
    }
    if (camera) {
        // The bits 0x8, 0x4, 0x2 and 0x1 move the eye by -15 x, +15 x, -15 y and +15 y. The target
        // stays put, so the view turns as well as shifts, and several bits in one call add up.
        static const uint32_t BITS[4] = {0x8, 0x4, 0x2, 0x1};
        static const int DX[4] = {-15, 15, 0, 0};
        static const int DY[4] = {0, 0, -15, 15};
        for (int i = 0; i < 4; ++i) {
            if (held & BITS[i]) {
                Vector3<tFixed> eye, target, up;
                camera->getLookAt(eye, target, up);
                eye.x += tFixed(DX[i]);
                eye.y += tFixed(DY[i]);
                camera->setLookAt(eye, target, up);
            }
        }
    }
    // The second puppy; nothing without one.
    if ((held & 0x10) && puppies.size() >= 2 && puppies[1]) {
        Puppy& runner = *puppies[1];
        runner.setPosition(PUPPY_START_POS[1].x, PUPPY_START_POS[1].y, PUPPY_START_POS[1].z);
        // From is the position just set, so it is always PUPPY_START_POS[1]; its x 0 against the
        // destination's x 0 gives the +25 side.
        resetNav(runner.localTransform.translation, PUPPY_DEST_POS[1], 1);
    }
}

void CollisionTestState::resetNav(Vector3<tFixed> from, Vector3<tFixed> to, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= puppies.size() || !puppies[static_cast<size_t>(index)]) {
        return;
    }
    // The two lead-in points go on the start's side in x: -25 when the start is left of the
    // destination, +25 otherwise. For (0,100) to (0,-100) the path is (25,-40), (12.5,-40),
    // (0,-100).
    const float s = from.x < to.x ? -25.0f : 25.0f;
    Puppy::Path path;
    path.push_back(Vector3<tFixed>(to.x + tFixed(s), to.y + tFixed(60), to.z));
    // Halving in float keeps the fraction: 12.5 becomes 819200 raw, where a whole-number
    // tFixed(12) would lose it.
    path.push_back(Vector3<tFixed>(to.x + tFixed::fromRaw(static_cast<int32_t>(s / 2.0f * 65536.0f)), to.y + tFixed(60),
                                   to.z));
    path.push_back(to);
    // Animation sequence 13, the same one load queues after 5.
    puppies[static_cast<size_t>(index)]->pushCommand(static_cast<PuppyAnimSeqType>(13), &path);
}

} // namespace Tolvane
