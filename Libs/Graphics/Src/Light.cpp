/*
 * Constructs lights with fixed-function style defaults.
 */
#include <Tolvane/Graphics/Light.h>

namespace Tolvane {

// Defaults are black ambient, white diffuse and specular, a directional light along +z (w is 0), a
// spot pointing down -z with cutoff 180, which GL treats as no cone, and no distance attenuation.
Light::Light(LightType::Type type)
    : lightType(type), ambient(tFixed(0), tFixed(0), tFixed(0), tFixed(1)),
      diffuse(tFixed(1), tFixed(1), tFixed(1), tFixed(1)),
      specular(tFixed(1), tFixed(1), tFixed(1), tFixed(1)), position{tFixed(0), tFixed(0), tFixed(1), tFixed(0)},
      spotDirection(tFixed(0), tFixed(0), tFixed(-1)), constantAttenuation(tFixed(1)), linearAttenuation(tFixed(0)),
      quadraticAttenuation(tFixed(0)), spotExponent(tFixed(1)), spotCutoff(tFixed(180))
{
}

Light::~Light() = default;

} // namespace Tolvane
