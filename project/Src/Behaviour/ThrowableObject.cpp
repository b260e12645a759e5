/*
 * Turns a draggable model into a thrown toy. A press records the finger's start point, and
 * dragging moves the model by the finger's offset from it. A release with a sideways, positive-y
 * swipe sets a launch velocity and marks the toy flying. Each updateWorld then steps velocity and
 * position under gravity, using the time since the previous frame, and snaps the toy to z 0 once
 * it is below ground. thrownEvent fires with kind 0 at launch and kind 1 at landing.
 */
#include "Behaviour/ThrowableObject.h"

#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/SafeMath.h>

#include <cmath>

namespace Tolvane {

ThrowableObject::ThrowableObject(SpatialPtr model)
    : UIBase(model, SpatialPtr(), SpatialPtr()), velocity(tFixed(0), tFixed(0), tFixed(0)),
      acceleration(tFixed(0), tFixed(0), tFixed(-GRAVITY)), pressX(0), pressY(0), lastTime(0), flying(false)
{
    releaseOutside = true;
}

ThrowableObject::~ThrowableObject() {}

void ThrowableObject::raise(int32_t kind)
{
    ThrowableEventArgs args;
    args.kind = kind;
    thrownEvent(args);
}

void ThrowableObject::onPress(int x, int y)
{
    pressX = x;
    pressY = y;
    UIBase::onPress(x, y);
}

void ThrowableObject::touchMove(int x, int y)
{
    movePosition(Vector3<tFixed>(tFixed(x - pressX), tFixed(y - pressY), tFixed(0)));
}

void ThrowableObject::onRelease(int x, int y)
{
    const tFixed dx(x - pressX);
    const tFixed dy(y - pressY);
    // A swipe with dx 0, or with dy 0 or less, is not a throw, and only UIBase's release handling
    // runs.
    if (dx != tFixed(0) && dy > tFixed(0)) {
        Vector3<tFixed> direction(dx, dy, tFixed(0));
        SafeMath::safeNormalize(direction);
        // Tilt 45° up about the horizontal axis across the throw.
        const Vector3<tFixed> axis = direction.cross(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
        // HALF_TILT_RAW is a 16.16 fixed value, so dividing by 65536 gives the half-angle in
        // radians that the quaternion's cos and sin terms need.
        const double half = static_cast<double>(HALF_TILT_RAW) / 65536.0;
        const tFixed s = tFixed::fromRaw(tFixed::fromDouble(std::sin(half)));
        const tFixed c = tFixed::fromRaw(tFixed::fromDouble(std::cos(half)));
        const Quaternion<tFixed> tilt(c, axis.x * s, axis.y * s, axis.z * s);
        const Vector3<tFixed> launched = tilt.rotate(direction);
        const tFixed speed(LAUNCH_SPEED);
        velocity = Vector3<tFixed>(launched.x * speed, launched.y * speed, launched.z * speed);
        flying = true;
        active = false;
        raise(0);
    }
    UIBase::onRelease(x, y);
}

void ThrowableObject::onRolloff(int, int) {}

void ThrowableObject::updateWorld(unsigned int now)
{
    if (!flying) {
        // While resting, lastTime follows the clock, so the first flight step's dt covers one
        // frame rather than the whole time spent at rest.
        lastTime = now;
    } else if (localTransform.translation.z < tFixed(0)) {
        const Vector3<tFixed> at = localTransform.translation;
        setPosition(Vector3<tFixed>(at.x, at.y, tFixed(0)));
        flying = false;
        raise(1);
        lastTime = now;
    } else {
        const float seconds = (static_cast<float>(now) - static_cast<float>(lastTime)) / 1000.0f;
        // Seconds become raw 16.16 by truncation: 16 ms gives 0.016 × 65536 = 1048.576, so 1048
        // raw.
        const tFixed dt = tFixed::fromRaw(static_cast<int32_t>(seconds * 65536.0f));
        // Velocity is updated before it moves the toy, so this frame's gravity already shapes this
        // frame's move.
        velocity = Vector3<tFixed>(velocity.x + acceleration.x * dt, velocity.y + acceleration.y * dt,
                                   velocity.z + acceleration.z * dt);
        movePosition(Vector3<tFixed>(velocity.x * dt, velocity.y * dt, velocity.z * dt));
        lastTime = now;
    }
    Node::updateWorld(now);
}

} // namespace Tolvane
