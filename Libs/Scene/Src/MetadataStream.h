#ifndef TOLVANE_METADATASTREAM_H
#define TOLVANE_METADATASTREAM_H

// Fields of the metadata directory files (".tex", ".chr"); each is false when the
// data ends first.  Internal to the scene code.

#include <cstdint>
#include <istream>
#include <string>

namespace Tolvane {
namespace MetadataStream {

inline bool readByte(std::istream& in, unsigned& value)
{
    char c;
    if (!in.get(c)) {
        return false;
    }
    value = static_cast<unsigned char>(c);
    return true;
}

// Little-endian.
inline bool readInt(std::istream& in, int32_t& value)
{
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4)) {
        return false;
    }
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

// A length byte and that many bytes.
inline bool readString(std::istream& in, std::string& s)
{
    unsigned length;
    if (!readByte(in, length)) {
        return false;
    }
    s.assign(length, '\0');
    return length == 0 || bool(in.read(&s[0], std::streamsize(length)));
}

} // namespace MetadataStream
} // namespace Tolvane

#endif
