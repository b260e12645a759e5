#include <Tolvane/Plane.h>

#include <Tolvane/Debug.h>

#include <cstdint>

namespace Tolvane {

Plane::Plane() = default;

Plane::Plane(tFixed halfSize, int n)
{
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

// Raw 16.16 difference divided by an integer count, truncated toward zero.  The
// difference is taken in 64 bits so that wide spans do not wrap.
static tFixed rawStep(tFixed from, tFixed to, int count)
{
    const int64_t d = static_cast<int64_t>(to.raw()) - static_cast<int64_t>(from.raw());
    return tFixed::fromRaw(static_cast<int32_t>(d / count));
}

bool Plane::createPlane(tFixed left, tFixed right, tFixed bottom, tFixed top, tFixed uLeft, tFixed uRight,
                        tFixed vTop, tFixed vBottom, int columns, int rows)
{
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
    IndexBufferPtr indices(new IndexBuffer((rows - 1) * (6 * columns - 6)));

    const tFixed xStep = rawStep(left, right, columns - 1);
    const tFixed yStep = rawStep(bottom, top, rows - 1);
    const tFixed uStep = rawStep(uLeft, uRight, columns - 1);
    const tFixed vStep = rawStep(vTop, vBottom, rows - 1);

    tFixed* position = vertices->getPositions(0);
    tFixed* uv = vertices->getTextureCoordinates(0);
    tFixed y = top;
    tFixed v = vTop;
    for (int i = 0; i < rows; ++i) {
        if (i == rows - 1) {
            y = bottom;
        }
        tFixed x = left;
        tFixed u = uLeft;
        for (int j = 0; j < columns; ++j) {
            if (j == columns - 1) {
                x = right;
            }
            *position++ = x;
            *position++ = y;
            *position++ = tFixed(0);
            *uv++ = u;
            *uv++ = v;
            x += xStep;
            u += uStep;
        }
        y -= yStep;
        v += vStep;
    }

    unsigned short* index = indices->indexData;
    for (int i = 0; i < rows - 1; ++i) {
        for (int j = 0; j < columns - 1; ++j) {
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

    vertexBuffer = vertices;
    indexBuffer = indices;
    updateModelBound();
    return true;
}

} // namespace Tolvane
