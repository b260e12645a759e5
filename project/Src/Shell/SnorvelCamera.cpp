/*
 * Glides a camera's eye and look-at point toward targets at a fixed speed, driven by timestamps.
 * moveCamera records the targets and unit directions from the camera's current pose. Each update
 * turns the time since the last call into a distance, and step advances each moving point,
 * snapping it to its target at the end. setCamera must come first, because moveCamera does nothing
 * without a camera.
 */
#include "Shell/SnorvelCamera.h"

#include <cstdint>

#include <Tolvane/Mathematics/SafeMath.h>
#include <Tolvane/Scene/Camera.h>

namespace Tolvane {

SnorvelCamera::SnorvelCamera()
    : camera(nullptr), movingEye(false), movingLookAt(false), lastTime(0), speed(0),
      eyeTarget(tFixed(0), tFixed(0), tFixed(0)), lookAtTarget(tFixed(0), tFixed(0), tFixed(0)),
      eyeDirection(tFixed(0), tFixed(0), tFixed(0)), lookAtDirection(tFixed(0), tFixed(0), tFixed(0))
{
}

void SnorvelCamera::setCamera(Camera* newCamera)
{
    camera = newCamera;
}

void SnorvelCamera::moveCamera(const Vector3<tFixed>& newEyeTarget, const Vector3<tFixed>& newLookAtTarget,
                               tFixed newSpeed)
{
    if (camera == nullptr) {
        return;
    }
    Vector3<tFixed> eye, lookAt, up;
    camera->getLookAt(eye, lookAt, up);
    eyeTarget = newEyeTarget;
    lookAtTarget = newLookAtTarget;
    speed = newSpeed;
    eyeDirection = eyeTarget - eye;
    // Unit directions, so a step of distance d moves exactly d units.
    SafeMath::safeNormalize(eyeDirection);
    lookAtDirection = lookAtTarget - lookAt;
    SafeMath::safeNormalize(lookAtDirection);
    movingEye = true;
    movingLookAt = true;
}

void SnorvelCamera::step(Vector3<tFixed>& position, const Vector3<tFixed>& target, const Vector3<tFixed>& direction,
                         tFixed distance, bool& moving)
{
    // Example: with 3 units left, a step of 5 lands on the target and ends that glide instead of
    // overshooting.
    if (distance < SafeMath::safeLength(position - target)) {
        position += direction * distance;
    } else {
        position = target;
        moving = false;
    }
}

void SnorvelCamera::update(unsigned int now)
{
    // With lastTime 0 the call only records the time.
    if (lastTime != 0 && (movingEye || movingLookAt) && camera != nullptr) {
        Vector3<tFixed> eye, lookAt, up;
        camera->getLookAt(eye, lookAt, up);
        // The unsigned difference first: exact after hours, and the same numbers as
        // converting both times to float below 2^24 ms.
        const float seconds = static_cast<float>(static_cast<uint32_t>(now - lastTime)) / 1000.0f;
        // A gap of more than 32767 s (a suspended tablet) saturates instead of wrapping.
        const float raw = seconds * 65536.0f;
        // Example: 16 ms gives 0.016 x 65536 = 1048.576, stored as raw 1048.
        const tFixed elapsed = tFixed::fromRaw(raw >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(raw));
        const tFixed distance = elapsed * speed;
        if (movingEye) {
            step(eye, eyeTarget, eyeDirection, distance, movingEye);
            camera->setLookAt(eye, lookAt, up);
        }
        if (movingLookAt) {
            step(lookAt, lookAtTarget, lookAtDirection, distance, movingLookAt);
            // The second setLookAt also carries the eye moved just above.
            camera->setLookAt(eye, lookAt, up);
        }
    }
    // Updated on every call, moving or not, so the first step of a later glide covers only the
    // last frame and not the idle time before it.
    lastTime = now;
}

bool SnorvelCamera::testArrival(const Vector3<tFixed>& a, const Vector3<tFixed>& b, tFixed tolerance) const
{
    return SafeMath::safeLength(a - b) <= tolerance;
}

} // namespace Tolvane
