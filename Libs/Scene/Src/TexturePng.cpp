// Reading and writing PNG files as textures.

#include <Tolvane/Scene/Texture.h>

#include <Tolvane/Foundation/Debug.h>

#include "FileAtomic.h"
#include "PixelCodec.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <png.h>

namespace Tolvane {

namespace {

// libpng's messages, prefixed with the file they are about.
void pngError(png_structp png, png_const_charp message)
{
    // The error pointer is the path given when the struct was made; the long jump returns to the
    // setjmp in readPng or writePng, because a libpng error handler must not return.
    const char* path = static_cast<const char*>(png_get_error_ptr(png));
    std::fprintf(stderr, "libpng error: %s: %s\n", path ? path : "?", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp png, png_const_charp message)
{
    // Warnings are printed and decoding carries on.
    const char* path = static_cast<const char*>(png_get_error_ptr(png));
    std::fprintf(stderr, "libpng warning: %s: %s\n", path ? path : "?", message);
}

// The 16-bit format a decoded 8-bit format is kept in; the format itself when none.
PixelFormat::Type narrowed(PixelFormat::Type format)
{
    switch (format) {
    case PixelFormat::RGBA8888:
        return PixelFormat::RGBA4444;
    case PixelFormat::RGB888:
        return PixelFormat::RGBA5551;
    default:
        return format;
    }
}

// Everything between setjmp and the end of these functions is plain data: libpng
// reports errors by a long jump, which skips destructors.

// With `narrow`, an RGBA or RGB file that is not interlaced is kept as RGBA4444 or
// RGBA5551, each row converted as it is read: no full-size 8-bit copy is made.
Texture* readPng(FILE* file, const char* path, bool narrow)
{
    // The path doubles as libpng's error pointer, so messages name the file.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(path), pngError, pngWarning);
    if (png == nullptr) {
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Locals changed after setjmp and read after the long jump must be volatile to keep their
    // values; these three are what the error branch frees.
    Texture* volatile texture = nullptr;
    png_bytep* volatile rows = nullptr;
    png_bytep volatile row = nullptr;
    // Every png_error below lands here; delete and free of null do nothing, so this branch works
    // at any stage.
    if (setjmp(png_jmpbuf(png))) {
        delete texture;
        std::free(rows);
        std::free(row);
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_init_io(png, file);
#ifdef PNG_IGNORE_ADLER32
    // The chunks' CRCs already cover the compressed data.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    PixelFormat::Type format;
    // Grey and grey-with-alpha files are rejected; this path frees the structs by hand, with no
    // jump.
    switch (colorType) {
    case PNG_COLOR_TYPE_RGB:
        format = PixelFormat::RGB888;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        format = PixelFormat::RGBA8888;
        break;
    case PNG_COLOR_TYPE_PALETTE:
        format = PixelFormat::PALETTED;
        break;
    default:
        Debug::assertion(false, "Unsupported image type");
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    // The header gives unsigned 32-bit sizes, and anything above INT_MAX is refused before the
    // casts to int.
    if (width > INT_MAX || height > INT_MAX || !Texture::isValidSize(int(width), int(height), format)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    // Interlaced rows arrive in passes, each filling in the last: those are read whole.
    const PixelFormat::Type stored = narrow && interlace == PNG_INTERLACE_NONE ? narrowed(format) : format;
    // The pixel formats hold 8 bits per channel.
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // Palette indices of 1, 2 or 4 bits are unpacked to one byte each, so each pixel arrives
        // as one byte.
        png_set_packing(png);
    }
    // Lets png_read_image run every interlace pass; a non-interlaced file has a single pass, which
    // the row-by-row loop below relies on.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Allocated only after every check, so from here on the error branch deletes it.
    texture = new Texture(int(width), int(height), stored, false, 0);
    Texture* t = texture;
    const size_t rowBytes = png_get_rowbytes(png, info);
    // The transforms must leave exactly width times the bytes per pixel of format in each row,
    // e.g. 300 bytes for a 100-pixel RGB row; any other layout is refused through the error
    // branch.
    if (rowBytes != size_t(width) * size_t(PixelFormat::getBytesPerPixel(format))) {
        png_error(png, "unexpected row size");
    }
    if (stored != format) {
        // One scratch row of 8-bit pixels is read and converted at a time; at least one byte is
        // requested, so malloc never gets zero.
        row = static_cast<png_bytep>(std::malloc(rowBytes > 0 ? rowBytes : 1));
        if (row == nullptr) {
            png_error(png, "out of memory");
        }
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            // Destination rows are addressed by the texture's stride, not by rowBytes.
            unsigned char* d = t->getPixels() + size_t(y) * size_t(t->getStride());
            if (format == PixelFormat::RGBA8888) {
                PixelCodec::transferRow<PixelFormat::RGBA4444, PixelFormat::RGBA8888>(d, row, width);
            } else {
                PixelCodec::transferRow<PixelFormat::RGBA5551, PixelFormat::RGB888>(d, row, width);
            }
        }
        // On success nothing jumps, so the scratch row and the structs are freed here.
        std::free(row);
        png_destroy_read_struct(&png, &info, nullptr);
        return t;
    }
    if (format == PixelFormat::PALETTED) {
        // Entries the file does not give are zero.
        std::memset(t->getBuffer(), 0, 256 * 4);
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) != 0 && entries != nullptr) {
            // At most 256 entries are copied, each fully opaque: any transparency chunk in the
            // file is not read.
            for (int i = 0; i < count && i < 256; ++i) {
                Texture::Color c;
                c.r = entries[i].red;
                c.g = entries[i].green;
                c.b = entries[i].blue;
                c.a = 255;
                t->setPaletteEntry(c, i);
            }
        }
    }
    // Row pointers aim straight into the texture, so png_read_image decodes in place across all
    // passes.
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (height > 0 ? height : 1)));
    if (rows == nullptr) {
        png_error(png, "out of memory");
    }
    for (png_uint_32 i = 0; i < height; ++i) {
        rows[i] = t->getPixels() + size_t(i) * size_t(t->getStride());
    }
    png_read_image(png, rows);

    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return t;
}

// Only RGB888, RGBA8888 and PALETTED are written, always as 8 bits per channel and not interlaced;
// other formats and empty images return false before any libpng struct exists.
bool writePng(FILE* file, const char* path, const Texture& texture)
{
    int colorType;
    switch (texture.getFormat()) {
    case PixelFormat::RGB888:
        colorType = PNG_COLOR_TYPE_RGB;
        break;
    case PixelFormat::RGBA8888:
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    case PixelFormat::PALETTED:
        colorType = PNG_COLOR_TYPE_PALETTE;
        break;
    default:
        Debug::assertion(false, "Unsupported image type");
        return false;
    }
    if (texture.getWidth() <= 0 || texture.getHeight() <= 0) {
        return false; // PNG has no empty images
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(path), pngError, pngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(texture.getWidth()), png_uint_32(texture.getHeight()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // All 256 entries, with their alpha as a transparency chunk when any is not opaque.
        png_color entries[256];
        png_byte alpha[256];
        bool translucent = false;
        const unsigned char* p = texture.getPalette();
        // The palette is read as 256 entries of four bytes each: red, green, blue, alpha.
        for (int i = 0; i < 256; ++i) {
            entries[i].red = p[i * 4];
            entries[i].green = p[i * 4 + 1];
            entries[i].blue = p[i * 4 + 2];
            alpha[i] = p[i * 4 + 3];
            translucent = translucent || alpha[i] != 255;
        }
        png_set_PLTE(png, info, entries, 256);
        if (translucent) {
            png_set_tRNS(png, info, alpha, 256, nullptr);
        }
    }
    png_write_info(png, info);

    const int height = texture.getHeight();
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(height)));
    if (rows == nullptr) {
        png_error(png, "out of memory");
    }
    for (int i = 0; i < height; ++i) {
        // libpng's row type is not const, but writing only reads the rows.
        rows[i] = const_cast<png_bytep>(texture.getPixels()) + size_t(i) * size_t(texture.getStride());
    }
    png_write_image(png, rows);
    // Finishes the file after the last row; savePng closes the file atomically only when this
    // returns true.
    png_write_end(png, nullptr);

