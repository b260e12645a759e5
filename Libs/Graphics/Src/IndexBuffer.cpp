/*
 * Holds 16-bit indices either in its own zero-filled array or in a caller's array, which it does
 * not free.
 */
#include <Tolvane/Graphics/IndexBuffer.h>

namespace Tolvane {

// A negative count gives 0 indices; at least one element is allocated, so indexData is not null
// for this constructor.
IndexBuffer::IndexBuffer(int count)
    : indexCount(count < 0 ? 0 : count), indexData(new unsigned short[count < 1 ? 1 : count]()),
      externalIndices(nullptr)
{
}

IndexBuffer::IndexBuffer(int count, unsigned short* indices)
    : indexCount(count < 0 ? 0 : count), indexData(nullptr), externalIndices(indices)
{
}

// Bindings are released before the owned array is freed.
IndexBuffer::~IndexBuffer()
{
    releaseBindings();
    delete[] indexData;
}

} // namespace Tolvane
