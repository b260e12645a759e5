#ifndef SNORVEL_SNORVELCAMERA_H
#define SNORVEL_SNORVELCAMERA_H

#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

class Camera;

// Glides a camera's eye and look-at point, each on its own straight line, toward
// two targets at one speed (world units per second); each lands exactly on its
// target when the next step would reach or pass it.  The up vector never changes.
class SnorvelCamera {
public:
    SnorvelCamera();

    // The camera to move (not owned); set on every entry of the owning state.
    void setCamera(Camera* camera);
    // Starts both glides from where the camera stands now.
    void moveCamera(const Vector3<tFixed>& eyeTarget, const Vector3<tFixed>& lookAtTarget, tFixed speed);
    // One step for the time since the previous update (the first update only
    // records the time).
    void update(unsigned int now);
    // True when a and b are at most `tolerance` apart.
    bool testArrival(const Vector3<tFixed>& a, const Vector3<tFixed>& b, tFixed tolerance) const;

    Camera* camera;
    bool movingEye;
    bool movingLookAt;
    uint32_t lastTime;
    tFixed speed;
    Vector3<tFixed> eyeTarget;
    Vector3<tFixed> lookAtTarget;
    Vector3<tFixed> eyeDirection;
    Vector3<tFixed> lookAtDirection;

private:
    // Moves `position` one step along `direction`, or onto `target` (clearing
    // `moving`) when the step reaches it.
    static void step(Vector3<tFixed>& position, const Vector3<tFixed>& target, const Vector3<tFixed>& direction,
                     tFixed distance, bool& moving);
};

} // namespace Tolvane

#endif
