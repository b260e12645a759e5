/*
 * Implements the fixed-width text fields. Each writer goes through store, which copies the text
 * and zero-fills the rest of the field, so no stale bytes remain after the terminator.
 */
#include "Progress/FixedText.h"

#include <cstring>

namespace Tolvane {

namespace {

void store(char* field, std::size_t width, const char* text, std::size_t length)
{
    std::memcpy(field, text, length);
    std::memset(field + length, 0, width - length);
}

} // namespace

void FixedText::setCut(char* field, std::size_t width, const std::string& text)
{
    if (width == 0) {
        return;
    }
    // Keeps one byte for the terminator: width 16 and a 20-byte name keep at most 15 bytes.
    std::size_t length = std::min(std::strlen(text.c_str()), width - 1);
    if (length < std::strlen(text.c_str())) {
        // Step back over a cut multi-byte character.
        std::size_t end = length;
        // A byte of the form 10xxxxxx continues a UTF-8 character. With width 16 and a two-byte
        // character at bytes 14-15, end moves from 15 to its lead byte 14, so 14 bytes are kept.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        length = end;
    }
    store(field, width, text.c_str(), length);
}

bool FixedText::setOrRefuse(char* field, std::size_t width, const std::string& text)
{
    std::size_t length = std::strlen(text.c_str());
    if (width == 0 || length >= width) {
        return false;
    }
    store(field, width, text.c_str(), length);
    return true;
}

std::string FixedText::get(const char* field, std::size_t width)
{
    const void* end = std::memchr(field, 0, width);
    // With no zero inside the width, all width bytes are returned.
    std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : width;
    return std::string(field, length);
}

void FixedText::terminate(char* field, std::size_t width)
{
    if (width == 0) {
        return;
    }
    field[width - 1] = 0;
    std::size_t length = std::strlen(field);
    std::memset(field + length, 0, width - length);
}

} // namespace Tolvane
