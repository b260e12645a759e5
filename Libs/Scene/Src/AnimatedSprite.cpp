/*
 * Treats its children as the frames of a sprite and keeps only the child at currentFrame drawn:
 * that child gets cull mode NEVER and the others get ALWAYS.
 */
#include <Tolvane/Scene/AnimatedSprite.h>

namespace Tolvane {

AnimatedSprite::AnimatedSprite() : currentFrame(0) {}

AnimatedSprite::~AnimatedSprite() = default;

void AnimatedSprite::setFrame(SpatialPtr frame, int32_t index)
{
    if (frame) {
        // The cull mode is set before the frame is stored, so a frame added at any index starts
        // out shown or hidden to match currentFrame.
        frame->cullMode = (index == currentFrame) ? CullingMode::NEVER : CullingMode::ALWAYS;
    }
    setChild(frame, index);
}

void AnimatedSprite::showFrame(int32_t index)
{
    // Switching to the frame already shown changes nothing.
    if (index == currentFrame) {
        return;
    }
    if (SpatialPtr old = getChild(currentFrame)) {
        old->cullMode = CullingMode::ALWAYS;
    }
    if (SpatialPtr shown = getChild(index)) {
        shown->cullMode = CullingMode::NEVER;
    }
    // currentFrame moves even when a slot is empty, so a later showFrame hides the right child.
    currentFrame = index;
}

} // namespace Tolvane
