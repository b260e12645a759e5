/*
 * Writes each trace message as one flushed line to a stream that it does not copy, so the stream
 * must outlive it.
 */
#include <Tolvane/Foundation/StreamTraceListener.h>

namespace Tolvane {

StreamTraceListener::StreamTraceListener(std::ostream& stream, uint32_t categoryMask)
    : TraceListener(categoryMask), stream(stream)
{
}

void StreamTraceListener::writeMessage(const std::string& message)
{
    stream << message << std::endl;
}

} // namespace Tolvane
