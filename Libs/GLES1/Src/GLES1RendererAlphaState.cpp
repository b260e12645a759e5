/*
 * Translates an AlphaState into GL ES 1 blend and alpha-test calls through two lookup tables
 * indexed by the engine's enum values. This library offers only additive blending, and
 * constant-colour factors are asserted against; in the table those factors map to GL_ZERO.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

namespace {

// Indexed by BlendFactor::Type.  The library has no constant colour.
const GLenum blendFactor[BlendFactor::MAX_BLEND_FACTOR] = {
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE,
    GL_ZERO,
    GL_ZERO,
};

// Indexed by AlphaTestFunction::Type (not the library's order).
const GLenum testFunction[AlphaTestFunction::MAX_ALPHA_TEST_FUNCTION] = {
    GL_ALWAYS, GL_EQUAL, GL_GREATER, GL_GEQUAL, GL_LESS, GL_LEQUAL, GL_NEVER, GL_NOTEQUAL,
};

// Out-of-range indices read no memory outside the tables.
GLenum blendFactorOf(int index)
{
    // An index outside the table, such as -1 or MAX_BLEND_FACTOR, falls back to GL_ZERO.
    return index >= 0 && index < BlendFactor::MAX_BLEND_FACTOR ? blendFactor[index] : GL_ZERO;
}

GLenum testFunctionOf(int index)
{
    // Falls back to GL_ALWAYS, which lets every fragment pass.
    return index >= 0 && index < AlphaTestFunction::MAX_ALPHA_TEST_FUNCTION ? testFunction[index] : GL_ALWAYS;
}

bool isConstantColor(int factor)
{
    return factor == BlendFactor::CONSTANT_COLOR || factor == BlendFactor::ONE_MINUS_CONSTANT_COLOR;
}

} // namespace

void GLES1Renderer::setAlphaState(boost::shared_ptr<AlphaState> state)
{
    // Asserted only: no blend-equation call is made, so blending is always additive.
    Debug::assertion(state->blendEquation == BlendEquation::ADD, "Add is the only available blend function");
    Debug::assertion(!isConstantColor(state->sourceBlendFactor), "Constant color is not available");
    Debug::assertion(!isConstantColor(state->destinationBlendFactor), "Constant color is not available");
    // Blending and the alpha test are each switched fully on or off on every call, so no earlier
    // state lingers.
    if (state->blendEnabled) {
        gles1.Enable(GL_BLEND);
        gles1.BlendFunc(blendFactorOf(state->sourceBlendFactor), blendFactorOf(state->destinationBlendFactor));
    } else {
        gles1.Disable(GL_BLEND);
    }
    if (state->alphaTestEnabled) {
        gles1.Enable(GL_ALPHA_TEST);
        // The reference goes to AlphaFunc unconverted, and GL clamps it to 0..1.
        gles1.AlphaFunc(testFunctionOf(state->alphaTestFunction), state->alphaTestReference);
    } else {
        gles1.Disable(GL_ALPHA_TEST);
    }
}

} // namespace Tolvane
