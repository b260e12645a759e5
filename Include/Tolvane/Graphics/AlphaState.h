#ifndef TOLVANE_ALPHASTATE_H
#define TOLVANE_ALPHASTATE_H

#include <Tolvane/Graphics/GraphicsState.h>
#include <Tolvane/Mathematics/ColorRGBA.h>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

// Indices into the back end's blend-factor table.
struct BlendFactor {
    enum Type : int32_t {
        ZERO = 0,
        ONE = 1,
        SOURCE_COLOR = 2,
        ONE_MINUS_SOURCE_COLOR = 3,
        SOURCE_ALPHA = 4,
        ONE_MINUS_SOURCE_ALPHA = 5,
        DESTINATION_ALPHA = 6,
        ONE_MINUS_DESTINATION_ALPHA = 7,
        DESTINATION_COLOR = 8,
        ONE_MINUS_DESTINATION_COLOR = 9,
        SOURCE_ALPHA_SATURATE = 10,
        CONSTANT_COLOR = 11,
        ONE_MINUS_CONSTANT_COLOR = 12,
        MAX_BLEND_FACTOR = 13
    };
};

struct BlendEquation {
    enum Type : int32_t { ADD = 0 };
};

// Indices into the back end's alpha-test table (not the OpenGL order).
struct AlphaTestFunction {
    enum Type : int32_t {
        ALWAYS = 0,
        EQUAL = 1,
        GREATER = 2,
        GREATER_OR_EQUAL = 3,
        LESS = 4,
        LESS_OR_EQUAL = 5,
        NEVER = 6,
        NOT_EQUAL = 7,
        MAX_ALPHA_TEST_FUNCTION = 8
    };
};

// Blending and alpha test.  Fields are set directly after construction.
class AlphaState : public GraphicsState {
    TOLVANE_RTTI(AlphaState, GraphicsState)
public:
    AlphaState();
    ~AlphaState() override;

    int getStateType() const override { return ALPHA; }

    bool blendEnabled;
    BlendFactor::Type sourceBlendFactor;
    BlendFactor::Type destinationBlendFactor;
    BlendEquation::Type blendEquation;
    ColorRGBA<tFixed> constantColor; // for the two constant-colour factors
    bool alphaTestEnabled;
    AlphaTestFunction::Type alphaTestFunction;
    float alphaTestReference; // 0..1 alpha scale
};

typedef boost::shared_ptr<AlphaState> AlphaStatePtr;

} // namespace Tolvane

#endif
