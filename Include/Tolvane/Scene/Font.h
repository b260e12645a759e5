#ifndef TOLVANE_FONT_H
#define TOLVANE_FONT_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Scene/Texture.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace Tolvane {

class Font;
typedef boost::shared_ptr<Font> FontPtr;

// A TrueType face opened at one pixel height, with a cache of rendered glyphs.
// Text is a string of bytes; each byte (0-255) is looked up in the face's
// Unicode character map, so strings are Latin-1.
//
// All faces share one FreeType library, opened by the first fromFile and closed
// with the last font that holds a face.  Opening and destroying fonts is safe from
// the loading thread and the main thread at once; one font is used by one thread
// at a time (glyph cache and face are not locked).
class Font : public Object {
public:
    // A rendered glyph.  `top` is measured from the top of the line.
    struct Glyph {
        unsigned int index = 0;
        int left = 0;
        int top = 0;
        int advance = 0;
        int width = 0;
        int rows = 0;
        std::vector<unsigned char> bitmap; // rows x width coverage bytes, no padding
    };
    typedef boost::shared_ptr<Glyph> GlyphPtr;

    // Null when FreeType cannot start or the file is not a font.
    static FontPtr fromFile(const std::string& path, int pixelHeight);

    // Wraps a face whose pixel size is set; takes ownership of it.
    Font(FT_FaceRec_* face, int pixelHeight);
    // A font without a face: its glyphs are the ones given to addGlyph (generated
    // glyph sets and tests).  Counts no library use.
    Font(int lineHeight, int ascender, int spaceWidth);
    ~Font() override;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The cached glyph of a character code, rendered on first use; null when the
    // face has none or it cannot be loaded or rendered.
    GlyphPtr getGlyph(unsigned long code) const;
    // Puts a glyph into the cache (replacing any for that code).  Its bitmap holds
    // rows x width bytes.
    void addGlyph(unsigned long code, const GlyphPtr& glyph);

    // Width of the string as drawText advances the pen; 0 for "".
    int getWidth(const std::string& text) const;
    // Draws the string with the top of its line at row y.  Pixels outside the
    // texture are not written.
    void drawText(const std::string& text, const TexturePtr& texture, int x, int y,
                  const ColorRGBA<unsigned char>& color) const;
    void drawGlyph(const GlyphPtr& glyph, const TexturePtr& texture, int x, int y,
                   const ColorRGBA<unsigned char>& color) const;
    // Kerning in whole pixels; 0 without kerning or when either glyph is null.
    int getKerningDistance(const GlyphPtr& first, const GlyphPtr& second) const;

    // The FreeType library handle shared by all fonts, null while no font has a
    // face; and the number of fonts that hold a face.
    static bool isLibraryOpen();
    static int getFontCount();

    int lineHeight = 0;
    int spaceWidth = 0;
    int ascender = 0;
    bool hasKerning = false;

private:
    int kerning(const GlyphPtr& previous, const GlyphPtr& current) const;

    FT_FaceRec_* face = nullptr;
    mutable std::map<unsigned long, GlyphPtr> glyphs;

    static std::recursive_mutex libraryLock;
    static FT_LibraryRec_* library;
    static int fontCount;
};

} // namespace Tolvane

#endif
