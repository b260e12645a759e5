/*
 * Issues the draw call for the geometry that draw has selected. It picks an indexed or an array
 * draw and refuses index data that would read past the vertex buffer.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

namespace {

// Indexed by PrimitiveType::Type.
const GLenum primitiveType[3] = {GL_TRIANGLES, GL_LINES, GL_POINTS};

} // namespace

void GLES1Renderer::drawElements()
{
    Geometry* geometry = currentGeometry;
    if (geometry == nullptr) {
        return;
    }
    const int type = geometry->getPrimitiveType();
    // Guards the three-entry table; any other primitive type draws nothing.
    if (type < 0 || type > 2) {
        return;
    }
    const GLenum mode = primitiveType[type];
    if (geometry->indexBuffer) {
        GLES1IndexIdentifier* identifier =
            static_cast<GLES1IndexIdentifier*>(getIdentifier(geometry->indexBuffer.get()));
        if (identifier == nullptr || !geometry->vertexBuffer) {
            return;
        }
        // Example: with 4 vertices, a largest index of 4 fails because valid indices are 0 to 3;
        // an empty index list passes.
        const bool fits = identifier->hasIndices &&
                          (identifier->indexCount == 0 ||
                           identifier->maxIndex < static_cast<uint32_t>(geometry->vertexBuffer->vertexCount));
        if (!fits) {
            // The assertion fires once per index buffer, not every frame.
            if (!identifier->reported) {
                identifier->reported = true;
                Debug::assertion(false, "Vertex index beyond the vertex buffer; not drawn");
            }
            return;
        }
        // A null pointer here is an offset of zero into the bound element array buffer, read as
        // 16-bit indices.
        gles1.DrawElements(mode, static_cast<GLsizei>(identifier->indexCount), GL_UNSIGNED_SHORT, nullptr);
    } else if (geometry->vertexBuffer) {
        gles1.DrawArrays(mode, 0, geometry->vertexBuffer->vertexCount);
    }
}

} // namespace Tolvane
