/*
 * A developer state that shows the sidewalk scene with one walking husky and a frame-time text.
 * The camera orbits its target under held buttons. processButtonEvent only sets speeds and
 * visibility. update integrates those speeds over the real time between updates, then places the
 * eye on the orbit through updateLookAtPolar. A static counter spaces the frame-time samples 31
 * updates apart.
 */
#include "Developer/LoadSceneTestState.h"

#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <cmath>
#include <sstream>

namespace Tolvane {

int32_t LoadSceneTestState::updateFramRateCounter = 0;

namespace {

typedef UIBase::UIEvent::MethodDelegate<LoadSceneTestState> UICallback;

const char* const WALK = "walk";
const float EYE_HEIGHT = 50.0f;

// Truncates toward zero into 16.16 fixed point.
tFixed toFixed(float f)
{
    return tFixed::fromRaw(static_cast<int32_t>(f * 65536.0f));
}

// Rounds to the nearest 16.16 value. For example, 0.73 × 65536 = 47841.28, which becomes raw
// 47841.
tFixed nearestFixed(double d)
{
    return tFixed::fromRaw(static_cast<int32_t>(std::lround(d * 65536.0)));
}

} // namespace

// The orbit starts at radius 500. Three puppies are shown, and the first 0x10 press counts down.
LoadSceneTestState::LoadSceneTestState()
    : lastSampleTime(0), previousUpdateTime(0), angularSpeed(0.0f), radiusSpeed(0.0f), strafeSpeed(0.0f),
      orbitAngle(0.0f), orbitRadius(500.0f), shownPuppies(3), countingUp(false)
{
}

LoadSceneTestState::~LoadSceneTestState()
{
    frameTimeText.reset();
    for (boost::shared_ptr<Puppy>& puppy : puppies) {
        puppy.reset();
    }
    puppies.clear();
    scene.reset();
}

void LoadSceneTestState::enter()
{
    SnorvelGameState::enter();
}

void LoadSceneTestState::load()
{
    sceneManager.addSceneInfo("sandbox");

    scene = varrow_helper::loadStaticScene("varrow/sidewalk.VR2");
    if (!scene) {
        scene.reset(new Node()); // a missing model leaves an empty scene
    }
    // Starting never culled means the first 0x20 press hides the scene.
    scene->cullMode = CullingMode::NEVER;
    sceneRoot->addChild(scene);

    boost::shared_ptr<Puppy> puppy(new Puppy(audioPlayer, sceneManager, camera, false, nullptr));
    const double h = 40033.0 / 65536.0;
    puppy->setRotation(Quaternion<tFixed>(tFixed::fromRaw(static_cast<int32_t>(std::cos(h) * 65536.0)), tFixed(0),
                                          tFixed(0), tFixed::fromRaw(static_cast<int32_t>(std::sin(h) * 65536.0))));
    puppy->setBody("varrow/husky/med_nose.VR2");
    puppy->setTail("varrow/husky/tail_fluffy.VR2");
    puppy->setEars("varrow/husky/ears_wolf.VR2");
    puppy->initIdlesList();
    // pettingButton is checked only after initPetting has run.
    puppy->initPetting(sceneManager, camera);
    if (puppy->pettingButton) {
        puppy->pettingButton->releaseEvent += new UICallback(this, &LoadSceneTestState::puppyCallback);
    }
    puppy->addAnimation(WALK);
    puppy->pushAnimation(WALK, 0, tFixed(0), 1.0f);
    puppy->setSkinTexture(sceneManager.getTexture("husky/husky_skin.png"));
    puppy->setEyesTexture(sceneManager.getTexture("husky/husky_eye_sheet.png"));
    puppy->setEyeMood(static_cast<PuppyEyeEmotions::Type>(0));
    sceneRoot->addChild(puppy);
    puppies.push_back(puppy);

    Vector3<tFixed> eye, target, up;
    camera->getLookAt(eye, target, up);
    camera->setLookAt(Vector3<tFixed>(nearestFixed(-14.95), nearestFixed(-135.23), nearestFixed(50.0)),
                      Vector3<tFixed>(nearestFixed(0.73), nearestFixed(150.11), nearestFixed(20.071)), up);

    frameTimeText.reset(new Text(getDefaultFont(), 200, 34, ColorRGBA<unsigned char>(1, 0, 0, 255)));
    frameTimeText->horizontalAlignment = 0;
    frameTimeText->verticalAlignment = 1;
    frameTimeText->setText("OMG IM A TEXT");
    frameTimeText->setPosition(Vector3<tFixed>(tFixed(100), tFixed(200), tFixed(0)));
    uiRoot->addChild(frameTimeText);

    uiManager.setActiveUIScene(root, true);

    SnorvelGameState::load();
}

void LoadSceneTestState::update(unsigned int now)
{
    // The counter runs 0 to 30 over 30 updates, and the next update takes a sample. The first
    // sample only stores its time. For example, 496 ms since the last sample shows 16.
    if (updateFramRateCounter < 30) {
        ++updateFramRateCounter;
    } else {
        if (lastSampleTime != 0) {
            // The sample spans 31 updates: the one that took the last sample and the
            // 30 counted since.
            std::ostringstream out;
            out << "frameRate(m/s) " << static_cast<float>(now - lastSampleTime) / 31.0f;
            frameTimeText->setText(out.str());
        }
        lastSampleTime = now;
        updateFramRateCounter = 0;
    }

    // The first update only records its time. After that, dt is in seconds: 16 ms gives 0.016,
    // which at angularSpeed 5 adds 0.08 rad.
    if (previousUpdateTime != 0) {
        const float dt = (static_cast<float>(now) - static_cast<float>(previousUpdateTime)) / 1000.0f;
        orbitAngle += dt * angularSpeed;
        orbitRadius += dt * radiusSpeed;
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        // The strafe moves eye and target along the camera's right vector. updateLookAtPolar then
        // rebuilds the eye from the moved target, so the strafe in effect carries the whole orbit
        // sideways.
        const Vector3<tFixed> offset = camera->getRight() * toFixed(strafeSpeed) * toFixed(dt);
        camera->setLookAt(eye + offset, target + offset, up);
        updateLookAtPolar();
    }
    previousUpdateTime = now;

    SnorvelGameState::update(now);
}

void LoadSceneTestState::begin()
{
    SnorvelGameState::begin();
}

void LoadSceneTestState::exit()
{
    SnorvelGameState::exit();
}

void LoadSceneTestState::updateLookAtPolar()
{
    Vector3<tFixed> eye, target, up;
    camera->getLookAt(eye, target, up);
    // For example, radius 500 at angle 0 puts the eye 500 units along x from the target, at height
    // 50.
    eye.x = target.x + toFixed(orbitRadius * std::cos(orbitAngle));
    eye.y = target.y + toFixed(orbitRadius * std::sin(orbitAngle));
    eye.z = tFixed(EYE_HEIGHT);
    camera->setLookAt(eye, target, up);
}

void LoadSceneTestState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t held = buttons.buttonState;
    // Within each pair the first bit wins: 0x8 over 0x4, 0x1 over 0x2, 0x40 over 0x80. With
    // neither held, the speed is 0.
    angularSpeed = (held & 0x8) ? -5.0f : (held & 0x4) ? 5.0f : 0.0f;
    radiusSpeed = (held & 0x1) ? -200.0f : (held & 0x2) ? 200.0f : 0.0f;
    strafeSpeed = (held & 0x40) ? -100.0f : (held & 0x80) ? 100.0f : 0.0f;

