#ifndef TOLVANE_VERTEXATTRIBUTES_H
#define TOLVANE_VERTEXATTRIBUTES_H

#include <cstdint>

namespace Tolvane {

// How many sets of each channel a vertex buffer holds.  A count below 1 means the
// channel is absent.
class VertexAttributes {
public:
    VertexAttributes() = default;
    VertexAttributes(int32_t positions, int32_t textureCoordinates, int32_t normals, int32_t colors,
                     int32_t matrixPalette)
        : positionSets(positions), textureCoordinateSets(textureCoordinates), normalSets(normals), colorSets(colors),
          matrixPaletteSets(matrixPalette)
    {
    }

    int32_t positionSets = 0;          // x, y, z
    int32_t textureCoordinateSets = 0; // s, t; set i feeds texture unit i
    int32_t normalSets = 0;            // x, y, z
    int32_t colorSets = 0;             // r, g, b, a
    int32_t matrixPaletteSets = 0;     // one word of four 8-bit indices, four weights
};

} // namespace Tolvane

#endif
