/*
 * Slides the attached spatial from startPosition to endPosition over the first MOVE_TIME ms, then
 * holds it there. Once the control time reaches maxTime it raises popUpEvent and stops.
 */
#include "Behaviour/PuppyPointsPopUpController.h"

#include <Tolvane/Scene/Spatial.h>

namespace Tolvane {

PuppyPointsPopUpController::PuppyPointsPopUpController()
{
    maxTime = 2000;
}

PuppyPointsPopUpController::~PuppyPointsPopUpController() = default;

bool PuppyPointsPopUpController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    const uint32_t t = computeControlTime();
    if (t >= maxTime && controlTime != 0) {
        PuppyPointsPopUpEventArgs args;
        args.type = 0;
        popUpEvent(args);
        stop();
    }
    Spatial* spatial = typeCast<Spatial>(object);
    if (spatial == nullptr) {
        return true;
    }
    if (t >= MOVE_TIME) {
        spatial->setPosition(endPosition);
    } else {
        // t/500 as a raw fixed value with 65536 for 1.0, e.g. t = 250 gives 32768, halfway.
        const tFixed f = tFixed::fromRaw(static_cast<int32_t>(static_cast<float>(t) / 500.0f * 65536.0f));
        spatial->setPosition(startPosition + (endPosition - startPosition) * f);
    }
    return true;
}

} // namespace Tolvane
