#ifndef TOLVANE_LINE_H
#define TOLVANE_LINE_H

#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Scene/Geometry.h>

namespace Tolvane {

// Separate line segments, one per pair of vertices; never indexed.
class Line : public Geometry {
    TOLVANE_RTTI(Line, Geometry)
public:
    Line();
    // Two vertices (position and colour), both of the given colour.
    Line(Vector3<tFixed> from, Vector3<tFixed> to, ColorRGBA<tFixed> color);
    // Shares the given vertices.
    explicit Line(VertexBufferPtr vertices);
    ~Line() override;

    PrimitiveType::Type getPrimitiveType() const override { return PrimitiveType::LINES; }
};

typedef boost::shared_ptr<Line> LinePtr;

} // namespace Tolvane

#endif
