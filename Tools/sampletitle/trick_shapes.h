#ifndef SAMPLETITLE_TRICK_SHAPES_H
#define SAMPLETITLE_TRICK_SHAPES_H

#include <string>

// Writes the ten trick shape files "data/trick_<name>.task" into the title folder
// (which ends in "/").  False when a file cannot be written.
bool writeTrickShapes(const std::string& title);

#endif
