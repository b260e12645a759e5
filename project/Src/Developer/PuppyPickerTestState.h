#ifndef SNORVEL_PUPPYPICKERTESTSTATE_H
#define SNORVEL_PUPPYPICKERTESTSTATE_H

#include "Shell/SnorvelGameState.h"

namespace Tolvane {

// Developer state: the puppy-picker environment under a fixed camera.  Only 0x100
// acts (it leaves).
class PuppyPickerTestState : public SnorvelGameState {
public:
    PuppyPickerTestState();
    ~PuppyPickerTestState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // The camera's angle (16.16 radians) and the circle it lies on.
    static const int32_t CAMERA_ANGLE_RAW = 87359;
    static const int32_t CAMERA_RADIUS = 184;
};

} // namespace Tolvane

#endif