    if (held & 0x10) {
        // From the start of 3, presses step the count 2, 1, 0 and then 1, 2, 3 again. The
        // direction flips only after the visibility update, and only indexes 0 to 2 are touched.
        shownPuppies += countingUp ? 1 : -1;
        const int count = static_cast<int>(puppies.size());
        for (int i = 0; i < count && i <= 2; ++i) {
            puppies[static_cast<size_t>(i)]->cullMode = i < shownPuppies ? CullingMode::NEVER : CullingMode::ALWAYS;
        }
        if (!countingUp && shownPuppies <= 0) {
            countingUp = true;
        } else if (countingUp && shownPuppies >= 3) {
            countingUp = false;
        }
    } else if (held & 0x20) {
        if (scene) {
            scene->cullMode = scene->cullMode == CullingMode::ALWAYS ? CullingMode::NEVER : CullingMode::ALWAYS;
        }
    }

    if (held & 0x100) {
        popGameState();
    }
}

void LoadSceneTestState::puppyCallback(const UIEventArgs& args)
{
    UIBase* sender = args.sender;
    if (!sender || !sender->parent) {
        return;
    }
    Puppy* puppy = typeCast<Puppy>(sender->parent);
    if (!puppy) {
        return;
    }
    // Touching a walking puppy stops it, and touching a still puppy restarts the walk.
    if (puppy->isPlayingAnimations()) {
        puppy->stopAnimation();
    } else {
        puppy->pushAnimation(WALK, 0, tFixed(0), 1.0f);
    }
}

void LoadSceneTestState::testCallback(const UIEventArgs&)
{
    Debug::write("PRESSED!", 1);
}

} // namespace Tolvane
