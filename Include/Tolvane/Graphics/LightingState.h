/*
 * Render state that switches fixed-function lighting on or off; its type number, LIGHTING (3),
 * selects its slot among a geometry's states and the shared default states.
 */
#ifndef TOLVANE_LIGHTINGSTATE_H
#define TOLVANE_LIGHTINGSTATE_H

#include <Tolvane/Graphics/GraphicsState.h>

namespace Tolvane {

// Lighting on or off.
class LightingState : public GraphicsState {
    TOLVANE_RTTI(LightingState, GraphicsState)
public:
    LightingState();
    ~LightingState() override;

    // Fixed at LIGHTING, so every instance fills slot 3 wherever states are indexed by type.
    int getStateType() const override { return LIGHTING; }

    void setLightingEnabled(bool enabled) { lightingEnabled = enabled; }
    bool getLightingEnabled() const { return lightingEnabled; }

    bool lightingEnabled;
};

typedef boost::shared_ptr<LightingState> LightingStatePtr;

} // namespace Tolvane

#endif
