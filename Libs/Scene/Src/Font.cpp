/*
 * Renders text with FreeType faces into textures, caching glyph bitmaps per character code. All
 * fonts share one FreeType library. fromFile opens it on first use, each face-backed Font counts
 * itself in fontCount, and the destructor closes the library when the last such font goes, all
 * under libraryLock. getGlyph loads, renders and copies a glyph on its first request. getWidth and
 * drawText walk the text byte by byte and add kerning between glyphs, and drawGlyph writes
 * coverage-scaled color into the texture.
 */
#include <Tolvane/Scene/Font.h>

#include <Tolvane/Foundation/MissingAssets.h>

#include "FreeTypeLibrary.h"

#include <algorithm>
#include <cstring>

namespace Tolvane {

// Recursive because fromFile holds it while the Font constructor takes it again.
std::recursive_mutex Font::libraryLock;
FT_Library Font::library = nullptr;
int Font::fontCount = 0;

FontPtr Font::fromFile(const std::string& path, int pixelHeight)
{
    // Held until the font is counted, so no other thread can close the library
    // under a face that is not yet owned by a font.
    std::lock_guard<std::recursive_mutex> guard(libraryLock);
    const FreeTypeFunctions* freeType = FreeTypeLibrary();
    if (freeType == nullptr) {
        return FontPtr();
    }
    if (library == nullptr && freeType->FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return FontPtr();
    }
    FT_Face face = nullptr;
    if (freeType->FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        MissingAssets::report("font", path);
        // With no font alive the library is closed again, as it was before the call.
        if (fontCount == 0) {
            freeType->FT_Done_FreeType(library);
            library = nullptr;
        }
        return FontPtr();
    }
    // A zero width asks FreeType to match the height; a non-positive height becomes 0.
    freeType->FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight > 0 ? pixelHeight : 0));
    return FontPtr(new Font(face, pixelHeight));
}

Font::Font(FT_Face face, int /*pixelHeight*/) : face(face)
{
    {
        std::lock_guard<std::recursive_mutex> guard(libraryLock);
        ++fontCount;
    }
    // Metrics are 26.6 fixed point, so >> 6 gives whole pixels: a height of 1152 is 18.
    lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    hasKerning = FT_HAS_KERNING(face);
    // A face exists only once the library is loaded.
    const FreeTypeFunctions* freeType = FreeTypeLibrary();
    const FT_UInt space = freeType->FT_Get_Char_Index(face, 32);
    if (freeType->FT_Load_Glyph(face, space, FT_LOAD_DEFAULT) == 0) {
        spaceWidth = static_cast<int>(face->glyph->advance.x >> 6);
    }
}

// A font with no face: only glyphs given through addGlyph exist, and kerning is always 0.
Font::Font(int lineHeight, int ascender, int spaceWidth)
    : lineHeight(lineHeight), spaceWidth(spaceWidth), ascender(ascender)
{
}

Font::~Font()
{
    // Only face-backed fonts were counted, so only they lower fontCount.
    if (face != nullptr) {
        std::lock_guard<std::recursive_mutex> guard(libraryLock);
        const FreeTypeFunctions* freeType = FreeTypeLibrary();
        freeType->FT_Done_Face(face);
        face = nullptr;
        if (--fontCount == 0 && library != nullptr) {
            freeType->FT_Done_FreeType(library);
            library = nullptr;
        }
    }
    glyphs.clear();
}

bool Font::isLibraryOpen()
{
    std::lock_guard<std::recursive_mutex> guard(libraryLock);
    return library != nullptr;
}

int Font::getFontCount()
{
    std::lock_guard<std::recursive_mutex> guard(libraryLock);
    return fontCount;
}

// Replaces any glyph already cached for that code.
void Font::addGlyph(unsigned long code, const GlyphPtr& glyph)
{
    glyphs[code] = glyph;
}

// Copies the rendered bitmap row by row: FreeType rows may be padded (pitch wider
// than the width) or stored bottom-up (negative pitch).
static bool copyBitmap(const FT_Bitmap& source, Font::Glyph& glyph)
{
    const int width = static_cast<int>(source.width);
    const int rows = static_cast<int>(source.rows);
    glyph.width = width;
    glyph.rows = rows;
    // Sized and zeroed first, so even a failed copy leaves width × rows bytes.
    glyph.bitmap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
    if (width == 0 || rows == 0) {
        return true;
    }
    if (source.buffer == nullptr) {
        return false;
    }
    const int pitch = source.pitch;
    const int step = pitch < 0 ? -pitch : pitch;
    for (int r = 0; r < rows; ++r) {
        // For a negative pitch, output row r is read from row rows - 1 - r of the buffer.
        const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(pitch < 0 ? rows - 1 - r : r) * step;
        unsigned char* out = &glyph.bitmap[static_cast<std::size_t>(r) * static_cast<std::size_t>(width)];
        switch (source.pixel_mode) {
        case FT_PIXEL_MODE_GRAY:
            std::memcpy(out, row, static_cast<std::size_t>(width));
            break;
        case FT_PIXEL_MODE_MONO:
            for (int c = 0; c < width; ++c) {
                // One bit per pixel, most significant bit first: pixel 10 is in byte 1 under mask
                // 0x20.
                out[c] = (row[c >> 3] & (0x80 >> (c & 7))) != 0 ? 255 : 0;
            }
            break;
        // Other pixel modes are not copied, and the glyph counts as missing.
        default:
            return false;
        }
    }
    return true;
}

