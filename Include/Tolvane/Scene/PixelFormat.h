#ifndef TOLVANE_PIXELFORMAT_H
#define TOLVANE_PIXELFORMAT_H

namespace Tolvane {

// Pixel formats of a texture.  The numbers are stored and passed as they stand.
// 16-bit words are in the machine's byte order.
struct PixelFormat {
    enum Type {
        PALETTED = 0, // one byte: index into the 256-entry RGBA palette
        RGB565 = 1,   // red 15-11, green 10-5, blue 4-0
        RGB888 = 2,   // red, green, blue bytes
        RGBA4444 = 3, // red 15-12, green 11-8, blue 7-4, alpha 3-0
        RGBA5551 = 4, // red 15-11, green 10-6, blue 5-1, alpha 0
        RGBA8888 = 5  // red, green, blue, alpha bytes
    };
    static const int COUNT = 6;

    // 1, 2, 3, 2, 2, 4 for formats 0-5; 0 for anything else.
    static int getBytesPerPixel(int format)
    {
        static const int sizes[COUNT] = {1, 2, 3, 2, 2, 4};
        return format >= 0 && format < COUNT ? sizes[format] : 0;
    }
};

} // namespace Tolvane

#endif
