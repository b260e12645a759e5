#ifndef SAMPLETITLE_SHEET_WRITER_H
#define SAMPLETITLE_SHEET_WRITER_H

// Sprite-sheet (".tex") blocks for 512 x 512 sheets, and whole-file writing.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sheet_writer {

const int SHEET_SIZE = 512;

struct Entry {
    std::string name;
    int x0, x1, y0, y1;   // pixels in the sheet, from the top-left
    int offsetX, offsetY; // lower-left corner on the screen, pixels
};

inline void putName(std::string& out, const std::string& name)
{
    out += static_cast<char>(name.size());
    out += name;
}

inline void putInt(std::string& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

inline int32_t fixed(int pixels)
{
    return static_cast<int32_t>(static_cast<uint32_t>(pixels) << 16);
}

// One block: the sheet's image name, then its entries.
inline std::string texBlock(const std::string& sheet, const std::vector<Entry>& entries)
{
    std::string out;
    putName(out, sheet);
    putInt(out, static_cast<int32_t>(entries.size()));
    for (const Entry& e : entries) {
        putName(out, e.name);
        putInt(out, 0); // not rotated
        putInt(out, fixed(e.x0));
        putInt(out, fixed(e.x1));
        putInt(out, fixed(e.y0));
        putInt(out, fixed(e.y1));
        putInt(out, fixed(e.offsetX));
        putInt(out, fixed(e.offsetY));
    }
    return out;
}

// The whole file, or appended to what is there.
inline bool writeFile(const std::string& path, const std::string& bytes, bool append = false)
{
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace sheet_writer

#endif
