/*
 * Shows the puppy-picker environment model with culling switched off and puts the camera on a
 * circle around a fixed centre. Every other lifecycle method forwards to SnorvelGameState, and bit
 * 0x100 pops the state.
 */
#include "Developer/PuppyPickerTestState.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>

namespace Tolvane {

PuppyPickerTestState::PuppyPickerTestState() {}

PuppyPickerTestState::~PuppyPickerTestState() {}

void PuppyPickerTestState::enter()
{
    SnorvelGameState::enter();
}

void PuppyPickerTestState::load()
{
    NodePtr environment = varrow_helper::loadStaticScene("varrow/puppy_picker/puppypicker_environment.VR2");
    if (!environment) {
        environment.reset(new Node()); // a missing model leaves an empty node
    }
    // With NEVER the environment is drawn regardless of its bounds.
    environment->cullMode = CullingMode::NEVER;
    sceneRoot->addChild(environment);

    if (camera) {
        const tFixed angle = tFixed::fromRaw(CAMERA_ANGLE_RAW);
        const tFixed radius(CAMERA_RADIUS);
        // The eye is at centre + (0, -s, c) and the target at centre + (0, s, -c). These are
        // mirror points through the centre, so the camera looks through (0, 20, 0) and the eye is
        // 2 × 184 = 368 units from the target.
        const tFixed s = radius * sin(angle);
        const tFixed c = radius * cos(angle);
        const Vector3<tFixed> centre(tFixed(0), tFixed(20), tFixed(0));
        Vector3<tFixed> eye, target, up;
        // The current look-at is read only for its up vector.
        camera->getLookAt(eye, target, up);
        eye = Vector3<tFixed>(centre.x, centre.y - s, centre.z + c);
        target = Vector3<tFixed>(centre.x, centre.y + s, centre.z - c);
        camera->setLookAt(eye, target, up);
    }
    SnorvelGameState::load();
}

void PuppyPickerTestState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void PuppyPickerTestState::begin()
{
    SnorvelGameState::begin();
}

void PuppyPickerTestState::exit()
{
    SnorvelGameState::exit();
}

void PuppyPickerTestState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (buttons.buttonState & 0x100) {
        popGameState();
    }
}

} // namespace Tolvane
