// Pixel-format conversion, blits and rectangular copies of Texture.

#include <Tolvane/Scene/Texture.h>

#include <Tolvane/Foundation/Debug.h>

#include "PixelCodec.h"

#include <algorithm>
#include <cstring>

namespace Tolvane {

using PixelCodec::Codec;

// Converts every pixel in order from From to To, stepping the source by From's size and the
// destination by destinationBpp; treating the image as width times height packed pixels relies on
// setLayout's stride having no row padding. transfer takes the destination format first.
template <int From, int To>
void Texture::convertTexture(unsigned char* destination, int destinationBpp)
{
    const unsigned char* s = pixels;
    unsigned char* d = destination;
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i) {
        PixelCodec::transfer<To, From>(d, s);
        s += Codec<From>::BPP;
        d += destinationBpp;
    }
}

template <int Destination, int Source>
void Texture::blitTextureRoutine(const Texture& source, int x, int y, int sourceX, int sourceY, int w, int h)
{
    // Rows advance by each texture's own stride, so the two may differ in width; the rectangle
    // must already be clipped to both, and a negative w copies nothing.
    const unsigned char* sRow = source.pixels + sourceY * source.stride + sourceX * Codec<Source>::BPP;
    unsigned char* dRow = pixels + y * stride + x * Codec<Destination>::BPP;
    for (int row = 0; row < h; ++row) {
        PixelCodec::transferRow<Destination, Source>(dRow, sRow, size_t(std::max(w, 0)));
        sRow += source.stride;
        dRow += stride;
    }
}

template <int Destination>
void Texture::blitTextureIndexed(const Texture& source, int x, int y, int sourceX, int sourceY, int w, int h)
{
    const unsigned char* pal = source.palette;
    // Index rows hold one byte per pixel, so sourceX is added unscaled; each index picks four
    // palette bytes read as RGBA8888 and written in the destination format.
    const unsigned char* sRow = source.pixels + sourceY * source.stride + sourceX;
    unsigned char* dRow = pixels + y * stride + x * Codec<Destination>::BPP;
    for (int row = 0; row < h; ++row) {
        const unsigned char* s = sRow;
        unsigned char* d = dRow;
        for (int col = 0; col < w; ++col) {
            Codec<Destination>::write(d, Codec<PixelFormat::RGBA8888>::read(pal + *s * 4));
            ++s;
            d += Codec<Destination>::BPP;
        }
        sRow += source.stride;
        dRow += stride;
    }
}

template <int Destination, int Source>
void Texture::blitTextureMaskRoutine(const Texture& source, const Texture& mask, int x, int y, int sourceX, int sourceY,
                                     int maskX, int maskY, int w, int h)
{
    const unsigned char* sRow = source.pixels + sourceY * source.stride + sourceX * Codec<Source>::BPP;
    // The mask steps by its own bytes per pixel and stride, so it may be wider than the rectangle
    // and than source or destination.
    const unsigned char* mRow = mask.pixels + maskY * mask.stride + maskX * mask.bytesPerPixel;
    unsigned char* dRow = pixels + y * stride + x * Codec<Destination>::BPP;
    for (int row = 0; row < h; ++row) {
        const unsigned char* s = sRow;
        const unsigned char* m = mRow;
        unsigned char* d = dRow;
        for (int col = 0; col < w; ++col) {
            // Only a mask byte 3 of exactly 255 copies the pixel; any other value, even 254,
            // leaves the destination as it was, with no blending.
            if (m[3] == 255) {
                PixelCodec::transfer<Destination, Source>(d, s);
            }
            s += Codec<Source>::BPP;
            m += mask.bytesPerPixel;
            d += Codec<Destination>::BPP;
        }
        sRow += source.stride;
        mRow += mask.stride;
        dRow += stride;
    }
}

template <int Destination>
void Texture::blitTextureMaskIndexed(const Texture& source, const Texture& mask, int x, int y, int sourceX, int sourceY,
                                     int maskX, int maskY, int w, int h)
{
    const unsigned char* pal = source.palette;
    const unsigned char* sRow = source.pixels + sourceY * source.stride + sourceX;
    const unsigned char* mRow = mask.pixels + maskY * mask.stride + maskX * mask.bytesPerPixel;
    unsigned char* dRow = pixels + y * stride + x * Codec<Destination>::BPP;
    for (int row = 0; row < h; ++row) {
        const unsigned char* s = sRow;
        const unsigned char* m = mRow;
        unsigned char* d = dRow;
        for (int col = 0; col < w; ++col) {
            // Same rule as the direct mask blit, with the colour taken from the source palette.
            if (m[3] == 255) {
                Codec<Destination>::write(d, Codec<PixelFormat::RGBA8888>::read(pal + *s * 4));
            }
            ++s;
            m += mask.bytesPerPixel;
            d += Codec<Destination>::BPP;
        }
        sRow += source.stride;
        mRow += mask.stride;
        dRow += stride;
    }
}

