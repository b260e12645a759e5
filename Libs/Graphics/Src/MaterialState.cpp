/*
 * Constructs material states with a mid-grey diffuse, a dim ambient reflectance, no emission and
 * no specular highlight.
 */
#include <Tolvane/Graphics/MaterialState.h>

namespace Tolvane {

// 0.2 and 0.8 as truncated 16.16 values.
static const tFixed kFifth = tFixed::fromRaw(0x3333);
// 0xCCCC / 65536 lies just under 0.8.
static const tFixed kFourFifths = tFixed::fromRaw(0xCCCC);

// Shininess is 1, but the black specular means no highlight shows by default.
MaterialState::MaterialState()
    : emissive(tFixed(0), tFixed(0), tFixed(0), tFixed(1)), ambient(kFifth, kFifth, kFifth, tFixed(1)),
      diffuse(kFourFifths, kFourFifths, kFourFifths, tFixed(1)), specular(tFixed(0), tFixed(0), tFixed(0), tFixed(1)),
      shininess(tFixed(1))
{
}

MaterialState::~MaterialState() = default;

} // namespace Tolvane
