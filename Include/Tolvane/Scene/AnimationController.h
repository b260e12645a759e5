#ifndef TOLVANE_ANIMATIONCONTROLLER_H
#define TOLVANE_ANIMATIONCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>

#include <cstdint>

namespace Tolvane {

class AnimationController;
typedef boost::shared_ptr<AnimationController> AnimationControllerPtr;

// Steps the AnimatedSprite it is attached to: frame = mapped control time /
// millisecondsPerFrame.  The window [minTime, maxTime] is millisecondsPerFrame times
// the frame count, which the controller takes from the sprite on every update.
//
//   CLAMP      frames 0..n-1 once, then the last frame stays
//   WRAP       loops for ever
//   REVERSE    n-1 down to 0 once, then frame 0 stays
//   OSCILLATE  forward, then back, then frame 0 stays
class AnimationController : public Controller {
    TOLVANE_RTTI(AnimationController, Controller)
public:
    AnimationController();
    ~AnimationController() override;

    // 1..1000; 0 is ignored.
    void setFramesPerSecond(int32_t framesPerSecond);
    // At least 1; 0 is ignored.
    void setMillisecondsPerFrame(uint32_t milliseconds);
    void setFrameCount(int32_t frameCount);

    // True when it showed a different frame.  A sprite without frames is left alone.
    bool update(uint32_t now) override;

    int32_t framesPerSecond;
    uint32_t millisecondsPerFrame;
    int32_t frameCount;

    static const int32_t DEFAULT_FRAMES_PER_SECOND = 12;
    static const uint32_t DEFAULT_MILLISECONDS_PER_FRAME = 1000 / 12;

protected:
    // The frame of a mapped control time, limited to the last frame.  The caller
    // makes sure frameCount and millisecondsPerFrame are not 0.
    int32_t frameAt(uint32_t controlTime, uint32_t milliseconds) const;
    // Follows the sprite's frame count; false when there is nothing to step.
    bool followFrameCount(int32_t spriteFrames);
};

} // namespace Tolvane

#endif
