/*
 * Builds a developer sidewalk scene with three puppies taken from the player, each showing one
 * behaviour: petting, chewing a toy, or walking under a MoveController. load creates everything,
 * begin sends the walker to its first destination, processButtonEvent re-targets it, and the
 * callbacks drive the petting counter and the animations. petData holds the sad puppy's counter;
 * its address sits in that puppy's button userData so that the press and release callbacks reach
 * it through the event sender.
 */
#include "Developer/PuppyHouseState.h"

#include "Behaviour/MoveController.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <cmath>
#include <iostream>

namespace Tolvane {

namespace {

typedef UIBase::UIEvent::MethodDelegate<PuppyHouseState> UICallback;
typedef Event<void, const ObjectPtr>::MethodDelegate<PuppyHouseState> ArrivalCallback;

const tFixed BLEND = tFixed::fromRaw(13107); // 0.2 s

} // namespace

PuppyHouseState::PuppyHouseState() {}

PuppyHouseState::~PuppyHouseState()
{
    petData.clear();
    moveController.reset();
}

void PuppyHouseState::enter()
{
    SnorvelGameState::enter();
}

void PuppyHouseState::load()
{
    // A missing sidewalk model becomes an empty node, so the scene always gets a child.
    NodePtr sidewalk = varrow_helper::loadStaticScene("varrow/sidewalk.VR2");
    if (!sidewalk) {
        sidewalk.reset(new Node());
    }
    sceneRoot->addChild(sidewalk);

    // One entry whose address the sad puppy's button keeps: never resized afterwards.
    petData.resize(1);

    // All three calls pass identical arguments. With no player all three stay null, and each block
    // below is skipped.
    boost::shared_ptr<Puppy> sad, chewing, walking;
    if (player != nullptr) {
        sad = player->getPlayerPuppy(audioPlayer, sceneManager, camera, 0, true, false, nullptr);
        chewing = player->getPlayerPuppy(audioPlayer, sceneManager, camera, 0, true, false, nullptr);
        walking = player->getPlayerPuppy(audioPlayer, sceneManager, camera, 0, true, false, nullptr);
    }

    if (sad) {
        if (sad->pettingButton) {
            // The callbacks treat userData 0 as "no record", so only this button reaches the
            // counter.
            sad->pettingButton->userData = reinterpret_cast<intptr_t>(&petData[0]);
            sad->pettingButton->pressEvent += new UICallback(this, &PuppyHouseState::petPuppyPressCallback);
            sad->pettingButton->releaseEvent += new UICallback(this, &PuppyHouseState::petPuppyReleaseCallback);
        }
        // "sad" is the base animation. The fiftieth press pushes "happy" on top of it, and a later
        // release pops back to "sad".
        sad->addAnimation("sad");
        sad->addAnimation("happy");
        sad->pushAnimation("sad", 0, BLEND, 1.0f);
        // The components are cos h and sin h converted to 16.16 raw values, so cos² + sin² = 1
        // keeps the quaternion at unit length.
        const double h = 17157.0 / 65536.0;
        sad->setRotation(Quaternion<tFixed>(tFixed::fromRaw(static_cast<int32_t>(std::cos(h) * 65536.0)), tFixed(0),
                                            tFixed(0), tFixed::fromRaw(static_cast<int32_t>(std::sin(h) * 65536.0))));
        sceneRoot->addChild(sad);
    }

    if (chewing) {
        // The chewing and walking puppies are moved by 50 on x; the sad one stays where it was
        // placed.
        chewing->movePosition(tFixed(50), tFixed(0), tFixed(0));
        boost::shared_ptr<varrow_file> rope = varrow_helper::openSceneFile("varrow/toy_rope.VR2");
        // The rope is attached only when its file info can be read; otherwise the puppy chews with
        // no toy.
        if (varrow_helper::getFileInfo(rope)) {
            chewing->setToy(DeformingMeshPtr(new DeformingMesh(rope, "")));
        }
        chewing->addAnimation("chew_loop");
        chewing->pushAnimation("chew_loop", 0, BLEND, 1.0f);
        sceneRoot->addChild(chewing);
    }

    // The controller is created, started and hooked up even with no walking puppy, because begin
    // and processButtonEvent test only moveController.
    moveController.reset(new MoveController());
    moveController->play();
    moveController->arrivalEvent += new ArrivalCallback(this, &PuppyHouseState::movePuppyCallback);
    if (walking) {
        walking->movePosition(tFixed(50), tFixed(0), tFixed(0));
        walking->addAnimation("walk");
        walking->addAnimation("bark");
        walking->pushAnimation("walk", 0, BLEND, 1.0f);
        walking->addController(moveController);
        sceneRoot->addChild(walking);
    }

    if (camera) {
        Vector3<tFixed> eye, target, up;
        // The current look-at is read only to keep its up vector.
        camera->getLookAt(eye, target, up);
        camera->setLookAt(Vector3<tFixed>(tFixed(0), tFixed(-150), tFixed(100)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(50)), up);
    }
    uiManager.setActiveUIScene(sceneRoot, true);
    SnorvelGameState::load();
}

void PuppyHouseState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void PuppyHouseState::begin()
{
    // The first destination is set here, after load has attached the controller to the walker.
    if (moveController) {
        moveController->setDestination(Vector3<tFixed>(tFixed(10), tFixed(0), tFixed(0)), true);
    }
    SnorvelGameState::begin();
}

void PuppyHouseState::exit()
{
    SnorvelGameState::exit();
}

void PuppyHouseState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t held = buttons.buttonState;
    // Leaving does not return early, so a 0x4 or 0x8 bit in the same event is still handled.
    if (held & 0x100) {
        popGameState();
    }
    if (!moveController) {
        return;
    }
    // When both 0x4 and 0x8 are set, 0x4 wins and the destination is (10, 0, 0).
    if (held & 0x4) {
        moveController->setDestination(Vector3<tFixed>(tFixed(10), tFixed(0), tFixed(0)), true);
        moveController->play();
    } else if (held & 0x8) {
        moveController->setDestination(Vector3<tFixed>(tFixed(-10), tFixed(0), tFixed(0)), true);
        moveController->play();
    }
}

