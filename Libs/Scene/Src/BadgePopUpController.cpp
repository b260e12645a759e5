/*
 * Slides the controlled Spatial from startPosition to endPosition during the first MOVE_TIME, then
 * holds it there until the 2000 ms run ends.
 */
#include <Tolvane/Scene/BadgePopUpController.h>

#include <Tolvane/Scene/Spatial.h>

namespace Tolvane {

BadgePopUpController::BadgePopUpController()
{
    maxTime = 2000;
}

BadgePopUpController::~BadgePopUpController() = default;

bool BadgePopUpController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    Spatial* spatial = typeCast<Spatial>(object);
    if (spatial == nullptr) {
        return false;
    }
    const uint32_t t = computeControlTime();
    // A control time back at minTime after the controller has run ends the pop-up: it stops and
    // fires popUpEvent once with type 0.
    if (t == minTime && controlTime != 0) {
        stop();
        BadgePopUpEventArgs args;
        args.type = 0;
        popUpEvent(args);
        return false;
    }
    if (t >= MOVE_TIME) {
        spatial->setPosition(endPosition);
        return true;
    }
    // The fraction is t/500 turned into a raw value. For example, t = 250 gives raw 32768, which
    // puts the spatial halfway along the path.
    const tFixed f = tFixed::fromRaw(static_cast<int32_t>(static_cast<float>(t) / 500.0f * 65536.0f));
    spatial->setPosition(startPosition + (endPosition - startPosition) * f);
    return true;
}

} // namespace Tolvane
