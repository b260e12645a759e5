#ifndef TOLVANE_PIXELCODEC_H
#define TOLVANE_PIXELCODEC_H

// Reading and packing single pixels, one specialisation per format.  Internal to
// the texture code.

#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Scene/PixelFormat.h>

#include <cstdint>
#include <cstring>

namespace Tolvane {
namespace PixelCodec {

typedef ColorRGBA<unsigned char> Color;

inline Color makeColor(unsigned r, unsigned g, unsigned b, unsigned a)
{
    Color c;
    c.r = static_cast<unsigned char>(r);
    c.g = static_cast<unsigned char>(g);
    c.b = static_cast<unsigned char>(b);
    c.a = static_cast<unsigned char>(a);
    return c;
}

inline uint16_t loadWord(const unsigned char* p)
{
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

inline void storeWord(unsigned char* p, unsigned w)
{
    uint16_t v = static_cast<uint16_t>(w);
    std::memcpy(p, &v, 2);
}

template <int F>
struct Codec;

// As a conversion source the 5-6-5 fields are widened like the other 16-bit formats
// (low bits zero), so white stays white.
template <>
struct Codec<PixelFormat::RGB565> {
    static const int BPP = 2;
    static Color read(const unsigned char* p)
    {
        unsigned w = loadWord(p);
        return makeColor(((w >> 11) & 0x1F) << 3, ((w >> 5) & 0x3F) << 2, (w & 0x1F) << 3, 255);
    }
    static void write(unsigned char* p, const Color& c)
    {
        storeWord(p, ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
    }
};

template <>
struct Codec<PixelFormat::RGB888> {
    static const int BPP = 3;
    static Color read(const unsigned char* p) { return makeColor(p[0], p[1], p[2], 255); }
    static void write(unsigned char* p, const Color& c)
    {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
};

template <>
struct Codec<PixelFormat::RGBA4444> {
    static const int BPP = 2;
    static Color read(const unsigned char* p)
    {
        unsigned w = loadWord(p);
        return makeColor(((w >> 12) & 0xF) << 4, ((w >> 8) & 0xF) << 4, ((w >> 4) & 0xF) << 4, (w & 0xF) << 4);
    }
    static void write(unsigned char* p, const Color& c)
    {
        storeWord(p, ((c.r >> 4) << 12) | ((c.g >> 4) << 8) | (c.b & 0xF0) | (c.a >> 4));
    }
};

template <>
struct Codec<PixelFormat::RGBA5551> {
    static const int BPP = 2;
    static Color read(const unsigned char* p)
    {
        unsigned w = loadWord(p);
        return makeColor(((w >> 11) & 0x1F) << 3, ((w >> 6) & 0x1F) << 3, ((w >> 1) & 0x1F) << 3, (w & 1) ? 255 : 0);
    }
    static void write(unsigned char* p, const Color& c)
    {
        storeWord(p, ((c.r >> 3) << 11) | ((c.g >> 3) << 6) | ((c.b >> 3) << 1) | (c.a != 0 ? 1u : 0u));
    }
};

template <>
struct Codec<PixelFormat::RGBA8888> {
    static const int BPP = 4;
    static Color read(const unsigned char* p) { return makeColor(p[0], p[1], p[2], p[3]); }
    static void write(unsigned char* p, const Color& c)
    {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// One pixel from Source format to Destination format: a byte copy for the same
// format, otherwise read and pack.
template <int Destination, int Source>
inline void transfer(unsigned char* d, const unsigned char* s)
{
    if (Destination == Source) {
        std::memcpy(d, s, Codec<Source>::BPP);
    } else {
        Codec<Destination>::write(d, Codec<Source>::read(s));
    }
}

// `count` pixels side by side from Source format to Destination format.
template <int Destination, int Source>
inline void transferRow(unsigned char* d, const unsigned char* s, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        transfer<Destination, Source>(d, s);
        s += Codec<Source>::BPP;
        d += Codec<Destination>::BPP;
    }
}

} // namespace PixelCodec
} // namespace Tolvane

#endif
