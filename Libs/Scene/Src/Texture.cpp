/*
 * Owns a texture's CPU pixel buffer and its layout: width, height, format, bytes per pixel, a
 * stride with no row padding, and the total byte count. A paletted texture stores a 256-entry RGBA
 * palette at the start of the buffer followed by one index byte per pixel, with palette and pixels
 * pointing into that one buffer. Each method here that changes an existing texture's pixels calls
 * releaseBindings first. A negative size, or one whose byte count does not fit an int, gives an
 * empty texture instead.
 */
#include <Tolvane/Scene/Texture.h>

#include <Tolvane/Foundation/Debug.h>

#include "PixelCodec.h"

#include <cstring>
#include <limits>
#include <new>

namespace Tolvane {

namespace {
// 256 entries of four bytes, stored in r, g, b, a order.
const int PALETTE_BYTES = 256 * 4;
}

bool Texture::isValidSize(int width, int height, PixelFormat::Type format)
{
    const int bpp = PixelFormat::getBytesPerPixel(format);
    if (width < 0 || height < 0 || bpp == 0) {
        return false;
    }
    const int64_t extra = format == PixelFormat::PALETTED ? PALETTE_BYTES : 0;
    // In 64 bits: 40000 by 40000 at 4 bytes is 6.4 billion, above the int range, so it is
    // rejected.
    const int64_t size = int64_t(width) * int64_t(height) * bpp + extra;
    return size <= std::numeric_limits<int>::max();
}

Texture::Texture()
{
    setLayout(0, 0, PixelFormat::RGBA8888);
}

Texture::Texture(int w, int h, PixelFormat::Type f, const void* data)
{
    allocate(w, h, f);
    // data must hold byteSize bytes, including the palette for a paletted format.
    if (data != nullptr && byteSize > 0 && buffer != nullptr) {
        std::memcpy(buffer, data, static_cast<size_t>(byteSize));
    }
}

Texture::Texture(int w, int h, PixelFormat::Type f, bool clear, unsigned char fill)
{
    allocate(w, h, f);
    if (clear && byteSize > 0 && buffer != nullptr) {
        std::memset(buffer, fill, static_cast<size_t>(byteSize));
    }
}

void Texture::fill(unsigned char value)
{
    releaseBindings();
    if (byteSize > 0 && buffer != nullptr) {
        std::memset(buffer, value, static_cast<size_t>(byteSize));
    }
}

Texture::~Texture()
{
    releaseBindings();
    delete[] buffer;
}

void Texture::setLayout(int w, int h, PixelFormat::Type f)
{
    width = w;
    height = h;
    format = f;
    bytesPerPixel = PixelFormat::getBytesPerPixel(f);
    // Stride is width times bytes per pixel, e.g. 10 pixels at 2 bytes give 20; the palette adds
    // its bytes to byteSize only.
    stride = w * bytesPerPixel;
    byteSize = stride * h + (f == PixelFormat::PALETTED ? PALETTE_BYTES : 0);
}

void Texture::allocate(int w, int h, PixelFormat::Type f)
{
    // A size that cannot be held (negative, or a byte count beyond the size type)
    // gives an empty texture of the format.
    if (!isValidSize(w, h, f)) {
        Debug::assertion(false, "Texture size out of range");
        w = 0;
        h = 0;
        // The format is replaced only when it has no byte size; a paletted texture of size 0 still
        // gets its palette bytes.
        if (PixelFormat::getBytesPerPixel(f) == 0) {
            f = PixelFormat::RGBA8888;
        }
    }
    setLayout(w, h, f);
    buffer = byteSize > 0 ? new unsigned char[static_cast<size_t>(byteSize)] : nullptr;
    palette = f == PixelFormat::PALETTED ? buffer : nullptr;
    pixels = f == PixelFormat::PALETTED ? buffer + PALETTE_BYTES : buffer;
}

Texture::Color Texture::getPixel(int x, int y) const
{
    using namespace PixelCodec;
    // x and y must lie inside the texture; nothing here checks them.
    const unsigned char* p = pixels + y * stride + x * bytesPerPixel;
    switch (format) {
    case PixelFormat::PALETTED:
        return getPaletteEntry(*p);
    case PixelFormat::RGB565: {
        // Read as stored, not scaled.
        unsigned w = loadWord(p);
        // Pure red comes back as 31, not 255, and pure green as 63.
        return makeColor((w >> 11) & 0x1F, (w >> 5) & 0x3F, w & 0x1F, 255);
    }
    case PixelFormat::RGB888:
        return Codec<PixelFormat::RGB888>::read(p);
    case PixelFormat::RGBA4444:
        return Codec<PixelFormat::RGBA4444>::read(p);
    case PixelFormat::RGBA5551:
        return Codec<PixelFormat::RGBA5551>::read(p);
    case PixelFormat::RGBA8888:
        return Codec<PixelFormat::RGBA8888>::read(p);
    }
    return makeColor(0, 0, 0, 0);
}

void Texture::setPixel(const Color& color, int x, int y)
{
    using namespace PixelCodec;
    releaseBindings();
    unsigned char* p = pixels + y * stride + x * bytesPerPixel;
    switch (format) {
    case PixelFormat::PALETTED:
        Debug::assertion(false, "Texture contains a palette");
        break;
    case PixelFormat::RGB565:
        break;
    case PixelFormat::RGB888:
        Codec<PixelFormat::RGB888>::write(p, color);
        break;
    case PixelFormat::RGBA4444:
        Codec<PixelFormat::RGBA4444>::write(p, color);
        break;
    case PixelFormat::RGBA5551:
        Codec<PixelFormat::RGBA5551>::write(p, color);
        break;
    case PixelFormat::RGBA8888:
        Codec<PixelFormat::RGBA8888>::write(p, color);
        break;
    }
}

void Texture::setPixel(unsigned index, int x, int y)
{
    Debug::assertion(palette != nullptr, "Texture does not contain a palette");
    releaseBindings();
    // Only the low byte is stored, so index 300 becomes 44.
    pixels[y * stride + x * bytesPerPixel] = static_cast<unsigned char>(index & 0xFF);
}

unsigned Texture::getPaletteIndex(int x, int y) const
{
    Debug::assertion(palette != nullptr, "Texture does not contain a palette");
    return pixels[y * stride + x * bytesPerPixel];
}

Texture::Color Texture::getPaletteEntry(int i) const
{
    if (palette == nullptr) {
        Debug::assertion(false, "Texture does not contain a palette");
        return PixelCodec::makeColor(0, 0, 0, 0);
    }
    // Entry i starts at byte 4 times i, so i must be 0 to 255.
    const unsigned char* e = palette + i * 4;
    return PixelCodec::makeColor(e[0], e[1], e[2], e[3]);
}

void Texture::setPaletteEntry(const Color& color, int i)
{
    if (palette == nullptr) {
        Debug::assertion(false, "Texture does not contain a palette");
        return;
    }
    releaseBindings();
    unsigned char* e = palette + i * 4;
    e[0] = color.r;
    e[1] = color.g;
    e[2] = color.b;
    e[3] = color.a;
}

TexturePtr Texture::copy() const
{
    // Not cleared, since every byte, palette included, is copied over next.
    TexturePtr result(new Texture(width, height, format, false, 0));
    if (byteSize > 0 && buffer != nullptr && result->buffer != nullptr) {
        std::memcpy(result->buffer, buffer, static_cast<size_t>(byteSize));
    }
    return result;
}

int Texture::getImageFormat(const std::string&)
{
    return 0;
}

} // namespace Tolvane
