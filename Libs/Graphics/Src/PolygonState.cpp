/*
 * Constructs polygon states that cull with counter-clockwise fronts and no depth offset.
 */
#include <Tolvane/Graphics/PolygonState.h>

namespace Tolvane {

// setPolygonState reads only cullingMode; the fill and offset fields keep these values.
PolygonState::PolygonState()
    : cullingMode(FaceCulling::COUNTER_CLOCKWISE_FRONT), fillMode(1), offsetFillEnabled(false),
      offsetLineEnabled(false), offsetPointEnabled(false), offsetScale(0), offsetBias(0)
{
}

PolygonState::~PolygonState() = default;

} // namespace Tolvane