// Table rows: one per first format (current / destination), columns the second.
#define TOLVANE_CONVERT_ROW(F)                                                                                         \
    nullptr, &Texture::convertTexture<F, 1>, &Texture::convertTexture<F, 2>, &Texture::convertTexture<F, 3>,           \
        &Texture::convertTexture<F, 4>, &Texture::convertTexture<F, 5>

// Looked up as current format times COUNT plus target. The null entries are the first row and
// first column, the paletted positions as the blit tables' column 0 shows, which convertTo refuses
// before the lookup; diagonal entries exist but are never reached, since a matching format returns
// early.
const Texture::ConversionMethod Texture::conversionMethods[PixelFormat::COUNT * PixelFormat::COUNT] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    TOLVANE_CONVERT_ROW(1),
    TOLVANE_CONVERT_ROW(2),
    TOLVANE_CONVERT_ROW(3),
    TOLVANE_CONVERT_ROW(4),
    TOLVANE_CONVERT_ROW(5)};

#define TOLVANE_BLIT_ROW(D)                                                                                            \
    &Texture::blitTextureIndexed<D>, &Texture::blitTextureRoutine<D, 1>, &Texture::blitTextureRoutine<D, 2>,           \
        &Texture::blitTextureRoutine<D, 3>, &Texture::blitTextureRoutine<D, 4>, &Texture::blitTextureRoutine<D, 5>

// Row is the destination format, column the source: column 0 uses the palette-resolving routine,
// and row 0, a paletted destination, is null because blitTexture refuses it first.
const Texture::BlitMethod Texture::blitMethods[PixelFormat::COUNT * PixelFormat::COUNT] = {nullptr,
                                                                                           nullptr,
                                                                                           nullptr,
                                                                                           nullptr,
                                                                                           nullptr,
                                                                                           nullptr,
                                                                                           TOLVANE_BLIT_ROW(1),
                                                                                           TOLVANE_BLIT_ROW(2),
                                                                                           TOLVANE_BLIT_ROW(3),
                                                                                           TOLVANE_BLIT_ROW(4),
                                                                                           TOLVANE_BLIT_ROW(5)};

#define TOLVANE_BLIT_MASK_ROW(D)                                                                                       \
    &Texture::blitTextureMaskIndexed<D>, &Texture::blitTextureMaskRoutine<D, 1>,                                       \
        &Texture::blitTextureMaskRoutine<D, 2>, &Texture::blitTextureMaskRoutine<D, 3>,                                \
        &Texture::blitTextureMaskRoutine<D, 4>, &Texture::blitTextureMaskRoutine<D, 5>

// Same layout as blitMethods, choosing the masked routines.
const Texture::BlitMaskMethod Texture::blitMaskMethods[PixelFormat::COUNT * PixelFormat::COUNT] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    TOLVANE_BLIT_MASK_ROW(1),
    TOLVANE_BLIT_MASK_ROW(2),
    TOLVANE_BLIT_MASK_ROW(3),
    TOLVANE_BLIT_MASK_ROW(4),
    TOLVANE_BLIT_MASK_ROW(5)};

#undef TOLVANE_CONVERT_ROW
#undef TOLVANE_BLIT_ROW
#undef TOLVANE_BLIT_MASK_ROW

void Texture::convertTo(PixelFormat::Type target)
{
    // Same format: nothing changes and bindings are kept.
    if (target == format) {
        return;
    }
    if (format == PixelFormat::PALETTED) {
        Debug::assertion(false, "Converting palettized textures not supported");
        return;
    }
    if (target == PixelFormat::PALETTED) {
        Debug::assertion(false, "Converting to a palettized texture is not supported");
        return;
    }
    const int newBpp = PixelFormat::getBytesPerPixel(target);
    // Refuses a format with no byte size, or one whose buffer at this size would not fit an int,
    // leaving the texture unchanged.
    if (newBpp == 0 || !isValidSize(width, height, target)) {
        Debug::assertion(false, "Unsupported pixel format");
        return;
    }
    releaseBindings();
    // No palette bytes: neither side is paletted here.
    const size_t newSize = size_t(width) * size_t(height) * size_t(newBpp);
    unsigned char* newBuffer = newSize > 0 ? new unsigned char[newSize] : nullptr;
    // A texture of zero pixels gets no buffer, only the new layout.
    if (newSize > 0) {
        (this->*conversionMethods[format * PixelFormat::COUNT + target])(newBuffer, newBpp);
    }
    // Freed only after the conversion has read from it; setLayout then recomputes bytes per pixel,
    // stride and byteSize for the new format.
    delete[] buffer;
    buffer = newBuffer;
    palette = nullptr;
    pixels = newBuffer;
    setLayout(width, height, target);
}

