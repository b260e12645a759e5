#ifndef TOLVANE_TEXT_H
#define TOLVANE_TEXT_H

#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Plane.h>

#include <string>
#include <vector>

namespace Tolvane {

// Word-wrapped text of one colour on a plane of width x height pixels centred on
// its origin.  Every setText renders a new texture (the smallest powers of two
// that hold the plane; the plane shows its top-left width x height pixels).
//
// Alignments: 0 left / top, 2 right / bottom, anything else centred.  Set them
// before the first setText.
class Text : public Plane {
public:
    struct TextLine {
        int first = 0; // index of the first word
        int end = 0;   // one past the last word
        int width = 0; // pixels
    };

    Text(FontPtr font, int width, int height, const ColorRGBA<unsigned char>& color);
    ~Text() override;

    void setText(const std::string& text);
    void setColor(const ColorRGBA<unsigned char>& color);
    // Lays the string out and replaces the texture of unit 0.
    void createTexture();

    // Appends the words of text, split at any of the delimiter characters.
    static void tokenizeString(const std::string& text, std::vector<std::string>& words, const std::string& delimiters);
    // Greedy filling of lines `width` pixels wide with words of the given widths
    // and `spaceWidth` between words.  A word wider than the line gets a line of
    // its own.
    static std::vector<TextLine> fillLines(const std::vector<int>& wordWidths, int spaceWidth, int width);

    int getHorizontalCursor(int lineWidth) const;
    int getVerticalCursor(int textHeight) const;

    FontPtr font;
    std::string text;
    int width;
    int height;
    int textureWidth;
    int textureHeight;
    int horizontalAlignment = 0;
    int verticalAlignment = 0;
    // When set, a change redraws the plane's own texture (cleared first) as long as
    // nothing else holds it, instead of making a new one: for text rewritten often.
    bool reuseTexture = false;
    ColorRGBA<unsigned char> color;
    // The lines of the last layout.
    std::vector<TextLine> lines;
};

typedef boost::shared_ptr<Text> TextPtr;

} // namespace Tolvane

#endif
