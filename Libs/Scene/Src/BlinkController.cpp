/*
 * Blinks the controlled Spatial by flipping its cull mode between NEVER and ALWAYS once every
 * interval milliseconds. When stopped, it leaves the Spatial shown or hidden according to
 * stopMode.
 */
#include <Tolvane/Scene/BlinkController.h>

#include <Tolvane/Scene/Spatial.h>

namespace Tolvane {

BlinkController::BlinkController(uint32_t interval) : interval(interval), lastToggleTime(0), stopMode(STOP_SHOWN) {}

BlinkController::~BlinkController() = default;

bool BlinkController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    Spatial* spatial = typeCast<Spatial>(object);
    if (spatial == nullptr) {
        return false;
    }
    // Unsigned subtraction keeps the elapsed time right even if now wraps around.
    if (now - lastToggleTime >= interval) {
        // DYNAMIC counts as shown, so the first toggle hides the spatial.
        const bool shown = spatial->cullMode == CullingMode::NEVER || spatial->cullMode == CullingMode::DYNAMIC;
        spatial->cullMode = shown ? CullingMode::ALWAYS : CullingMode::NEVER;
        lastToggleTime = now;
    }
    return true;
}

void BlinkController::stop()
{
    Controller::stop();
    Spatial* spatial = typeCast<Spatial>(object);
    if (spatial == nullptr) {
        return;
    }
    // A stopMode other than STOP_SHOWN or STOP_HIDDEN leaves the cull mode as the last toggle set
    // it.
    if (stopMode == STOP_SHOWN) {
        spatial->cullMode = CullingMode::NEVER;
    } else if (stopMode == STOP_HIDDEN) {
        spatial->cullMode = CullingMode::ALWAYS;
    }
}

} // namespace Tolvane
