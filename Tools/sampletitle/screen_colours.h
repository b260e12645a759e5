#ifndef SAMPLETITLE_SCREEN_COLOURS_H
#define SAMPLETITLE_SCREEN_COLOURS_H

#include <cstdint>

// One flat colour per screen of the sample title: placeholder backdrops are painted
// in it, and host runs recognise a screen by it.
struct ScreenColour {
    const char* screen;
    uint8_t r, g, b;
};

// The title's backdrop wall (the 3D title scene; drawn lit, so screenshots show it
// a little darker) and its ground.
const ScreenColour TITLE_SCREEN = {"title", 90, 170, 235};
const ScreenColour TITLE_GROUND = {"title ground", 110, 190, 90};
// The house stand-in's room.
const ScreenColour HOUSE_SCREEN = {"house", 205, 160, 110};

#endif
