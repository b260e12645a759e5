#ifndef SNORVEL_FIXEDTEXT_H
#define SNORVEL_FIXEDTEXT_H

#include <cstddef>
#include <string>

namespace Tolvane {

// Text in the fixed-width fields of the save records.  A field always ends in a
// terminator and is zero after it.
class FixedText {
public:
    // Names (16-byte fields): text past width - 1 bytes is cut (never inside a
    // UTF-8 character).
    static void setCut(char* field, std::size_t width, const std::string& text);
    // File names (128-byte fields): text of width bytes or more is refused and the
    // field is left as it was; returns whether the text was stored.
    static bool setOrRefuse(char* field, std::size_t width, const std::string& text);
    // The text of a field, read no further than its width.
    static std::string get(const char* field, std::size_t width);
    // Forces the terminator into the last byte and zeros everything after the
    // first terminator.
    static void terminate(char* field, std::size_t width);

    template <std::size_t N>
    static void setCut(char (&field)[N], const std::string& text)
    {
        setCut(field, N, text);
    }
    template <std::size_t N>
    static bool setOrRefuse(char (&field)[N], const std::string& text)
    {
        return setOrRefuse(field, N, text);
    }
    template <std::size_t N>
    static std::string get(const char (&field)[N])
    {
        return get(field, N);
    }

private:
    FixedText() = delete;
};

} // namespace Tolvane

#endif
