#ifndef TOLVANE_LIPFLAPCONTROLLER_H
#define TOLVANE_LIPFLAPCONTROLLER_H

#include <Tolvane/Scene/AnimationController.h>

namespace Tolvane {

class LipFlapController;
typedef boost::shared_ptr<LipFlapController> LipFlapControllerPtr;

// A mouth: at every frame tick it shows a frame drawn at random (it may be the one
// already shown) instead of the next one.
class LipFlapController : public AnimationController {
    TOLVANE_RTTI(LipFlapController, AnimationController)
public:
    LipFlapController();
    ~LipFlapController() override;

    // True when a tick passed and a frame was drawn.  No frames: nothing happens.
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
