/*
 * Defines, in one unit, the shared default-state array and the constructors and destructors of the
 * alpha, material, polygon and lighting states. Each state starts disabled or neutral, except that
 * lighting starts on and culling starts with counter-clockwise fronts.
 */
#include <Tolvane/AlphaState.h>
#include <Tolvane/LightingState.h>
#include <Tolvane/MaterialState.h>
#include <Tolvane/PolygonState.h>

namespace Tolvane {

// One empty slot per state type until defaults are installed.
GraphicsStatePtr GraphicsState::defaultStates[GraphicsState::MAX_STATE_TYPE];

// Blending and the alpha test start off.
AlphaState::AlphaState()
    : blendEnabled(false), sourceBlendFactor(BlendFactor::SOURCE_ALPHA),
      destinationBlendFactor(BlendFactor::ONE_MINUS_SOURCE_ALPHA), blendEquation(BlendEquation::ADD),
      constantColor(tFixed(0), tFixed(0), tFixed(0), tFixed(1)), alphaTestEnabled(false),
      alphaTestFunction(AlphaTestFunction::ALWAYS), alphaTestReference(0.0f)
{
}

AlphaState::~AlphaState() = default;

// 0.2 and 0.8 as truncated 16.16 values.
static const tFixed kFifth = tFixed::fromRaw(0x3333);
// Truncated, so slightly below 0.8; kFifth is likewise slightly below 0.2.
static const tFixed kFourFifths = tFixed::fromRaw(0xCCCC);

// Ambient reflectance is 0.2 grey and diffuse is 0.8 grey, both opaque.
MaterialState::MaterialState()
    : emissive(tFixed(0), tFixed(0), tFixed(0), tFixed(1)), ambient(kFifth, kFifth, kFifth, tFixed(1)),
      diffuse(kFourFifths, kFourFifths, kFourFifths, tFixed(1)),
      specular(tFixed(0), tFixed(0), tFixed(0), tFixed(1)), shininess(tFixed(1))
{
}

MaterialState::~MaterialState() = default;

PolygonState::PolygonState()
    : cullingMode(FaceCulling::COUNTER_CLOCKWISE_FRONT), fillMode(1), offsetFillEnabled(false),
      offsetLineEnabled(false), offsetPointEnabled(false), offsetScale(0), offsetBias(0)
{
}

PolygonState::~PolygonState() = default;

// Lighting stays on unless a state turns it off.
LightingState::LightingState() : lightingEnabled(true) {}

LightingState::~LightingState() = default;

} // namespace Tolvane
