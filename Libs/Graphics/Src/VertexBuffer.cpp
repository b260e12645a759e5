#include <Tolvane/VertexBuffer.h>

#include <Tolvane/Debug.h>

#include <sstream>

namespace Tolvane {

VertexBuffer::VertexBuffer(const VertexAttributes& attributes, int count)
    : dataChanged(true),
      vertexCount(count),
      wordsPerVertex(0),
      vertexData(nullptr),
      matrixIndicesOffset(-1),
      matrixWeightsOffset(-1),
      paletteMatrixCount(0),
      positionsOffset(-1),
      positionsArray(nullptr),
      textureCoordinatesOffset(-1),
      textureCoordinatesArray(nullptr),
      normalsOffset(-1),
      normalsArray(nullptr),
      colorsOffset(-1),
      colorsArray(nullptr)
{
    const int32_t n = count;
    int32_t w = 0;
    if (attributes.positionSets > 0) {
        positionsOffset = w * 4 * n;
        w += 3 * attributes.positionSets;
    }
    if (attributes.textureCoordinateSets > 0) {
        textureCoordinatesOffset = w * 4 * n;
        w += 2 * attributes.textureCoordinateSets;
    }
    if (attributes.normalSets > 0) {
        normalsOffset = w * 4 * n;
        w += 3 * attributes.normalSets;
    }
    if (attributes.colorSets > 0) {
        colorsOffset = w * 4 * n;
        w += 4 * attributes.colorSets;
    }
    if (attributes.matrixPaletteSets > 0) {
        matrixIndicesOffset = w * 4 * n;
        matrixWeightsOffset = (w + attributes.matrixPaletteSets) * 4 * n;
        w += 5 * attributes.matrixPaletteSets;
    }
    wordsPerVertex = w;
    size_t words = static_cast<size_t>(n > 0 ? n : 0) * static_cast<size_t>(w);
    vertexData = new uint32_t[words > 0 ? words : 1]();
}

VertexBuffer::VertexBuffer(tFixed* positions, tFixed* normals, tFixed* textureCoordinates, tFixed* colors, int count)
    : dataChanged(true),
      vertexCount(count),
      wordsPerVertex(0),
      vertexData(nullptr),
      matrixIndicesOffset(-1),
      matrixWeightsOffset(-1),
      paletteMatrixCount(0),
      positionsOffset(-1),
      positionsArray(positions),
      textureCoordinatesOffset(-1),
      textureCoordinatesArray(textureCoordinates),
      normalsOffset(-1),
      normalsArray(normals),
      colorsOffset(-1),
      colorsArray(colors)
{
}

VertexBuffer::~VertexBuffer()
{
    delete[] vertexData;
}

tFixed* VertexBuffer::channel(int32_t offset, tFixed* array, int set, int wordsPerSet) const
{
    if (vertexData == nullptr) {
        return array;
    }
    unsigned char* base = reinterpret_cast<unsigned char*>(vertexData);
    return reinterpret_cast<tFixed*>(base + offset + static_cast<ptrdiff_t>(set) * vertexCount * wordsPerSet * 4);
}

tFixed* VertexBuffer::getPositions(int set) { return channel(positionsOffset, positionsArray, set, 3); }
const tFixed* VertexBuffer::getPositions(int set) const { return channel(positionsOffset, positionsArray, set, 3); }
tFixed* VertexBuffer::getTextureCoordinates(int set)
{
    return channel(textureCoordinatesOffset, textureCoordinatesArray, set, 2);
}
const tFixed* VertexBuffer::getTextureCoordinates(int set) const
{
    return channel(textureCoordinatesOffset, textureCoordinatesArray, set, 2);
}
tFixed* VertexBuffer::getNormals(int set) { return channel(normalsOffset, normalsArray, set, 3); }
const tFixed* VertexBuffer::getNormals(int set) const { return channel(normalsOffset, normalsArray, set, 3); }
tFixed* VertexBuffer::getColors(int set) { return channel(colorsOffset, colorsArray, set, 4); }
const tFixed* VertexBuffer::getColors(int set) const { return channel(colorsOffset, colorsArray, set, 4); }

uint8_t* VertexBuffer::getMatrixIndices()
{
    return reinterpret_cast<uint8_t*>(vertexData) + matrixIndicesOffset;
}

tFixed* VertexBuffer::getMatrixWeights()
{
    return reinterpret_cast<tFixed*>(reinterpret_cast<uint8_t*>(vertexData) + matrixWeightsOffset);
}

void VertexBuffer::printVertexPositions(int n) const
{
    const tFixed* p = getPositions(0);
    const int stride = vertexData != nullptr ? 3 : 8; // words per vertex
    std::ostringstream text;
    text << "VertexPositions=\n{\n";
    for (int i = 0; i < n; ++i) {
        const tFixed* v = p + static_cast<ptrdiff_t>(i) * stride;
        text << "   v" << i << "= " << static_cast<float>(v[0].raw()) / 65536.0f << ","
             << static_cast<float>(v[1].raw()) / 65536.0f << "," << static_cast<float>(v[2].raw()) / 65536.0f
             << "\n";
    }
    text << "}\n";
    Debug::write(text.str(), 1);
}

} // namespace Tolvane
