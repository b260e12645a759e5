#ifndef TOLVANE_STREAMTRACELISTENER_H
#define TOLVANE_STREAMTRACELISTENER_H

#include <Tolvane/Foundation/TraceListener.h>

#include <ostream>

namespace Tolvane {

// Writes each passed message and a line end (flushed) to a stream.
class StreamTraceListener : public TraceListener {
public:
    StreamTraceListener(std::ostream& stream, uint32_t categoryMask);

    void writeMessage(const std::string& message) override;

private:
    std::ostream& stream;
};

} // namespace Tolvane

#endif
