/*
 * Gives access to per-vertex channels held in one of two forms: a zero-filled block that this
 * object allocates, or four arrays that the caller supplies. In the block form, the constructor
 * packs positions, texture coordinates, normals, colors, matrix indices and matrix weights one
 * after another, and records each region's start as a byte offset, or -1 when that channel is
 * absent. Every getter goes through channel(). A null vertexData marks the four-array form, and
 * channel() then hands back the caller's array. printVertexPositions reads set 0 of the positions
 * in either form.
 */
#include <Tolvane/Graphics/VertexBuffer.h>

#include <Tolvane/Foundation/Debug.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>

namespace Tolvane {

// Each region holds every set for every vertex, so a region starts at the words placed so far × 4
// bytes × the vertex count. A negative count is treated as zero.
VertexBuffer::VertexBuffer(const VertexAttributes& attributes, int count)
    : dataChanged(true), vertexCount(count < 0 ? 0 : count), wordsPerVertex(0), vertexData(nullptr),
      matrixIndicesOffset(-1), matrixWeightsOffset(-1), paletteMatrixCount(0), positionsOffset(-1),
      positionsArray(nullptr), textureCoordinatesOffset(-1), textureCoordinatesArray(nullptr), normalsOffset(-1),
      normalsArray(nullptr), colorsOffset(-1), colorsArray(nullptr), attributes(attributes)
{
    // Offsets are computed in 64 bits; a block whose byte count does not fit the
    // 32-bit offsets is refused like a failed allocation.
    const int64_t n = vertexCount;
    int64_t w = 0;
    // A channel with fewer than one set is marked absent with -1 and takes no space in the block.
    auto place = [&](int32_t sets, int wordsPerSet, int32_t& offset) {
        if (sets < 1) {
            offset = -1;
            return;
        }
        offset = static_cast<int32_t>(std::min<int64_t>(w * 4 * n, std::numeric_limits<int32_t>::max()));
        w += static_cast<int64_t>(wordsPerSet) * sets;
    };
    place(attributes.positionSets, 3, positionsOffset);
    place(attributes.textureCoordinateSets, 2, textureCoordinatesOffset);
    place(attributes.normalSets, 3, normalsOffset);
    place(attributes.colorSets, 4, colorsOffset);
    // Worked layout for one position set, one texture set, no normals, no colors, two palette sets
    // and 10 vertices: positions start at 0 and w becomes 3; texture coordinates start at 3·4·10 =
    // 120 and w becomes 5; indices start at 200; weights start at (5+2)·4·10 = 280; w ends at 15,
    // which gives 600 bytes.
    if (attributes.matrixPaletteSets >= 1) {
        matrixIndicesOffset = static_cast<int32_t>(std::min<int64_t>(w * 4 * n, std::numeric_limits<int32_t>::max()));
        matrixWeightsOffset = static_cast<int32_t>(
            std::min<int64_t>((w + attributes.matrixPaletteSets) * 4 * n, std::numeric_limits<int32_t>::max()));
        // The indices take matrixPaletteSets words per vertex and the weights take four times
        // that, which is 5 words per set in all.
        w += 5 * static_cast<int64_t>(attributes.matrixPaletteSets);
    }
    // Offsets clamped above only matter on this path, because a block this size is refused before
    // any clamped offset can be used.
    if (w > std::numeric_limits<int32_t>::max() || w * 4 * n > std::numeric_limits<int32_t>::max()) {
        throw std::bad_alloc();
    }
    wordsPerVertex = static_cast<int32_t>(w);
    const std::size_t words = static_cast<std::size_t>(w * n);
    // The block is zero-filled. It always has at least one word, so vertexData stays non-null even
    // with no vertices or no channels, because null is what marks the four-array form.
    vertexData = new uint32_t[words == 0 ? 1 : words]();
}

// Four-array form: no block is allocated and every offset stays -1. The destructor's delete[] acts
// only on vertexData, which is null here.
VertexBuffer::VertexBuffer(tFixed* positions, tFixed* normals, tFixed* textureCoordinates, tFixed* colors, int count)
    : dataChanged(false), vertexCount(count < 0 ? 0 : count), wordsPerVertex(0), vertexData(nullptr),
      matrixIndicesOffset(-1), matrixWeightsOffset(-1), paletteMatrixCount(0), positionsOffset(-1),
      positionsArray(positions), textureCoordinatesOffset(-1), textureCoordinatesArray(textureCoordinates),
      normalsOffset(-1), normalsArray(normals), colorsOffset(-1), colorsArray(colors)
{
}

VertexBuffer::~VertexBuffer()
{
    releaseBindings();
    delete[] vertexData;
}

// In the block form, set s of a channel lies s × vertexCount × wordsPerSet × 4 bytes past the
// channel's offset. For example, texture set 1 of 10 vertices starts 80 bytes past
// textureCoordinatesOffset.
tFixed* VertexBuffer::channel(int32_t offset, tFixed* array, int32_t sets, int wordsPerSet, int set,
                              const char* name) const
{
    if (vertexData == nullptr) {
        return array; // four-array form: the caller's array whatever the set
    }
    // An absent channel or an out-of-range set raises an assertion and yields null.
    if (offset < 0 || set < 0 || set >= sets) {
        Debug::assertion(false, std::string("Vertex channel not present: ") + name);
        return nullptr;
    }
    const std::size_t byteOffset = static_cast<std::size_t>(offset) + static_cast<std::size_t>(set) *
                                                                          static_cast<std::size_t>(vertexCount) *
                                                                          static_cast<std::size_t>(wordsPerSet) * 4;
    return reinterpret_cast<tFixed*>(reinterpret_cast<unsigned char*>(vertexData) + byteOffset);
}

tFixed* VertexBuffer::getPositions(int set)
{
    return channel(positionsOffset, positionsArray, attributes.positionSets, 3, set, "positions");
}

const tFixed* VertexBuffer::getPositions(int set) const
{
    return channel(positionsOffset, positionsArray, attributes.positionSets, 3, set, "positions");
}

tFixed* VertexBuffer::getTextureCoordinates(int set)
{
    return channel(textureCoordinatesOffset, textureCoordinatesArray, attributes.textureCoordinateSets, 2, set,
                   "texture coordinates");
}

const tFixed* VertexBuffer::getTextureCoordinates(int set) const
{
    return channel(textureCoordinatesOffset, textureCoordinatesArray, attributes.textureCoordinateSets, 2, set,
                   "texture coordinates");
}

tFixed* VertexBuffer::getNormals(int set)
{
    return channel(normalsOffset, normalsArray, attributes.normalSets, 3, set, "normals");
}

const tFixed* VertexBuffer::getNormals(int set) const
{
    return channel(normalsOffset, normalsArray, attributes.normalSets, 3, set, "normals");
}

tFixed* VertexBuffer::getColors(int set)
{
    return channel(colorsOffset, colorsArray, attributes.colorSets, 4, set, "colors");
}

const tFixed* VertexBuffer::getColors(int set) const
{
    return channel(colorsOffset, colorsArray, attributes.colorSets, 4, set, "colors");
}

unsigned char* VertexBuffer::getMatrixIndices()
{
    // The four-array form has no matrix channels, so it always takes this branch.
    if (vertexData == nullptr || matrixIndicesOffset < 0) {
        Debug::assertion(false, "Vertex channel not present: matrix indices");
        return nullptr;
    }
    return reinterpret_cast<unsigned char*>(vertexData) + matrixIndicesOffset;
}

tFixed* VertexBuffer::getMatrixWeights()
{
    if (vertexData == nullptr || matrixWeightsOffset < 0) {
        Debug::assertion(false, "Vertex channel not present: matrix weights");
        return nullptr;
    }
    return reinterpret_cast<tFixed*>(reinterpret_cast<unsigned char*>(vertexData) + matrixWeightsOffset);
}

void VertexBuffer::printVertexPositions(int n) const
{
    std::ostringstream out;
    out << "VertexPositions=\n{\n";
    const tFixed* p = getPositions(0);
    // The block packs positions at 12 bytes; the four-array form is read at the
    // back end's 32-byte stride.
    const int stride = vertexData != nullptr ? 3 : 8;
    // The count is clamped to [0, vertexCount], so if there are no positions only the braces are
    // printed.
    const int count = p == nullptr ? 0 : std::min(std::max(n, 0), static_cast<int>(vertexCount));
    for (int i = 0; i < count; ++i) {
        const tFixed* v = p + static_cast<std::size_t>(i) * stride;
        // Each component is printed as its raw value divided by 65536.
        out << "   v" << i << "= " << static_cast<float>(v[0].raw()) / 65536.0f << ","
            << static_cast<float>(v[1].raw()) / 65536.0f << "," << static_cast<float>(v[2].raw()) / 65536.0f << "\n";
    }
    out << "}\n";
    Debug::write(out.str(), 1);
}

} // namespace Tolvane
