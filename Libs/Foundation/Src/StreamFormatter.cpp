/*
 * Writes a format string to a stream, copying literal text and replacing each {index:T}
 * placeholder with the next variadic argument, where T is F for a double, N for an int and C for a
 * character. getType parses one placeholder and reports a malformed one through Debug assertions.
 * The index is parsed but ignored, so arguments are consumed strictly in placeholder order.
 */
#include <Tolvane/Foundation/StreamFormatter.h>

#include <Tolvane/Foundation/Debug.h>

namespace Tolvane {

std::pair<int32_t, int32_t> StreamFormatter::getType(const std::string& s)
{
    const std::pair<int32_t, int32_t> invalid(0, INVALID);
    // Five characters is the shortest placeholder, as in "{0:N}".
    if (s.size() < 5) {
        Debug::assertion(false, "Format string not valid");
        return invalid;
    }
    const std::size_t colon = s.find(':', 1);
    if (colon == std::string::npos) {
        Debug::assertion(false, "Missing type specifier, no semicolon found");
        return invalid;
    }
    if (colon == 1) {
        Debug::assertion(false, "Index not found");
        return invalid;
    }
    int32_t index = 0;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') {
            Debug::assertion(false, "Index not found");
            return invalid;
        }
        if (index < 100000000) { // the index is not used; keep it from overflowing
            index = index * 10 + (c - '0');
        }
    }
    int32_t type = INVALID;
    // Only the first character after the colon counts; in "{12:Fx}" the x is ignored and the
    // result is (12, FLOAT).
    switch (colon + 1 < s.size() ? s[colon + 1] : '\0') {
    case 'F':
        type = FLOAT;
        break;
    case 'N':
        type = NUMBER;
        break;
    case 'C':
        type = CHARACTER;
        break;
    default:
        Debug::assertion(false, "Invalid type specified");
        return invalid;
    }
    return std::make_pair(index, type);
}

void StreamFormatter::format(std::ostream& stream, const std::string& format, va_list args)
{
    const std::size_t length = format.size();
    std::size_t p = 0;
    while (p < length) {
        if (format[p] == '{') {
            const std::size_t close = format.find('}', p);
            if (close == std::string::npos) {
                Debug::assertion(false, "No ending brace was found in the format string");
                // The unmatched tail is written out as literal text.
                stream << format.substr(p);
                return;
            }
            const std::pair<int32_t, int32_t> placeholder = getType(format.substr(p, close - p + 1));
            switch (placeholder.second) {
            case CHARACTER:
                // A char argument arrives promoted to int, so an int is read and cut to its low
                // byte.
                stream << static_cast<char>(va_arg(args, int) & 0xFF);
                break;
            case NUMBER:
                stream << va_arg(args, int);
                break;
            case FLOAT:
                // Float arguments are promoted to double by the variadic call, so a double is read
                // for F.
                stream << va_arg(args, double);
                break;
            default:
                // Malformed: the values can no longer be matched; stop reading them.
                stream << format.substr(p);
                return;
            }
            p = close + 1;
        } else {
            std::size_t next = format.find('{', p);
            if (next == std::string::npos) {
                next = length;
            }
            stream.write(format.data() + p, static_cast<std::streamsize>(next - p));
            p = next;
        }
    }
}

} // namespace Tolvane
