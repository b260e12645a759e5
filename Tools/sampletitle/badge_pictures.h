#ifndef SAMPLETITLE_BADGE_PICTURES_H
#define SAMPLETITLE_BADGE_PICTURES_H

// The badges window's tiles: for each of the 37 badges a picture of what earns it
// and a short word from its name, on a 52 x 52 gold tile.

#include "PlaceholderImageWriter.h"

#include <string>

namespace badge_pictures {

const int BADGE_COUNT = 37;

// The tile's word (a word of the badge's name a child knows, at most 8 letters).
std::string badgeWord(int id);

// Draws badge `id`'s tile with its top-left corner at (left, top).
void drawBadgeTile(ContentWriters::PlaceholderImage& sheet, int left, int top, int id);

} // namespace badge_pictures

#endif
