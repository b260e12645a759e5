#ifndef TOLVANE_VERTEXBUFFER_H
#define TOLVANE_VERTEXBUFFER_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Graphics/Binding.h>
#include <Tolvane/Graphics/VertexAttributes.h>
#include <Tolvane/Mathematics/Matrix.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class GraphicsRenderer;

// Per-vertex data of one drawable in 16.16 fixed point.
//
// Block form: one owned, zero-filled block laid out planar, channel after channel
// (positions, texture coordinates, normals, colours, palette indices, palette
// weights); within a channel set the vertices follow each other without gaps.
// Offsets are byte offsets into `vertexData`, -1 for an absent channel.
//
// Four-array form: points at the caller's arrays, which stay the caller's.
//
// The accessors answer null (and report) for an absent channel or a set beyond
// the channel's count.
class VertexBuffer : public Object, public Binding<GraphicsRenderer> {
    TOLVANE_RTTI(VertexBuffer, Object)
public:
    // Throws std::bad_alloc when the block cannot be had (also when its size does
    // not fit the 32-bit offsets).  A negative vertex count is taken as 0.
    VertexBuffer(const VertexAttributes& attributes, int vertexCount);
    VertexBuffer(tFixed* positions, tFixed* normals, tFixed* textureCoordinates, tFixed* colors, int vertexCount);
    // Releases every renderer's copy first.
    ~VertexBuffer() override;

    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    tFixed* getPositions(int set);
    const tFixed* getPositions(int set) const;
    tFixed* getTextureCoordinates(int set);
    const tFixed* getTextureCoordinates(int set) const;
    tFixed* getNormals(int set);
    const tFixed* getNormals(int set) const;
    tFixed* getColors(int set);
    const tFixed* getColors(int set) const;
    // Block form with a palette channel only; null otherwise.
    unsigned char* getMatrixIndices();
    tFixed* getMatrixWeights();

    // Debug text of the first n positions (category 1).
    void printVertexPositions(int n) const;

    const VertexAttributes& getAttributes() const { return attributes; }
    // Bytes in the block (0 in the four-array form).
    int32_t getByteCount() const { return vertexCount * wordsPerVertex * 4; }

    bool dataChanged;
    int32_t vertexCount;
    int32_t wordsPerVertex;
    uint32_t* vertexData; // owned; null in the four-array form
    int32_t matrixIndicesOffset;
    int32_t matrixWeightsOffset;
    int32_t paletteMatrixCount; // 0: not skinned this frame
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
    tFixed* channel(int32_t offset, tFixed* array, int32_t sets, int wordsPerSet, int set, const char* name) const;

    VertexAttributes attributes; // zero counts in the four-array form
};

typedef boost::shared_ptr<VertexBuffer> VertexBufferPtr;

} // namespace Tolvane

#endif
