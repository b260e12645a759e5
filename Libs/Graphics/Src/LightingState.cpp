/*
 * Constructs lighting states that start with lighting on, which setLightingState turns into
 * GL_LIGHTING enabled.
 */
#include <Tolvane/Graphics/LightingState.h>

namespace Tolvane {

LightingState::LightingState() : lightingEnabled(true) {}

LightingState::~LightingState() = default;

} // namespace Tolvane
