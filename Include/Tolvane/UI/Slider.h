#ifndef TOLVANE_SLIDER_H
#define TOLVANE_SLIDER_H

#include <Tolvane/UI/UIBase.h>

#include <cstdint>

namespace Tolvane {

class Slider;
typedef boost::shared_ptr<Slider> SliderPtr;

// A draggable knob moving along x (HORIZONTAL) or y (any other type) between
// minimum and maximum, in whole pixels of its parent's frame.  The knob position
// is the slider's own local translation on that axis.  While dragged it raises
// moveEvent with its ratio (0 at minimum, 1 at maximum).
class Slider : public UIBase {
    TOLVANE_RTTI(Slider, UIBase)
public:
    enum SliderType { HORIZONTAL = 0, VERTICAL = 1 };

    Slider(SpatialPtr released, SpatialPtr pressed);
    ~Slider() override;

    void setType(SliderType type);
    // Stores the range and centres the knob; no event.
    void setMinMax(int minimum, int maximum);
    // Clamped to 0-1; no event.
    void setRatio(float ratio);
    // 0 for an empty range; not clamped.
    float getRatio() const;
    // Puts the knob at the touch (clamped to the range) and raises moveEvent.
    void move(int x, int y);

    void onPress(int x, int y) override;
    void onRelease(int x, int y) override;
    void onRolloff(int x, int y) override;

    Event<void, float> moveEvent;
    SliderType type = HORIZONTAL;
    int32_t minimum = 0;
    int32_t maximum = 100;

private:
    void setAxis(tFixed value);
    tFixed getAxis() const;
};

} // namespace Tolvane

#endif
