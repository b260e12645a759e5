/*
 * Draws a string into a texture shown on a plane of width by height pixels: words are split,
 * measured with the font, packed greedily into lines no wider than width, and drawn at aligned
 * cursors into an RGBA4444 texture whose sides are rounded up to powers of two. Setting the text
 * or colour redraws everything.
 */
#include <Tolvane/Scene/Text.h>

#include <Tolvane/Foundation/Debug.h>

namespace Tolvane {

static int powerOfTwoAtLeast(int n)
{
    int p = 1;
    // Stops at 2^30 so the shift cannot overflow; 100 gives 128, and 0 or 1 give 1.
    while (p < n && p < (1 << 30)) {
        p <<= 1;
    }
    return p;
}

// Exact half of a whole number of pixels as 16.16.
static tFixed half(int pixels)
{
    // 32768 raw is 0.5, since 65536 is 1.0; 101 pixels gives 50.5, with the product in 64 bits.
    return tFixed::fromRaw(static_cast<int32_t>(static_cast<int64_t>(pixels) * 32768));
}

// The uv range ends at the used fraction of the padded texture, for example 100 of 128 columns.
Text::Text(FontPtr font, int width, int height, const ColorRGBA<unsigned char>& color)
    : Plane(-half(width), half(width), -half(height), half(height), tFixed(0),
            tFixed(width) / tFixed(powerOfTwoAtLeast(width)), tFixed(0),
            tFixed(height) / tFixed(powerOfTwoAtLeast(height)), 4, 4),
      font(font), width(width), height(height), textureWidth(powerOfTwoAtLeast(width)),
      textureHeight(powerOfTwoAtLeast(height)), color(color)
{
}

Text::~Text()
{
    text.clear();
    font.reset();
}

void Text::setText(const std::string& newText)
{
    text = newText;
    createTexture();
}

void Text::setColor(const ColorRGBA<unsigned char>& newColor)
{
    color = newColor;
    createTexture();
}

void Text::tokenizeString(const std::string& text, std::vector<std::string>& words, const std::string& delimiters)
{
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::string::size_type end = text.find_first_of(delimiters, start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
}

std::vector<Text::TextLine> Text::fillLines(const std::vector<int>& wordWidths, int spaceWidth, int width)
{
    std::vector<TextLine> result;
    TextLine line;
    const int count = static_cast<int>(wordWidths.size());
    for (int i = 0; i < count;) {
        const bool firstOfLine = i == line.first;
        // Widths 40, 30, 50 with space 5 and limit 80: 40, then 40+30+5=75 fits, then 75+50+5=130
        // does not, so words 0-1 form a line of 75 and word 2 starts the next.
        const int candidate = wordWidths[static_cast<std::size_t>(i)] + line.width + (firstOfLine ? 0 : spaceWidth);
        if (candidate <= width || firstOfLine) {
            // A word that does not fit even alone still takes a line of its own
            // (cut off when drawn) so that the filling moves on.
            Debug::assertion(candidate <= width, "Cannot fit the text on the line");
            line.width = candidate;
            ++i;
            continue;
        }
        line.end = i;
        result.push_back(line);
        line = TextLine();
        line.first = i;
    }
    // A last line of width zero is dropped, so empty text or only zero-width words give no lines.
    if (line.width != 0) {
        line.end = count;
        result.push_back(line);
    }
    return result;
}

int Text::getHorizontalCursor(int lineWidth) const
{
    // 0 aligns left, 2 right, anything else centres with integer division.
    if (horizontalAlignment == 0) {
        return 0;
    }
    if (horizontalAlignment == 2) {
        return width - lineWidth;
    }
    return (width - lineWidth) / 2;
}

int Text::getVerticalCursor(int textHeight) const
{
    if (verticalAlignment == 0) {
        return 0;
    }
    if (verticalAlignment == 2) {
        return height - textHeight;
    }
    return (height - textHeight) / 2;
}

void Text::createTexture()
{
    std::vector<std::string> words;
    tokenizeString(text, words, " \t\n");
    std::vector<int> widths;
    widths.reserve(words.size());
    for (const std::string& word : words) {
        widths.push_back(font ? font->getWidth(word) : 0);
    }
    const int space = font ? font->spaceWidth : 0;
    lines = fillLines(widths, space, width);

    TexturePtr texture = textures[0];
    // A use count of 2 means only this local and textures[0] hold it, so it is cleared in place
    // instead of reallocated.
    if (reuseTexture && texture && texture.use_count() == 2 && texture->getWidth() == textureWidth &&
        texture->getHeight() == textureHeight && texture->getFormat() == PixelFormat::RGBA4444) {
        texture->fill(0);
    } else {
        // Blank, made in the format the glyphs are drawn in.
        texture.reset(new Texture(textureWidth, textureHeight, PixelFormat::RGBA4444, true, 0));
        setTexture(texture, 0);
    }
    if (!font) {
        return;
    }

    int y = getVerticalCursor(static_cast<int>(lines.size()) * font->lineHeight);
    for (const TextLine& line : lines) {
        int x = getHorizontalCursor(line.width);
        for (int i = line.first; i < line.end; ++i) {
            font->drawText(words[static_cast<std::size_t>(i)], texture, x, y, color);
            // Advances by the measured width plus one space, the same sum fillLines used.
            x += widths[static_cast<std::size_t>(i)] + space;
        }
        y += font->lineHeight;
    }
}

} // namespace Tolvane
