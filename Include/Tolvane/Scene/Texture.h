#ifndef TOLVANE_TEXTURE_H
#define TOLVANE_TEXTURE_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Graphics/Binding.h>
#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Scene/PixelFormat.h>

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class GraphicsRenderer;
class Texture;
typedef boost::shared_ptr<Texture> TexturePtr;

// A two-dimensional pixel buffer in one of the six pixel formats, with the sampling
// settings the renderer applies when it uploads it.
//
// The buffer is one allocation: for a paletted texture the 256 RGBA palette entries
// (1024 bytes) come first, then the rows; otherwise the rows alone.  Rows are packed,
// row 0 is the top row.  Every change of pixels or palette first releases the copies
// renderers hold, so the next draw uploads the texture again.
//
// Pixel access does not check bounds: callers keep x, y and palette indices in range.
class Texture : public Object, public Binding<GraphicsRenderer> {
    TOLVANE_RTTI(Texture, Object)
public:
    typedef ColorRGBA<unsigned char> Color;

    // An empty 0 x 0 texture with no buffer.
    Texture();
    // Copies getByteSize() bytes from data (palette first for a paletted texture).
    Texture(int width, int height, PixelFormat::Type format, const void* data);
    // When clear is set every byte of the buffer, palette included, is fill; otherwise
    // the contents are left as allocated.
    Texture(int width, int height, PixelFormat::Type format, bool clear, unsigned char fill);
    ~Texture() override;

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // False when width x height x bytes per pixel does not fit the buffer size type
    // (or a size is negative).  Such a texture is made 0 x 0 instead.
    static bool isValidSize(int width, int height, PixelFormat::Type format);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDimension() const { return dimension; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    PixelFormat::Type getFormat() const { return format; }
    int getStride() const { return stride; }
    int getByteSize() const { return byteSize; }
    unsigned char* getBuffer() { return buffer; }
    const unsigned char* getBuffer() const { return buffer; }
    // Null unless paletted.
    const unsigned char* getPalette() const { return palette; }
    unsigned char* getPixels() { return pixels; }
    const unsigned char* getPixels() const { return pixels; }

    Color getPixel(int x, int y) const;
    // Formats 2-5; nothing is written for RGB565 or a paletted texture.
    void setPixel(const Color& color, int x, int y);
    // Paletted textures: the low 8 bits of index.
    void setPixel(unsigned index, int x, int y);
    unsigned getPaletteIndex(int x, int y) const;
    Color getPaletteEntry(int i) const;
    void setPaletteEntry(const Color& color, int i);

    // Sets every byte of the buffer, palette included, to value.
    void fill(unsigned char value);
    // Same size and format, a byte copy of the whole buffer; default sampling settings.
    TexturePtr copy() const;

    // Converts the pixels in place.  Nothing happens for the current format; paletted
    // textures and paletted targets are refused.
    void convertTo(PixelFormat::Type target);
    // Copies the rectangle (sourceX, sourceY, width, height) of source to (x, y),
    // converting formats.  0 for width or height means the source's.  Clipped to
    // both textures.  Refused for a paletted destination.
    void blitTexture(const TexturePtr& source, int x, int y, int sourceX, int sourceY, int width, int height);
    // Copies a rectangle of the mask's size, only where the mask's alpha is 255.
    // The mask must be RGBA8888.
    void blitTexture(const TexturePtr& source, const TexturePtr& mask, int x, int y, int sourceX, int sourceY);
    // A new texture holding the rectangle, clipped to this texture and placed at the
    // new texture's top-left corner; what lies outside this texture is zero.
    // 0 for width or height means this texture's.
    TexturePtr copy(int x, int y, int width, int height);

    // PNG files.  fromFile converts 4-byte images to RGBA4444 and 3-byte images to
    // RGBA5551 unless the path contains "credits_text"; null when unreadable.
    static TexturePtr fromFile(const std::string& path);
    // A new, not yet shared texture, or null.  The caller owns it.
    static Texture* loadPng(const std::string& path);
    // Writes RGB888, RGBA8888 or paletted textures through an atomic replacement of
    // the file.  False when nothing was written.
    bool savePng(const std::string& path) const;
    bool save(const std::string& path) const { return savePng(path); }
    static int getImageFormat(const std::string& name);

    // Sampling settings, read by the renderer at upload.
    // Filters: 0 nearest, 1 linear, 2-5 the mipmap kinds.  Wrap: 0 clamp, 1 repeat.
    int minFilter = 0;
    int magFilter = 0;
    int wrapS = 1;
    int wrapT = 1;
    int wrapR = 1;

    typedef void (Texture::*ConversionMethod)(unsigned char* destination, int destinationBpp);
    typedef void (Texture::*BlitMethod)(const Texture& source, int x, int y, int sourceX, int sourceY, int width,
                                        int height);
    typedef void (Texture::*BlitMaskMethod)(const Texture& source, const Texture& mask, int x, int y, int sourceX,
                                            int sourceY, int maskX, int maskY, int width, int height);
    // [current * 6 + target]; null where no routine exists (paletted on either side).
    static const ConversionMethod conversionMethods[PixelFormat::COUNT * PixelFormat::COUNT];
    // [destination * 6 + source]; null for a paletted destination.
    static const BlitMethod blitMethods[PixelFormat::COUNT * PixelFormat::COUNT];
    static const BlitMaskMethod blitMaskMethods[PixelFormat::COUNT * PixelFormat::COUNT];

    template <int From, int To>
    void convertTexture(unsigned char* destination, int destinationBpp);
    template <int Destination, int Source>
    void blitTextureRoutine(const Texture& source, int x, int y, int sourceX, int sourceY, int width, int height);
    template <int Destination>
    void blitTextureIndexed(const Texture& source, int x, int y, int sourceX, int sourceY, int width, int height);
    template <int Destination, int Source>
    void blitTextureMaskRoutine(const Texture& source, const Texture& mask, int x, int y, int sourceX, int sourceY,
                                int maskX, int maskY, int width, int height);
    template <int Destination>
    void blitTextureMaskIndexed(const Texture& source, const Texture& mask, int x, int y, int sourceX, int sourceY,
                                int maskX, int maskY, int width, int height);

private:
    void allocate(int width, int height, PixelFormat::Type format);
    void setLayout(int width, int height, PixelFormat::Type format);

    int width = 0;
    int height = 0;
    int dimension = 2;
    int bytesPerPixel = 0;
    PixelFormat::Type format = PixelFormat::RGBA8888;
    int stride = 0;
    int byteSize = 0;
    unsigned char* buffer = nullptr;
    unsigned char* palette = nullptr;
    unsigned char* pixels = nullptr;
};

} // namespace Tolvane

#endif
