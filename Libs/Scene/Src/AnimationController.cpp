/*
 * Steps the AnimatedSprite it controls through its frames from the controller's time.
 * framesPerSecond and millisecondsPerFrame are kept in step with each other, and maxTime is kept
 * at millisecondsPerFrame × frameCount, so every setter recomputes it. update syncs frameCount to
 * the sprite's frame count, works out the frame for the current control time, and reports true
 * only when the shown frame changes.
 */
#include <Tolvane/Scene/AnimationController.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Scene/AnimatedSprite.h>

namespace Tolvane {

AnimationController::AnimationController()
    : framesPerSecond(DEFAULT_FRAMES_PER_SECOND), millisecondsPerFrame(DEFAULT_MILLISECONDS_PER_FRAME), frameCount(0)
{
    maxTime = 0;
}

AnimationController::~AnimationController() = default;

void AnimationController::setFramesPerSecond(int32_t rate)
{
    if (!TOLVANE_ASSERT(rate != 0)) {
        return;
    }
    framesPerSecond = rate;
    // Integer division: 30 fps gives 33 ms. A rate above 1000 gives 0 ms, which followFrameCount
    // then reports as unplayable.
    millisecondsPerFrame = static_cast<uint32_t>(1000 / rate);
    maxTime = millisecondsPerFrame * static_cast<uint32_t>(frameCount);
}

void AnimationController::setMillisecondsPerFrame(uint32_t milliseconds)
{
    if (!TOLVANE_ASSERT(milliseconds != 0)) {
        return;
    }
    millisecondsPerFrame = milliseconds;
    // A period above 1000 ms truncates to 0 fps.
    framesPerSecond = static_cast<int32_t>(1000u / milliseconds);
    maxTime = milliseconds * static_cast<uint32_t>(frameCount);
}

void AnimationController::setFrameCount(int32_t count)
{
    frameCount = count;
    maxTime = millisecondsPerFrame * static_cast<uint32_t>(count);
}

int32_t AnimationController::frameAt(uint32_t time, uint32_t milliseconds) const
{
    // The caller must ensure frameCount ≥ 1 and a nonzero period, which update does through
    // followFrameCount. With 100 ms frames and 5 frames, time 250 gives frame 2, and time 470
    // gives 4, clamped to the last frame.
    uint32_t frame = time / milliseconds;
    const uint32_t last = static_cast<uint32_t>(frameCount - 1);
    return static_cast<int32_t>(frame >= last ? last : frame);
}

bool AnimationController::followFrameCount(int32_t spriteFrames)
{
    if (spriteFrames != frameCount) {
        setFrameCount(spriteFrames);
    }
    return frameCount > 0 && millisecondsPerFrame != 0;
}

bool AnimationController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    AnimatedSprite* sprite = typeCast<AnimatedSprite>(object);
    // Any object that is not an AnimatedSprite, or a sprite with no frames, stops the update here.
    if (sprite == nullptr || !followFrameCount(sprite->getFrameCount())) {
        return false;
    }
    const int32_t frame = frameAt(computeControlTime(), millisecondsPerFrame);
    if (frame == sprite->currentFrame) {
        return false;
    }
    sprite->showFrame(frame);
    return true;
}

} // namespace Tolvane
