#ifndef TOLVANE_TRACELISTENER_H
#define TOLVANE_TRACELISTENER_H

#include <cstdint>
#include <string>

namespace Tolvane {

// Receives trace messages whose category shares a bit with its mask.
class TraceListener {
public:
    explicit TraceListener(uint32_t categoryMask) : categoryMask(categoryMask) {}
    virtual ~TraceListener() {}

    // Calls writeMessage when (category & categoryMask) != 0.
    void write(const std::string& message, uint32_t category)
    {
        if (passes(category)) {
            writeMessage(message);
        }
    }

    bool passes(uint32_t category) const { return (category & categoryMask) != 0; }

    virtual void writeMessage(const std::string& message) = 0;

    uint32_t categoryMask;
};

} // namespace Tolvane

#endif
