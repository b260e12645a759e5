/*
 * Builds a line segment as geometry made from two vertices, with no index buffer.
 */
#include <Tolvane/Scene/Line.h>

namespace Tolvane {

Line::Line() = default;

// Fills a two-vertex buffer with one position set and one colour set: three position values per
// vertex, from first and then to, and four colour values per vertex, both vertices taking the same
// colour.
static VertexBufferPtr makeSegment(const Vector3<tFixed>& from, const Vector3<tFixed>& to,
                                   const ColorRGBA<tFixed>& color)
{
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.colorSets = 1;
    VertexBufferPtr vertices(new VertexBuffer(attributes, 2));
    tFixed* p = vertices->getPositions(0);
    p[0] = from.x;
    p[1] = from.y;
    p[2] = from.z;
    p[3] = to.x;
    p[4] = to.y;
    p[5] = to.z;
    tFixed* c = vertices->getColors(0);
    for (int i = 0; i < 2; ++i) {
        c[4 * i + 0] = color.r;
        c[4 * i + 1] = color.g;
        c[4 * i + 2] = color.b;
        c[4 * i + 3] = color.a;
    }
    return vertices;
}

Line::Line(Vector3<tFixed> from, Vector3<tFixed> to, ColorRGBA<tFixed> color)
    : Geometry(makeSegment(from, to, color), IndexBufferPtr())
{
}

Line::Line(VertexBufferPtr vertices) : Geometry(vertices, IndexBufferPtr()) {}

Line::~Line() = default;

} // namespace Tolvane
