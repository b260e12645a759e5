#ifndef TOLVANE_CONSOLE_H
#define TOLVANE_CONSOLE_H

namespace Tolvane {

// Formatted output to standard output (placeholders as in StreamFormatter).
class Console {
public:
    static void write(const char* format, ...);
    // As write, then a line end and a flush.
    static void writeLine(const char* format, ...);

private:
    Console() = delete;
};

} // namespace Tolvane

#endif
