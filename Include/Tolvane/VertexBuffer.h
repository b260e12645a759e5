#ifndef TOLVANE_VERTEXBUFFER_H
#define TOLVANE_VERTEXBUFFER_H

#include <Tolvane/Mathematics/Matrix.h>
#include <Tolvane/Object.h>
#include <Tolvane/VertexAttributes.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Tolvane {

// Per-vertex data of one drawable in 16.16, laid out planar in one owned block:
// all positions, then all texture coordinates, normals, colours and the matrix
// palette (indices, then weights), each channel's sets one after the other.
// The four-array form points at arrays the caller keeps.
//
// Not yet a renderer resource: the renderer's binding records are added with
// the renderer.
class VertexBuffer : public Object {
    TOLVANE_RTTI(VertexBuffer, Object)
public:
    // Block form: computes the layout, allocates and zero-fills the block.
    VertexBuffer(const VertexAttributes& attributes, int vertexCount);
    // Four-array form, in this argument order; the arrays stay the caller's.
    VertexBuffer(tFixed* positions, tFixed* normals, tFixed* textureCoordinates, tFixed* colors, int vertexCount);
    ~VertexBuffer() override;

    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // The caller asks only for a present channel and an existing set.
    tFixed* getPositions(int set);
    const tFixed* getPositions(int set) const;
    tFixed* getTextureCoordinates(int set);
    const tFixed* getTextureCoordinates(int set) const;
    tFixed* getNormals(int set);
    const tFixed* getNormals(int set) const;
    tFixed* getColors(int set);
    const tFixed* getColors(int set) const;
    uint8_t* getMatrixIndices();
    tFixed* getMatrixWeights();

    // Diagnostic listing of the first n positions through Debug::write.
    void printVertexPositions(int n) const;

    bool dataChanged;
    int32_t vertexCount;
    int32_t wordsPerVertex;
    uint32_t* vertexData;
    int32_t matrixIndicesOffset;
    int32_t matrixWeightsOffset;
    int32_t paletteMatrixCount;
    std::vector<Matrix<tFixed>> paletteMatrices;
    int32_t positionsOffset;
    tFixed* positionsArray;
    int32_t textureCoordinatesOffset;
    tFixed* textureCoordinatesArray;
    int32_t normalsOffset;
    tFixed* normalsArray;
    int32_t colorsOffset;
    tFixed* colorsArray;

private:
    tFixed* channel(int32_t offset, tFixed* array, int set, int wordsPerSet) const;
};

} // namespace Tolvane

#endif
