#ifndef TOLVANE_MATHEMATICS_COLORRGBA_H
#define TOLVANE_MATHEMATICS_COLORRGBA_H

namespace Tolvane {

// Red, green, blue, alpha.  With tFixed components 1.0 is full intensity; with
// unsigned char components 255 is.
template <class T>
class ColorRGBA {
public:
    T r;
    T g;
    T b;
    T a;

    ColorRGBA() : r(0), g(0), b(0), a(0) {}
    ColorRGBA(T r, T g, T b, T a) : r(r), g(g), b(b), a(a) {}

    bool operator==(const ColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ColorRGBA& o) const { return !(*this == o); }
};

} // namespace Tolvane

#endif
