#ifndef TOLVANE_SPRITEINFO_H
#define TOLVANE_SPRITEINFO_H

#include <tFixed.h>

#include <cstdint>
#include <string>

namespace Tolvane {

// One sprite of a sprite sheet: where it lies in its texture and how large it is on
// screen.  Texture coordinates describe the stored rectangle; for a rotated sprite
// the half sizes are already swapped.
struct SpriteInfo {
    std::string textureName; // image of the sheet; empty for a whole-image sprite
    int32_t flags = 0;       // bit 0: stored turned a quarter turn clockwise
    tFixed uLeft;
    tFixed uRight;
    tFixed vTop; // 0 is the image's top row
    tFixed vBottom;
    tFixed halfWidth;  // pixels
    tFixed halfHeight; // pixels
    tFixed offsetX;    // lower-left corner when first placed, pixels
    tFixed offsetY;

    static const int32_t ROTATED = 1;
    bool isRotated() const { return (flags & ROTATED) != 0; }
};

} // namespace Tolvane

#endif
