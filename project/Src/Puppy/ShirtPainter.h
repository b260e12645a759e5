#ifndef SNORVEL_SHIRTPAINTER_H
#define SNORVEL_SHIRTPAINTER_H

#include <Tolvane/Scene/Texture.h>

namespace Tolvane {

// Paints a shirt into the shirt region of a skin (columns 17-236, rows 72-159) and
// restores the region from a clean copy.  The region is clipped to every image it
// reads or writes.
class ShirtPainter {
public:
    static const int LEFT = 17;
    static const int RIGHT = 236;
    static const int TOP = 72;
    static const int BOTTOM = 159;
    // Shirt alpha from which the shirt pixel replaces the skin (RGBA4444's opaque).
    static const int OPAQUE_ALPHA = 240;

    // Alpha 240 and up: the shirt pixel; 0: the clean pixel; otherwise the mix.
    static void paint(Texture& target, const Texture& shirt, const Texture& clean);
    // Copies the region from clean into target.
    static void restore(Texture& target, const Texture& clean);
    // Shirt pixel of alpha 1-239 over a skin pixel: colour = shirt x f + skin x (1 - f)
    // with f = alpha / 255, alpha = the skin's, in 16.16.
    static Texture::Color mix(const Texture::Color& shirt, const Texture::Color& skin);
};

} // namespace Tolvane

#endif
