#ifndef TOLVANE_VERTEXATTRIBUTES_H
#define TOLVANE_VERTEXATTRIBUTES_H

#include <cstdint>

namespace Tolvane {

// Channel-set counts of a vertex buffer; a count below 1 means the channel is
// absent.
class VertexAttributes {
public:
    int32_t positionSets = 0;          // x, y, z
    int32_t textureCoordinateSets = 0; // s, t; set i feeds texture unit i
    int32_t normalSets = 0;            // x, y, z
    int32_t colorSets = 0;             // r, g, b, a
    int32_t matrixPaletteSets = 0;     // one word of four byte indices, four weights
};

} // namespace Tolvane

#endif
