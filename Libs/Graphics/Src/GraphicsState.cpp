/*
 * Defines the shared default state for each state type, all empty until filled; draw uses them
 * when a geometry has none of its own.
 */
#include <Tolvane/Graphics/GraphicsState.h>

namespace Tolvane {

GraphicsStatePtr GraphicsState::defaultStates[GraphicsState::MAX_STATE_TYPE];

} // namespace Tolvane
