#ifndef SAMPLETITLE_CATALOGUE_ART_H
#define SAMPLETITLE_CATALOGUE_ART_H

#include <string>

// The catalogue window's content: the "store_menu" sheet, an icon scene per
// catalogue ("store_icons_food" ...) and the six catalogue files "data/food.json",
// "data/toys.json", "data/hats.json", "data/glasses.json", "data/shirts.json" and
// "data/player_dogs.json".  Each on sheets and files of its own.  False when a file
// could not be written.
bool writeCatalogueContent(const std::string& title);

#endif
