#ifndef TOLVANE_INDEXBUFFER_H
#define TOLVANE_INDEXBUFFER_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Graphics/Binding.h>

#include <cstdint>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class GraphicsRenderer;

// 16-bit vertex indices of one drawable, three per triangle: owned, or the caller's.
class IndexBuffer : public Object, public Binding<GraphicsRenderer> {
    TOLVANE_RTTI(IndexBuffer, Object)
public:
    // An owned array of count entries (zeroed; the creator writes them).  A negative
    // count is taken as 0.
    explicit IndexBuffer(int count);
    // The caller's array, which stays the caller's.
    IndexBuffer(int count, unsigned short* indices);
    // Releases every renderer's copy first.
    ~IndexBuffer() override;

    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    // The indices in use.
    unsigned short* getIndices() { return externalIndices != nullptr ? externalIndices : indexData; }
    const unsigned short* getIndices() const { return externalIndices != nullptr ? externalIndices : indexData; }

    int32_t indexCount;
    unsigned short* indexData;       // owned, or null
    unsigned short* externalIndices; // the caller's, or null
};

typedef boost::shared_ptr<IndexBuffer> IndexBufferPtr;

} // namespace Tolvane

#endif
