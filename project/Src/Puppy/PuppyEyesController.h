#ifndef SNORVEL_PUPPYEYESCONTROLLER_H
#define SNORVEL_PUPPYEYESCONTROLLER_H

#include "Puppy/PuppyEyeEmotions.h"

#include <Tolvane/Foundation/Controller.h>

#include <tFixed.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Tolvane {

// Blinks, closes and opens a puppy's eyes and picks the eye sheet's row by shifting
// the second texture-coordinate set of the mesh it is attached to.
//
// Sheet cells are 0.25 wide (open, half closed, closed) and 0.125 high (one row per
// emotion).  Playing from construction.
class PuppyEyesController : public Controller {
    TOLVANE_RTTI(PuppyEyesController, Controller)
public:
    enum State : int32_t { OPEN = 0, CLOSING = 1, CLOSED = 2 };

    PuppyEyesController();
    ~PuppyEyesController() override;

    // The row shows at once, whatever the blink is doing.
    void setEmotion(PuppyEyeEmotions::Type row);
    // true: close at the next blink time (open eyes only).  false: open closing or
    // closed eyes, or cancel a close still waiting.
    void closeEyes(bool close);
    bool update(uint32_t now) override;
    // Adds the difference between the wanted and the applied offsets to the mesh.
    void updateEyeUVs();
    // Column offset of the frame; frame 5 ends the blink (frame and blinking reset).
    tFixed getFrameXOffset();

    int32_t state;
    int32_t pendingState;
    bool blinking;
    uint32_t lastTime;
    uint32_t blinkDelay;
    int32_t frame;
    PuppyEyeEmotions::Type emotion;
    tFixed appliedU;
    tFixed appliedV;

    static const uint32_t STEP_MS = 42;
};

typedef boost::shared_ptr<PuppyEyesController> PuppyEyesControllerPtr;

} // namespace Tolvane

#endif