void PuppyHouseState::petPuppyPressCallback(const UIEventArgs& args)
{
    // Buttons without a record, which means every button except the sad puppy's, are ignored.
    if (args.sender == nullptr || args.sender->userData == 0) {
        return;
    }
    // The petting button is a child of its puppy, so the parent is the puppy to animate.
    Puppy* puppy = args.sender->parent != nullptr ? typeCast<Puppy>(args.sender->parent) : nullptr;
    PuppyHousePuppyData& data = *reinterpret_cast<PuppyHousePuppyData*>(args.sender->userData);
    // Counting stops at HAPPY_STROKES. Press 50 takes the count from 49 to 50 and pushes "happy";
    // later presses leave it at 50, so "happy" is pushed only once.
    if (data.pressCount <= HAPPY_STROKES - 1) {
        ++data.pressCount;
        if (data.pressCount == HAPPY_STROKES && puppy != nullptr) {
            puppy->pushAnimation("happy", 0, BLEND, 1.0f);
        }
    }
    std::cout << data.pressCount << std::endl;
}

void PuppyHouseState::petPuppyReleaseCallback(const UIEventArgs& args)
{
    if (args.sender == nullptr || args.sender->userData == 0) {
        return;
    }
    PuppyHousePuppyData& data = *reinterpret_cast<PuppyHousePuppyData*>(args.sender->userData);
    // Only a count of 50 or more is reset, so earlier releases keep the strokes and they add up
    // across presses. Popping removes "happy".
    if (data.pressCount > HAPPY_STROKES - 1) {
        data.pressCount = 0;
        Puppy* puppy = args.sender->parent != nullptr ? typeCast<Puppy>(args.sender->parent) : nullptr;
        if (puppy != nullptr) {
            puppy->popAnimation();
        }
    }
}

void PuppyHouseState::movePuppyCallback(boost::shared_ptr<Object> node)
{
    // On arrival the walker's top animation ("walk" the first time) is popped and replaced with
    // "bark".
    Puppy* puppy = node ? typeCast<Puppy>(node.get()) : nullptr;
    if (puppy == nullptr) {
        return;
    }
    puppy->popAnimation();
    puppy->pushAnimation("bark", 2, BLEND, 1.0f);
}

} // namespace Tolvane
