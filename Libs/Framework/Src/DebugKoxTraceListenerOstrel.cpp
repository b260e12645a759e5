/*
 * Sends trace messages to the platform debug output at level 4, whatever level it is given.
 */
#include <Tolvane/Framework/DebugKoxTraceListener.h>

namespace Tolvane {

DebugKoxTraceListener::DebugKoxTraceListener(uint32_t categoryMask) : TraceListener(categoryMask), debugKox(4)
{
    debugKox.SetDebugLevel(4);
}

void DebugKoxTraceListener::writeMessage(const std::string& message)
{
    debugKox.DebugOut(4, "%s", message.c_str());
}

Quendral::Kavo::tDebugLevel DebugKoxTraceListener::convertDebugLevel(uint32_t) const
{
    return 4;
}

} // namespace Tolvane
