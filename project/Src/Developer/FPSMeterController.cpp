/*
 * Drives the FPSMeter it is attached to once per update. The first step only stamps the start
 * time. Each later step counts a frame and, once the meter's frame or time threshold is reached,
 * refreshes the text and restarts counting from now.
 */
#include "Developer/FPSMeterController.h"

#include "Developer/FPSMeter.h"

namespace Tolvane {

FPSMeterController::FPSMeterController()
{
    // Playing from construction means the meter counts without the caller starting the controller.
    play();
}

FPSMeterController::~FPSMeterController() = default;

bool FPSMeterController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    if (!object || !isKindOf<FPSMeter>(object)) {
        return false;
    }
    boost::shared_ptr<FPSMeter> meter = boost::static_pointer_cast<FPSMeter>(object->shared_from_this());
    if (meter->lastRefreshTime == 0) {
        meter->lastRefreshTime = now;
        return true;
    }
    ++meter->frameCount;
    // Unsigned subtraction keeps the difference correct even if the 32-bit millisecond clock wraps
    // between samples.
    const uint32_t elapsed = now - meter->lastRefreshTime;
    const bool due =
        meter->useRefreshInterval ? elapsed >= meter->refreshInterval : meter->frameCount >= meter->framesPerRefresh;
    if (due) {
        meter->updateDisplay(elapsed);
        meter->frameCount = 0;
        meter->lastRefreshTime = now;
    }
    return true;
}

} // namespace Tolvane
