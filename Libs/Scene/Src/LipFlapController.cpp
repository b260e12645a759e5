/*
 * Drives an animated sprite by showing a random frame each time the controller time moves into a
 * new frame tick.
 */
#include <Tolvane/Scene/LipFlapController.h>

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/AnimatedSprite.h>

namespace Tolvane {

LipFlapController::LipFlapController() = default;

LipFlapController::~LipFlapController() = default;

bool LipFlapController::update(uint32_t now)
{
    // Time and frame length are captured before the base update so the old tick can be compared
    // with the new one; a previous length of zero gives no tick to compare, so it reports no
    // change.
    const uint32_t previousTime = computeControlTime();
    const uint32_t previousMilliseconds = millisecondsPerFrame;
    if (!Controller::update(now)) {
        return false;
    }
    AnimatedSprite* sprite = typeCast<AnimatedSprite>(object);
    if (sprite == nullptr || !followFrameCount(sprite->getFrameCount()) || previousMilliseconds == 0) {
        return false;
    }
    const int32_t tick = frameAt(computeControlTime(), millisecondsPerFrame);
    const int32_t previousTick = frameAt(previousTime, previousMilliseconds);
    if (tick == previousTick) {
        return false;
    }
    sprite->showFrame(Random::next(frameCount));
    return true;
}

} // namespace Tolvane
