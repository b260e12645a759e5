#ifndef TOLVANE_DEBUGKOXTRACELISTENER_H
#define TOLVANE_DEBUGKOXTRACELISTENER_H

#include <Tolvane/Foundation/TraceListener.h>

#include <CDebugKox.h>

namespace Tolvane {

// Writes trace messages to the platform's debug output (module 4, level 4).
class DebugKoxTraceListener : public TraceListener {
public:
    explicit DebugKoxTraceListener(uint32_t categoryMask);

    void writeMessage(const std::string& message) override;
    Quendral::Kavo::tDebugLevel convertDebugLevel(uint32_t category) const;

private:
    Quendral::Kavo::CDebugKox debugKox;
};

} // namespace Tolvane

#endif