Font::GlyphPtr Font::getGlyph(unsigned long code) const
{
    auto found = glyphs.find(code);
    if (found != glyphs.end()) {
        return found->second;
    }
    if (face == nullptr) {
        return GlyphPtr();
    }
    const FreeTypeFunctions* freeType = FreeTypeLibrary();
    const FT_UInt index = freeType->FT_Get_Char_Index(face, code);
    // Index 0 is FreeType's missing-glyph index.
    if (index == 0) {
        return GlyphPtr();
    }
    // A glyph the face cannot load or render counts as missing (and is tried
    // again on the next request).
    if (freeType->FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        return GlyphPtr();
    }
    if (freeType->FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return GlyphPtr();
    }
    const FT_GlyphSlot slot = face->glyph;
    GlyphPtr glyph(new Glyph());
    glyph->index = index;
    glyph->left = slot->bitmap_left;
    // top is measured down from the line top: ascender 14 and bitmap_top 10 give 4.
    glyph->top = ascender - slot->bitmap_top;
    glyph->advance = static_cast<int>(slot->advance.x >> 6);
    if (!copyBitmap(slot->bitmap, *glyph)) {
        return GlyphPtr();
    }
    // Only glyphs that loaded and copied fully are cached.
    glyphs[code] = glyph;
    return glyph;
}

int Font::kerning(const GlyphPtr& previous, const GlyphPtr& current) const
{
    if (!hasKerning || face == nullptr || !previous || !current) {
        return 0;
    }
    const FreeTypeFunctions* freeType = FreeTypeLibrary();
    FT_Vector delta;
    if (freeType->FT_Get_Kerning(face, previous->index, current->index, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    return static_cast<int>(delta.x >> 6);
}

int Font::getKerningDistance(const GlyphPtr& first, const GlyphPtr& second) const
{
    return kerning(first, second);
}

int Font::getWidth(const std::string& text) const
{
    int pen = 0;
    GlyphPtr previous;
    // Each byte is looked up as its own code, so bytes above 127 map to codes 128 to 255. A
    // missing glyph adds nothing and breaks kerning with the next one.
    for (unsigned char c : text) {
        GlyphPtr glyph = getGlyph(c);
        if (glyph) {
            pen += kerning(previous, glyph) + glyph->advance;
        }
        previous = glyph;
    }
    return pen;
}

void Font::drawText(const std::string& text, const TexturePtr& texture, int x, int y,
                    const ColorRGBA<unsigned char>& color) const
{
    // pen is where the next glyph's advance box starts, and y is the line top that glyph->top
    // counts from.
    int pen = x;
    GlyphPtr previous;
    for (unsigned char c : text) {
        GlyphPtr glyph = getGlyph(c);
        if (glyph) {
            const int k = kerning(previous, glyph);
            drawGlyph(glyph, texture, pen + k, y, color);
            pen += k + glyph->advance;
        }
        previous = glyph;
    }
}

void Font::drawGlyph(const GlyphPtr& glyph, const TexturePtr& texture, int x, int y,
                     const ColorRGBA<unsigned char>& color) const
{
    // A glyph whose bitmap is shorter than width × rows is not drawn.
    if (!glyph || !texture ||
        glyph->bitmap.size() < static_cast<std::size_t>(glyph->width) * static_cast<std::size_t>(glyph->rows)) {
        return;
    }
    const int x0 = x + glyph->left;
    const int y0 = y + glyph->top;
    const int x1 = std::min(x0 + glyph->width, texture->getWidth());
    const int y1 = std::min(y0 + glyph->rows, texture->getHeight());
    // Every edge clips, the left one included.
    const int firstColumn = std::max(x0, 0);
    const int firstRow = std::max(y0, 0);
    for (int r = firstRow; r < y1; ++r) {
        const unsigned char* row =
            &glyph->bitmap[static_cast<std::size_t>(r - y0) * static_cast<std::size_t>(glyph->width)];
        for (int c = firstColumn; c < x1; ++c) {
            const unsigned a = row[c - x0];
            if (a != 0) {
                // Color is scaled by coverage, so a = 128 with red 255 gives 128, and alpha is the
                // coverage itself; zero-coverage pixels are left untouched.
                texture->setPixel(ColorRGBA<unsigned char>(static_cast<unsigned char>(a * color.r / 255),
                                                           static_cast<unsigned char>(a * color.g / 255),
                                                           static_cast<unsigned char>(a * color.b / 255),
                                                           static_cast<unsigned char>(a)),
                                  c, r);
            }
        }
    }
}

} // namespace Tolvane
