/*
 * Paints a shirt image into a fixed rectangle of a skin texture, and copies that rectangle back
 * from a clean skin. For each pixel, paint uses the shirt's alpha to choose between the shirt
 * pixel, the clean pixel and a blend made by mix, which works in 16.16 through the toUnit/toByte
 * pair. The rectangle is clipped to the smallest image passed.
 */
#include "Puppy/ShirtPainter.h"

#include <algorithm>
#include <cstdint>

namespace Tolvane {

namespace {

// A byte scaled to 0..1 in 16.16, rounded up so that toByte gives the byte back.
inline int64_t toUnit(unsigned char b)
{
    // Example: 1 gives (65536 + 254) / 255 = 258, and toByte(258) = 65790 / 65536 = 1; 255 gives
    // exactly 65536.
    return (static_cast<int64_t>(b) * 65536 + 254) / 255;
}

// 16.16 value x 255 / 65536, truncated.
inline unsigned char toByte(int64_t unit)
{
    const int64_t b = unit * 255 / 65536;
    return static_cast<unsigned char>(std::min<int64_t>(std::max<int64_t>(b, 0), 255));
}

// Last column and row (inclusive) that every image holds; -1 when none.
int lastColumn(std::initializer_list<const Texture*> images)
{
    // Starting at RIGHT keeps the fixed edge; an image narrower than LEFT + 1 makes last fall
    // below LEFT, and the loops then run zero times.
    int last = ShirtPainter::RIGHT;
    for (const Texture* t : images) {
        last = std::min(last, t->getWidth() - 1);
    }
    return last;
}

int lastRow(std::initializer_list<const Texture*> images)
{
    int last = ShirtPainter::BOTTOM;
    for (const Texture* t : images) {
        last = std::min(last, t->getHeight() - 1);
    }
    return last;
}

} // namespace

Texture::Color ShirtPainter::mix(const Texture::Color& shirt, const Texture::Color& skin)
{
    const int64_t f = toUnit(shirt.a);
    const int64_t g = 65536 - f;
    // Example at alpha 128: f = 32897, and a shirt red of 255 over a skin red of 0 gives 65536 x
    // 32897 >> 16 = 32897, which toByte turns into 128.
    auto channel = [f, g](unsigned char s, unsigned char k) { return toByte((toUnit(s) * f + toUnit(k) * g) >> 16); };
    return Texture::Color(channel(shirt.r, skin.r), channel(shirt.g, skin.g), channel(shirt.b, skin.b),
                          toByte(toUnit(skin.a)));
}

void ShirtPainter::paint(Texture& target, const Texture& shirt, const Texture& clean)
{
    const int right = lastColumn({&target, &shirt, &clean});
    const int bottom = lastRow({&target, &shirt, &clean});
    for (int y = TOP; y <= bottom; ++y) {
        for (int x = LEFT; x <= right; ++x) {
            const Texture::Color s = shirt.getPixel(x, y);
            // An opaque-enough pixel is copied whole, alpha included; a fully clear one takes the
            // clean skin pixel, so an earlier shirt is erased there too.
            if (s.a >= OPAQUE_ALPHA) {
                target.setPixel(s, x, y);
            } else if (s.a == 0) {
                target.setPixel(clean.getPixel(x, y), x, y);
            } else {
                target.setPixel(mix(s, clean.getPixel(x, y)), x, y);
            }
        }
    }
}

void ShirtPainter::restore(Texture& target, const Texture& clean)
{
    const int right = lastColumn({&target, &clean});
    const int bottom = lastRow({&target, &clean});
    for (int y = TOP; y <= bottom; ++y) {
        for (int x = LEFT; x <= right; ++x) {
            target.setPixel(clean.getPixel(x, y), x, y);
        }
    }
}

} // namespace Tolvane
