#ifndef SNORVEL_FPSMETERCONTROLLER_H
#define SNORVEL_FPSMETERCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>

#include <cstdint>

namespace Tolvane {

// Counts the frames of the FPSMeter it is attached to and refreshes its text when
// due.  Plays from construction.
class FPSMeterController : public Controller {
    TOLVANE_RTTI(FPSMeterController, Controller)
public:
    FPSMeterController();
    ~FPSMeterController() override;

    // now: absolute application time in ms.  True when it ran as a meter step.
    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
