#ifndef SAMPLETITLE_WINDOW_ART_H
#define SAMPLETITLE_WINDOW_ART_H

#include <string>

// The game windows' pictures: the "menu" sheet (yes/no dialog), the "keyboard" sheet
// (naming keys), the "anim2d" sparkle character, and the friends list's and trophy
// case's pictures for the "housepopups" scene.  Writes every file of its own into
// the title folder and appends its sheet blocks to "metadata/housepopups.tex", which
// must be written before.  False when a file could not be written.
bool writeWindowArt(const std::string& title);

#endif
