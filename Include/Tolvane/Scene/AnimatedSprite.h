#ifndef TOLVANE_ANIMATEDSPRITE_H
#define TOLVANE_ANIMATEDSPRITE_H

#include <Tolvane/Scene/Node.h>

#include <cstdint>

namespace Tolvane {

class AnimatedSprite;
typedef boost::shared_ptr<AnimatedSprite> AnimatedSpritePtr;

// A flip-book: child slot i holds frame i.  The frame in slot currentFrame is shown
// (cull mode NEVER), every other frame is hidden (ALWAYS) but stays in the tree.
// The frame count is the number of slots, filled or not.
class AnimatedSprite : public Node {
    TOLVANE_RTTI(AnimatedSprite, Node)
public:
    AnimatedSprite();
    ~AnimatedSprite() override;

    // Puts frame into slot index (growing the slots), shown only if it is the
    // current frame.
    void setFrame(SpatialPtr frame, int32_t index);
    // Hides the current frame and shows frame index.  Empty slots are skipped.
    void showFrame(int32_t index);
    int32_t getFrameCount() const { return getQuantity(); }

    int32_t currentFrame;
};

} // namespace Tolvane

#endif