void Texture::blitTexture(const TexturePtr& source, int x, int y, int sourceX, int sourceY, int w, int h)
{
    if (format == PixelFormat::PALETTED) {
        Debug::assertion(false, "Texture contains a palette");
        return;
    }
    if (!source) {
        return;
    }
    releaseBindings();
    // Zero means the full source extent; negative values are kept and clip to nothing.
    if (w == 0) {
        w = source->width;
    }
    if (h == 0) {
        h = source->height;
    }
    // Clip to this texture.
    int x0 = std::max(x, 0);
    int y0 = std::max(y, 0);
    // Whatever was cut off the destination's left or top edge is skipped in the source too:
    // destination width 100, x -10, w 30 and sourceX 0 give x0 0, sourceX 10 and copyW 20.
    sourceX += x0 - x;
    sourceY += y0 - y;
    int copyW = std::min(x + w, width) - x0;
    int copyH = std::min(y + h, height) - y0;
    // And to the source, so a rectangle reaching beyond it reads nothing outside.
    if (sourceX < 0) {
        // A negative source start moves the destination start right by the same amount: sourceX -5
        // shifts x0 by 5, cuts 5 columns and reads from column 0.
        x0 -= sourceX;
        copyW += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        y0 -= sourceY;
        copyH += sourceY;
        sourceY = 0;
    }
    // Caps the rectangle at what is left of the source to the right and below.
    copyW = std::min(copyW, source->width - sourceX);
    copyH = std::min(copyH, source->height - sourceY);
    if (copyW <= 0 || copyH <= 0) {
        return;
    }
    (this->*blitMethods[format * PixelFormat::COUNT + source->format])(*source, x0, y0, sourceX, sourceY, copyW, copyH);
}

void Texture::blitTexture(const TexturePtr& source, const TexturePtr& mask, int x, int y, int sourceX, int sourceY)
{
    if (format == PixelFormat::PALETTED) {
        Debug::assertion(false, "Texture contains a palette");
        return;
    }
    // The mask routines read byte 3 of each mask pixel, so a mask of any other pixel size is
    // refused.
    if (!mask || mask->bytesPerPixel != 4) {
        Debug::assertion(false, "Mask doesn't contain an alpha channel");
        return;
    }
    if (!source) {
        return;
    }
    releaseBindings();
    int x0 = std::max(x, 0);
    int y0 = std::max(y, 0);
    // dx and dy are the offsets into the mask, equal to what was clipped; the mask's size sets the
    // rectangle, e.g. a 16-wide mask at x -4 gives x0 0, dx 4 and copyW 12.
    int dx = x0 - x;
    int dy = y0 - y;
    int copyW = std::min(x + mask->width, width) - x0;
    int copyH = std::min(y + mask->height, height) - y0;
    sourceX += dx;
    sourceY += dy;
    // Keep the source rectangle inside the source.
    if (sourceX < 0) {
        x0 -= sourceX;
        // dx moves with x0, keeping mask and destination aligned; since copyW never exceeds the
        // mask width minus dx, the mask needs no clipping of its own.
        dx -= sourceX;
        copyW += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        y0 -= sourceY;
        dy -= sourceY;
        copyH += sourceY;
        sourceY = 0;
    }
    copyW = std::min(copyW, source->width - sourceX);
    copyH = std::min(copyH, source->height - sourceY);
    if (copyW <= 0 || copyH <= 0) {
        return;
    }
    (this->*blitMaskMethods[format * PixelFormat::COUNT + source->format])(*source, *mask, x0, y0, sourceX, sourceY, dx,
                                                                           dy, copyW, copyH);
}

TexturePtr Texture::copy(int x, int y, int w, int h)
{
    if (w == 0) {
        w = width;
    }
    if (h == 0) {
        h = height;
    }
    // Width 64, x 50, w 20: x0 50 and copyW 14, so the result is 20 wide, cleared, and its last 6
    // columns stay zero.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int copyW = std::min(width, x + w) - x0;
    const int copyH = std::min(height, y + h) - y0;
    // What the source does not cover stays zero.
    const bool whole = copyW == w && copyH == h;
    TexturePtr result(new Texture(w, h, format, !whole, 0));
    // Sizes differ when the requested size was rejected, for example a negative width, and the
    // result is then empty.
    if (copyW <= 0 || copyH <= 0 || result->width != w || result->height != h) {
        return result;
    }
    if (format == PixelFormat::PALETTED) {
        // Blits refuse paletted destinations: copy palette and index rows directly.
        std::memcpy(result->palette, palette, 256 * 4);
        // One index byte per pixel, so each row copies copyW bytes, and the palette is copied
        // whole.
        for (int row = 0; row < copyH; ++row) {
            std::memcpy(result->pixels + row * result->stride, pixels + (y0 + row) * stride + x0,
                        static_cast<size_t>(copyW));
        }
        return result;
    }
    // Non-paletted data goes through blitTexture with the same format on both sides, into the
    // result's top-left corner.
    result->blitTexture(getSharedPointer(), 0, 0, x0, y0, copyW, copyH);
    return result;
}

} // namespace Tolvane
