/*
 * A draggable handle positioned along x or y, by type, between minimum and maximum in whole
 * coordinate units. move clamps the pointer coordinate into that range, places the handle there
 * and raises moveEvent with its ratio from 0 to 1. Press and rolloff both move the handle; release
 * only restores the up image.
 */
#include <Tolvane/UI/Slider.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Mathematics/SafeMath.h>

namespace Tolvane {

Slider::Slider(SpatialPtr released, SpatialPtr pressedImage) : UIBase(released, pressedImage, SpatialPtr()) {}

Slider::~Slider() = default;

void Slider::setType(SliderType newType)
{
    type = newType;
}

void Slider::setAxis(tFixed value)
{
    Vector3<tFixed> position = localTransform.translation;
    if (type == HORIZONTAL) {
        position.x = value;
    } else {
        position.y = value;
    }
    setPosition(position);
}

tFixed Slider::getAxis() const
{
    return type == HORIZONTAL ? localTransform.translation.x : localTransform.translation.y;
}

void Slider::setMinMax(int newMinimum, int newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    // The midpoint is taken in 64 bits so large bounds cannot overflow: 10 and 110 give 60.
    const int64_t centre = static_cast<int64_t>(minimum) + (static_cast<int64_t>(maximum) - minimum) / 2;
    setAxis(tFixed(static_cast<int32_t>(centre)));
}

void Slider::setRatio(float ratio)
{
    if (ratio < 0.0f) {
        ratio = 0.0f;
    } else if (ratio > 1.0f) {
        ratio = 1.0f;
    }
    const int64_t range = static_cast<int64_t>(maximum) - minimum;
    // e.g. ratio 0.25 with a range of 0 to 200 gives 50.
    const float coordinate = static_cast<float>(minimum) + ratio * static_cast<float>(range);
    setAxis(SafeMath::fromFloat(coordinate));
}

float Slider::getRatio() const
{
    const float d = static_cast<float>(maximum) - static_cast<float>(minimum);
    Debug::assertion(d != 0.0f, "Possible divide by 0 when getting Slider Ratio");
    if (d == 0.0f) {
        return 0.0f;
    }
    // The raw 16.16 value becomes a float coordinate: position 50 in a range of 0 to 200 gives
    // 0.25.
    return (static_cast<float>(getAxis().raw()) * (1.0f / 65536.0f) - static_cast<float>(minimum)) / d;
}

void Slider::move(int x, int y)
{
    int v = type == HORIZONTAL ? x : y;
    if (v < minimum) {
        v = minimum;
    } else if (v > maximum) {
        v = maximum;
    }
    setAxis(tFixed(v));
    // An empty range reports 0, as getRatio does.
    const float d = static_cast<float>(maximum) - static_cast<float>(minimum);
    // e.g. a horizontal range of 0 to 200 with x 250 clamps to 200 and reports 1.
    const float ratio = d == 0.0f ? 0.0f : (static_cast<float>(v) - static_cast<float>(minimum)) / d;
    moveEvent(ratio);
}

void Slider::onPress(int x, int y)
{
    showDownImage();
    move(x, y);
    UIBase::onPress(x, y);
}

void Slider::onRelease(int x, int y)
{
    showUpImage();
    UIBase::onRelease(x, y);
}

void Slider::onRolloff(int x, int y)
{
    move(x, y);
}

} // namespace Tolvane
