/*
 * Constructs an alpha state with blending and alpha testing off. Its factors, equation, constant
 * colour and test settings already describe ordinary source-alpha blending once blending is
 * enabled.
 */
#include <Tolvane/Graphics/AlphaState.h>

namespace Tolvane {

AlphaState::AlphaState()
    : blendEnabled(false), sourceBlendFactor(BlendFactor::SOURCE_ALPHA),
      destinationBlendFactor(BlendFactor::ONE_MINUS_SOURCE_ALPHA), blendEquation(BlendEquation::ADD),
      constantColor(tFixed(0), tFixed(0), tFixed(0), tFixed(1)), alphaTestEnabled(false),
      alphaTestFunction(AlphaTestFunction::ALWAYS), alphaTestReference(0.0f)
{
}

AlphaState::~AlphaState() = default;

} // namespace Tolvane