    std::free(rows);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

namespace {

Texture* readPngFile(const std::string& path, bool narrow)
{
    // The file is closed here once readPng returns, whatever it returned.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    Texture* texture = readPng(file, path.c_str(), narrow);
    std::fclose(file);
    return texture;
}

} // namespace

Texture* Texture::loadPng(const std::string& path)
{
    // Keeps the file's 8-bit formats; only fromFile narrows.
    return readPngFile(path, false);
}

TexturePtr Texture::fromFile(const std::string& path)
{
    // Every path is narrowed except those containing credits_text, e.g. images/credits_text.png
    // stays RGBA8888 or RGB888.
    const bool narrow = path.find("credits_text") == std::string::npos;
    TexturePtr texture(readPngFile(path, narrow));
    // What was not narrowed while read (interlaced files) is converted whole.
    if (texture && narrow) {
        // Checked by bytes per pixel, so a texture already narrowed to a 16-bit format while being
        // read is left alone.
        if (texture->getBytesPerPixel() == 4) {
            texture->convertTo(PixelFormat::RGBA4444);
        } else if (texture->getBytesPerPixel() == 3) {
            texture->convertTo(PixelFormat::RGBA5551);
        }
    }
    return texture;
}

bool Texture::savePng(const std::string& path) const
{
    // The 16-bit formats are written through an 8-bit copy.
    if (format == PixelFormat::RGB565 || format == PixelFormat::RGBA4444 || format == PixelFormat::RGBA5551) {
        // The copy is widened, so this texture keeps its format; RGB565 goes to RGB888 and the
        // other two go to RGBA8888, and the recursive call then takes the direct path.
        TexturePtr wide = copy();
        wide->convertTo(format == PixelFormat::RGB565 ? PixelFormat::RGB888 : PixelFormat::RGBA8888);
        return wide->savePng(path);
    }
    // Output goes through fopenAtomic, and only fcloseAtomic returning 0 counts as saved.
    FILE* file = fopenAtomic(path.c_str(), "wb");
    if (file == nullptr) {
        std::cout << "Could not save file " << path << std::endl;
        return false;
    }
    if (!writePng(file, path.c_str(), *this)) {
        // Leave the old file whole.
        fabortAtomic(file);
        return false;
    }
    return fcloseAtomic(file) == 0;
}

} // namespace Tolvane
