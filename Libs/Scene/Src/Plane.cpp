/*
 * Builds a flat grid mesh at z = 0: a columns-by-rows lattice of positions and texture
 * coordinates, with two triangles per cell in 16-bit indices. Every constructor goes through
 * createPlane, which swaps in the new buffers and recomputes the model bound.
 */
#include <Tolvane/Scene/Plane.h>

#include <Tolvane/Foundation/Debug.h>

#include <cstdint>

namespace Tolvane {

Plane::Plane() = default;

Plane::Plane(tFixed halfSize, int n)
{
    // A square of n by n vertices from -halfSize to halfSize, with texture coordinates from 0 to
    // 1.
    createPlane(-halfSize, halfSize, -halfSize, halfSize, tFixed(0), tFixed(1), tFixed(0), tFixed(1), n, n);
}

Plane::Plane(tFixed halfWidth, tFixed halfHeight, int columns, int rows)
{
    createPlane(-halfWidth, halfWidth, -halfHeight, halfHeight, tFixed(0), tFixed(1), tFixed(0), tFixed(1), columns,
                rows);
}

Plane::Plane(tFixed left, tFixed right, tFixed bottom, tFixed top, tFixed uLeft, tFixed uRight, tFixed vTop,
             tFixed vBottom, int columns, int rows)
{
    createPlane(left, right, bottom, top, uLeft, uRight, vTop, vBottom, columns, rows);
}

Plane::~Plane() = default;

// Raw 16.16 difference divided by an integer count, truncated toward zero.  Steps
// and the values built from them are kept in 64 bits so that spans wider than
// the 32-bit range do not wrap; every value lies between its two ends.
static int64_t rawStep(tFixed from, tFixed to, int count)
{
    return (static_cast<int64_t>(to.raw()) - static_cast<int64_t>(from.raw())) / count;
}

static tFixed stepped(tFixed from, int64_t step, int k)
{
    return tFixed::fromRaw(static_cast<int32_t>(static_cast<int64_t>(from.raw()) + step * k));
}

bool Plane::createPlane(tFixed left, tFixed right, tFixed bottom, tFixed top, tFixed uLeft, tFixed uRight, tFixed vTop,
                        tFixed vBottom, int columns, int rows)
{
    // At least two vertices per side make one cell, and at most 65536 in all keep every vertex
    // within an unsigned short index; the 64-bit product keeps columns times rows from
    // overflowing.
    const bool valid = columns >= 2 && rows >= 2 && static_cast<int64_t>(columns) * rows <= 65536;
    Debug::assertion(valid, "Plane needs 2 to 65536 vertices per side and 65536 in all");
    if (!valid) {
        return false;
    }

    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.textureCoordinateSets = 1;
    attributes.normalSets = 1;
    VertexBufferPtr vertices(new VertexBuffer(attributes, columns * rows));
    // Each of the (rows-1)(columns-1) cells takes six indices; 3 by 3 vertices gives 2 times
    // (18-6), which is 24, the same as four cells times six.
    IndexBufferPtr indices(new IndexBuffer((rows - 1) * (6 * columns - 6)));

    const int64_t xStep = rawStep(left, right, columns - 1);
    const int64_t yStep = rawStep(bottom, top, rows - 1);
    const int64_t uStep = rawStep(uLeft, uRight, columns - 1);
    const int64_t vStep = rawStep(vTop, vBottom, rows - 1);

    tFixed* position = vertices->getPositions(0);
    tFixed* uv = vertices->getTextureCoordinates(0);
    for (int i = 0; i < rows; ++i) {
        // The bottom row and the right column sit exactly on their edges.
        const tFixed y = i == rows - 1 ? bottom : stepped(top, -yStep, i);
        const tFixed v = stepped(vTop, vStep, i);
        for (int j = 0; j < columns; ++j) {
            *position++ = j == columns - 1 ? right : stepped(left, xStep, j);
            *position++ = y;
            *position++ = tFixed(0);
            *uv++ = stepped(uLeft, uStep, j);
            *uv++ = v;
        }
    }

    unsigned short* index = indices->indexData;
    for (int i = 0; i < rows - 1; ++i) {
        for (int j = 0; j < columns - 1; ++j) {
            // a is the upper-left vertex of the cell and b is the vertex one row below it; the
            // cell becomes the triangles (b, a, b+1) and (a, a+1, b+1).
            const unsigned short a = static_cast<unsigned short>(i * columns + j);
            const unsigned short b = static_cast<unsigned short>(a + columns);
            *index++ = b;
            *index++ = a;
            *index++ = static_cast<unsigned short>(b + 1);
            *index++ = a;
            *index++ = static_cast<unsigned short>(a + 1);
            *index++ = static_cast<unsigned short>(b + 1);
        }
    }

    // The buffers are set only once they are filled, and updateModelBound then reads the new
    // positions.
    vertexBuffer = vertices;
    indexBuffer = indices;
    updateModelBound();
    return true;
}

} // namespace Tolvane
