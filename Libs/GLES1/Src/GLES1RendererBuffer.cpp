/*
 * Manages vertex and index buffer objects, the array setup for draws, and skinning. Binding
 * uploads data into a new buffer object and adds its size to a byte count that is asserted against
 * VERTEX_BUDGET; releasing deletes the object and subtracts that size. Enabling a vertex buffer
 * points the GL arrays either at caller-owned arrays (no identifier) or at offsets into the bound
 * buffer. Skinned meshes use the hardware matrix palette when it is supported. Otherwise
 * onEnableMatrixPalette transforms positions and normals on the CPU into scratch arrays, and
 * onEnableVertexBuffer points at those for that one buffer.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/GLES1/GLES1Dispatch.h>

#include <algorithm>

namespace Tolvane {

namespace {

// With a buffer bound, GL array pointers are byte offsets into it; this turns an offset into the
// pointer value GL expects.
const void* offsetPointer(int64_t offset)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(offset));
}

// Tracks the running total and its high-water mark; restore does not add again, and release
// subtracts.
void countVertexBytes(uint32_t size)
{
    GraphicsRenderer::allocatedVertexBytes += size;
    if (GraphicsRenderer::allocatedVertexBytes > GraphicsRenderer::maxAllocatedVertexBytes) {
        GraphicsRenderer::maxAllocatedVertexBytes = GraphicsRenderer::allocatedVertexBytes;
    }
    // Asserted after counting, so the buffer that crosses the budget is still uploaded.
    Debug::assertion(GraphicsRenderer::allocatedVertexBytes < GLES1Renderer::VERTEX_BUDGET, "Out of vertex memory");
}

// Matrices usable for a draw: the declared count capped by how many are stored, so a count of 8
// with 5 stored gives 5.
int paletteCount(const VertexBuffer& vb)
{
    return std::min<int>(vb.paletteMatrixCount, static_cast<int>(vb.paletteMatrices.size()));
}

} // namespace

ResourceIdentifier* GLES1Renderer::onBindVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer)
{
    // Owned by the caller until onReleaseVertexBuffer deletes it.
    ResourceIdentifier* identifier = new ResourceIdentifier();
    gles1.GenBuffers(1, &identifier->objectName);
    gles1.BindBuffer(GL_ARRAY_BUFFER, identifier->objectName);
    const uint32_t size = static_cast<uint32_t>(vertexBuffer->getByteCount());
    // Kept on the identifier so release subtracts exactly what was added here.
    identifier->byteCount = size;
    countVertexBytes(size);
    gles1.BufferData(GL_ARRAY_BUFFER, size, vertexBuffer->vertexData, GL_DYNAMIC_DRAW);
    return identifier;
}

void GLES1Renderer::onRestoreVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer, ResourceIdentifier* identifier)
{
    gles1.BindBuffer(GL_ARRAY_BUFFER, identifier->objectName);
    // Re-fills the existing object and leaves the byte count untouched.
    gles1.BufferData(GL_ARRAY_BUFFER, vertexBuffer->getByteCount(), vertexBuffer->vertexData, GL_DYNAMIC_DRAW);
}

void GLES1Renderer::onReleaseVertexBuffer(ResourceIdentifier* identifier)
{
    gles1.DeleteBuffers(1, &identifier->objectName);
    allocatedVertexBytes -= identifier->byteCount;
    delete identifier;
}

ResourceIdentifier* GLES1Renderer::onBindIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer)
{
    GLES1IndexIdentifier* identifier = new GLES1IndexIdentifier();
    gles1.GenBuffers(1, &identifier->objectName);
    gles1.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, identifier->objectName);
    // A negative index count is treated as zero. Indices are 16-bit, so 300 indices take 600
    // bytes.
    const int32_t count = std::max<int32_t>(indexBuffer->indexCount, 0);
    const uint32_t size = static_cast<uint32_t>(count) * 2u;
    identifier->byteCount = size;
    identifier->indexCount = static_cast<uint32_t>(count);
    const unsigned short* data = indexBuffer->getIndices();
    // The largest index, found once; draws compare it with their vertex count.
    if (data != nullptr) {
        uint32_t largest = 0;
        for (int32_t i = 0; i < count; ++i) {
            largest = std::max<uint32_t>(largest, data[i]);
        }
        identifier->maxIndex = largest;
    } else {
        identifier->hasIndices = count == 0;
    }
    countVertexBytes(size);
    // With null data, GL still allocates size bytes, left uninitialised.
    gles1.BufferData(GL_ELEMENT_ARRAY_BUFFER, size, data, GL_STATIC_DRAW);
    return identifier;
}

void GLES1Renderer::onReleaseIndexBuffer(ResourceIdentifier* identifier)
{
    gles1.DeleteBuffers(1, &identifier->objectName);
    allocatedVertexBytes -= identifier->byteCount;
    // Deleted as the derived type that onBindIndexBuffer created.
    delete static_cast<GLES1IndexIdentifier*>(identifier);
}

void GLES1Renderer::onEnableIndexBuffer(ResourceIdentifier* identifier)
{
    // A null identifier binds 0, so indices then come from client memory.
    gles1.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, identifier != nullptr ? identifier->objectName : 0);
}

void GLES1Renderer::onDisableIndexBuffer(ResourceIdentifier*)
{
    gles1.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES1Renderer::onEnableVertexBuffer(boost::shared_ptr<VertexBuffer> vb, ResourceIdentifier* identifier, int unit)
{
    const VertexAttributes& attributes = vb->getAttributes();
    if (identifier == nullptr) {
        // The caller's arrays.
        gles1.BindBuffer(GL_ARRAY_BUFFER, 0);
        // Buffer 0 is bound first so these pointers are read as addresses, not offsets. Positions,
        // normals and colours use a 32-byte stride, and texture coordinates are packed.
        if (vb->positionsArray != nullptr) {
            gles1.EnableClientState(GL_VERTEX_ARRAY);
            gles1.VertexPointer(3, GL_FIXED, 32, vb->positionsArray);
        }
        if (vb->textureCoordinatesArray != nullptr) {
            gles1.EnableClientState(GL_TEXTURE_COORD_ARRAY);
            gles1.TexCoordPointer(2, GL_FIXED, 0, vb->textureCoordinatesArray);
        }
        if (vb->normalsArray != nullptr) {
            gles1.EnableClientState(GL_NORMAL_ARRAY);
            gles1.NormalPointer(GL_FIXED, 32, vb->normalsArray);
        }
        if (vb->colorsArray != nullptr) {
            gles1.EnableClientState(GL_COLOR_ARRAY);
            gles1.ColorPointer(4, GL_FIXED, 32, vb->colorsArray);
        }
        return;
    }

    // Skinned on the CPU for this draw: positions and normals from the scratch arrays.
    const bool cpuSkinned = skinnedBuffer == vb.get();
    // The scratch arrays are client memory, so their pointers are set while buffer 0 is bound. The
    // real buffer is bound afterwards for the other attributes.
    if (cpuSkinned) {
        gles1.BindBuffer(GL_ARRAY_BUFFER, 0);
        if (vb->positionsOffset >= 0) {
            gles1.EnableClientState(GL_VERTEX_ARRAY);
            gles1.VertexPointer(3, GL_FIXED, 0, skinnedPositions.data());
        }
        if (vb->normalsOffset >= 0) {
            gles1.EnableClientState(GL_NORMAL_ARRAY);
            gles1.NormalPointer(GL_FIXED, 0, skinnedNormals.data());
        }
    }
    gles1.BindBuffer(GL_ARRAY_BUFFER, identifier->objectName);
    if (vb->positionsOffset >= 0 && !cpuSkinned) {
        gles1.EnableClientState(GL_VERTEX_ARRAY);
        gles1.VertexPointer(3, GL_FIXED, 0, offsetPointer(vb->positionsOffset));
    }
    if (vb->textureCoordinatesOffset >= 0) {
        // A unit beyond the buffer's sets reads the last set, never past the block.
        const int set = std::max(0, std::min(unit, attributes.textureCoordinateSets - 1));
        gles1.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Each coordinate set takes vertexCount * 8 bytes (two 4-byte fixed values per vertex),
        // and the sets follow one another: with 100 vertices, set 1 starts 800 bytes past
        // textureCoordinatesOffset.
        gles1.TexCoordPointer(
            2, GL_FIXED, 0,
            offsetPointer(vb->textureCoordinatesOffset + static_cast<int64_t>(vb->vertexCount) * 8 * set));
    }
    if (vb->normalsOffset >= 0 && !cpuSkinned) {
        gles1.EnableClientState(GL_NORMAL_ARRAY);
        gles1.NormalPointer(GL_FIXED, 0, offsetPointer(vb->normalsOffset));
    }
    if (vb->colorsOffset >= 0) {
        gles1.EnableClientState(GL_COLOR_ARRAY);
        gles1.ColorPointer(4, GL_FIXED, 0, offsetPointer(vb->colorsOffset));
    }
    // Palette arrays are set only with the extension: each vertex has two fixed-point weights and
    // two byte-sized matrix indices.
    if (vb->paletteMatrixCount > 0 && matrixPaletteSupported && vb->matrixIndicesOffset >= 0) {
        gles1.EnableClientState(GL_MATRIX_INDEX_ARRAY_OES);
        gles1.EnableClientState(GL_WEIGHT_ARRAY_OES);
        gles1.WeightPointerOES(2, GL_FIXED, 0, offsetPointer(vb->matrixWeightsOffset));
        gles1.MatrixIndexPointerOES(2, GL_UNSIGNED_BYTE, 0, offsetPointer(vb->matrixIndicesOffset));
    }
}

void GLES1Renderer::onDisableVertexBuffer(boost::shared_ptr<VertexBuffer> vb, ResourceIdentifier*)
{
    gles1.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Which arrays to disable is judged from the offsets when the buffer has a data block, and
    // from the client array pointers otherwise.
    const bool block = vb->vertexData != nullptr;
    if (block ? vb->positionsOffset >= 0 : vb->positionsArray != nullptr) {
        gles1.DisableClientState(GL_VERTEX_ARRAY);
    }
    if (block ? vb->textureCoordinatesOffset >= 0 : vb->textureCoordinatesArray != nullptr) {
        gles1.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (block ? vb->normalsOffset >= 0 : vb->normalsArray != nullptr) {
        gles1.DisableClientState(GL_NORMAL_ARRAY);
    }
    if (block ? vb->colorsOffset >= 0 : vb->colorsArray != nullptr) {
        gles1.DisableClientState(GL_COLOR_ARRAY);
        // Resets the current colour to opaque white, so later draws without a colour array are not
        // tinted by the colour the array left behind.
        gles1.Color4ub(255, 255, 255, 255);
    }
    if (vb->paletteMatrixCount > 0 && matrixPaletteSupported) {
        gles1.DisableClientState(GL_MATRIX_INDEX_ARRAY_OES);
        gles1.DisableClientState(GL_WEIGHT_ARRAY_OES);
    }
}

void GLES1Renderer::onEnableMatrixPalette(boost::shared_ptr<VertexBuffer> vb)
{
    // Cleared first, so a buffer skinned for an earlier draw is not used again when this call
    // returns early.
    skinnedBuffer = nullptr;
    const int count = paletteCount(*vb);
    if (vb->paletteMatrixCount <= 0 || count <= 0) {
        return;
    }
    if (matrixPaletteSupported) {
        gles1.Enable(GL_MATRIX_PALETTE_OES);
        gles1.MatrixMode(GL_MATRIX_PALETTE_OES);
        // Each palette slot becomes the current modelview times the buffer's matrix:
        // LoadPaletteFromModelViewMatrixOES copies the modelview in, then MultMatrixx applies the
        // 16 elements.
        for (int i = 0; i < count; ++i) {
            GLfixed m[16];
            const tFixed* e = vb->paletteMatrices[i].getElements();
            for (int j = 0; j < 16; ++j) {
                m[j] = e[j].raw();
            }
            gles1.CurrentPaletteMatrixOES(static_cast<GLuint>(i));
            gles1.LoadPaletteFromModelViewMatrixOES();
            gles1.MultMatrixx(m);
        }
        return;
    }
    // CPU skinning needs the data block plus positions, indices and weights; if any is missing,
    // the mesh draws unskinned.
    if (vb->vertexData == nullptr || vb->matrixIndicesOffset < 0 || vb->matrixWeightsOffset < 0 ||
        vb->positionsOffset < 0) {
        return;
    }
    skinVertices(*vb, skinnedPositions, skinnedNormals);
    // Marks this buffer, so the next onEnableVertexBuffer reads the scratch arrays for it.
    skinnedBuffer = vb.get();
}

void GLES1Renderer::onDisableMatrixPalette()
{
    skinnedBuffer = nullptr;
    // Without the extension these names are not the library's; nothing to switch off.
    if (!matrixPaletteSupported) {
        return;
    }
    gles1.Disable(GL_MATRIX_PALETTE_OES);
    gles1.DisableClientState(GL_MATRIX_INDEX_ARRAY_OES);
    gles1.DisableClientState(GL_WEIGHT_ARRAY_OES);
}

// Blends each vertex by up to two palette matrices. Each matrix transforms the point (its 3x3 part
// plus translation), and the results are summed, scaled by their 16.16 weights. Normals take only
// the 3x3 part.
void GLES1Renderer::skinVertices(const VertexBuffer& vb, std::vector<int32_t>& positions, std::vector<int32_t>& normals)
{
    // A negative vertex count skins nothing.
    const int32_t n = std::max<int32_t>(vb.vertexCount, 0);
    // Sized before the checks, so the arrays hold n*3 entries even when nothing is skinned.
    positions.resize(static_cast<std::size_t>(n) * 3);
    const bool hasNormals = vb.normalsOffset >= 0;
    normals.resize(hasNormals ? static_cast<std::size_t>(n) * 3 : 0);
    if (vb.vertexData == nullptr || vb.positionsOffset < 0 || vb.matrixIndicesOffset < 0 ||
        vb.matrixWeightsOffset < 0) {
        return;
    }
    const unsigned char* block = reinterpret_cast<const unsigned char*>(vb.vertexData);
    // Positions, normals and weights are 4-byte fixed values packed per vertex; indices are single
    // bytes, two per vertex.
    const int32_t* p = reinterpret_cast<const int32_t*>(block + vb.positionsOffset);
    const int32_t* nrm = hasNormals ? reinterpret_cast<const int32_t*>(block + vb.normalsOffset) : nullptr;
    const unsigned char* indices = block + vb.matrixIndicesOffset;
    const int32_t* weights = reinterpret_cast<const int32_t*>(block + vb.matrixWeightsOffset);
    const int count = paletteCount(vb);

    for (int32_t v = 0; v < n; ++v) {
        const int64_t x = p[3 * v];
        const int64_t y = p[3 * v + 1];
        const int64_t z = p[3 * v + 2];
        int64_t nx = 0, ny = 0, nz = 0;
        if (nrm != nullptr) {
            nx = nrm[3 * v];
            ny = nrm[3 * v + 1];
            nz = nrm[3 * v + 2];
        }
        int64_t sum[3] = {0, 0, 0};
        int64_t nsum[3] = {0, 0, 0};
        for (int k = 0; k < 2; ++k) {
            const int index = indices[2 * v + k];
            const int64_t w = weights[2 * v + k];
            // An index past the usable palette, or a zero weight, adds nothing, so a vertex with
            // both entries skipped lands at the origin.
            if (index >= count || w == 0) {
                continue;
            }
            // Elements are column-major: row r is m[r], m[4+r], m[8+r], with the translation in
            // m[12+r].
            const tFixed* m = vb.paletteMatrices[index].getElements();
            for (int r = 0; r < 3; ++r) {
                const int64_t m0 = m[r].raw();
                const int64_t m1 = m[4 + r].raw();
                const int64_t m2 = m[8 + r].raw();
                // Example: with the identity (65536 on the diagonal) and x = 2.0 (131072),
                // (65536*131072)>>16 gives 131072, to which the translation is added.
                const int64_t t = ((m0 * x + m1 * y + m2 * z) >> 16) + m[12 + r].raw();
                // With weights 0.5 and 0.5 (32768 each) and t values of 1.0 and 3.0, the sum
                // becomes 2.0 after the >>16 below.
                sum[r] += w * t;
                if (nrm != nullptr) {
                    nsum[r] += w * ((m0 * nx + m1 * ny + m2 * nz) >> 16);
                }
            }
        }
        for (int r = 0; r < 3; ++r) {
            // Shifts the weighted sum back to 16.16 and keeps its low 32 bits.
            positions[3 * v + r] = static_cast<GLfixed>(static_cast<uint32_t>(sum[r] >> 16));
            if (nrm != nullptr) {
                normals[3 * v + r] = static_cast<GLfixed>(static_cast<uint32_t>(nsum[r] >> 16));
            }
        }
    }
}

} // namespace Tolvane
