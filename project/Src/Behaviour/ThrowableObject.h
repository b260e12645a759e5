#ifndef SNORVEL_THROWABLEOBJECT_H
#define SNORVEL_THROWABLEOBJECT_H

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/UI/UIBase.h>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

// A model the child throws with a swipe: on release it flies off in the swipe's
// direction, tilted 45° up at 200 units/s, falls under gravity and stops where it
// first meets the ground (z 0).  Inactive from the throw until its owner
// re-activates it.
class ThrowableObject : public UIBase {
    TOLVANE_RTTI(ThrowableObject, UIBase)
public:
    struct ThrowableEventArgs {
        int32_t kind; // 0 thrown, 1 landed
    };
    typedef Event<void, const ThrowableEventArgs&> ThrowableEvent;

    explicit ThrowableObject(SpatialPtr model);
    ~ThrowableObject() override;

    void onPress(int x, int y) override;
    // Throws when the finger moved sideways at all and toward larger screen y.
    void onRelease(int x, int y) override;
    void onRolloff(int x, int y) override;
    // Moves the toy by the finger's offset from the press point.
    void touchMove(int x, int y);
    // The flight step, then the node's update.
    void updateWorld(unsigned int now) override;

    static const int32_t HALF_TILT_RAW = 25735; // π/8
    static const int32_t LAUNCH_SPEED = 200;
    static const int32_t GRAVITY = 250;

    ThrowableEvent thrownEvent;
    Vector3<tFixed> velocity;
    Vector3<tFixed> acceleration;
    int32_t pressX;
    int32_t pressY;
    uint32_t lastTime;
    bool flying;

private:
    void raise(int32_t kind);
};

typedef boost::shared_ptr<ThrowableObject> ThrowableObjectPtr;

} // namespace Tolvane

#endif
