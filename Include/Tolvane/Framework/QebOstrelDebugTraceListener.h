#ifndef TOLVANE_QEBOSTRELDEBUGTRACELISTENER_H
#define TOLVANE_QEBOSTRELDEBUGTRACELISTENER_H

#include <Tolvane/Foundation/TraceListener.h>

namespace Tolvane {

// Appends trace messages to the platform's usage log as debug-information records.
class QebOstrelDebugTraceListener : public TraceListener {
public:
    explicit QebOstrelDebugTraceListener(uint32_t categoryMask) : TraceListener(categoryMask) {}

    void writeMessage(const std::string& message) override;
};

} // namespace Tolvane

#endif
