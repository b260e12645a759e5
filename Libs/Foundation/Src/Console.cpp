/*
 * Formats text with StreamFormatter's placeholder syntax and writes it to standard output;
 * writeLine also ends the line and flushes, and a null format prints nothing.
 */
#include <Tolvane/Foundation/Console.h>

#include <Tolvane/Foundation/StreamFormatter.h>

#include <cstdarg>
#include <iostream>

namespace Tolvane {

void Console::write(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    StreamFormatter::format(std::cout, format != nullptr ? format : "", args);
    va_end(args);
}

void Console::writeLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    StreamFormatter::format(std::cout, format != nullptr ? format : "", args);
    va_end(args);
    std::cout << std::endl;
}

} // namespace Tolvane
