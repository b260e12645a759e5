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
// The house's back wall (the 3D room; it faces the lights, so screenshots show this
// colour) and its floor (painted this colour, drawn darker: about 82, 54, 34).
const ScreenColour HOUSE_SCREEN = {"house", 205, 160, 110};
const ScreenColour HOUSE_FLOOR = {"house floor", 120, 80, 50};
// The bath's back wall, in the house bathroom and backstage at the show (the 3D
// rooms; it faces the lights, so screenshots show this colour).
const ScreenColour BATH_SCREEN = {"bath", 150, 215, 190};
const ScreenColour SHOW_BATH_SCREEN = {"show bath", 170, 60, 90};
// The dog show arena's back wall (3D; it faces the lights, so screenshots show it
// about this colour).
const ScreenColour SHOW_ARENA_SCREEN = {"show arena", 60, 80, 160};
// The options screen's base and the credits (text background and frame).
const ScreenColour OPTIONS_SCREEN = {"options", 245, 225, 150};
const ScreenColour CREDITS_SCREEN = {"credits", 70, 40, 120};
// The adoption carousel's backdrop wall (3D, drawn lit) and its ground; the exit sign.
const ScreenColour PICKER_SCREEN = {"puppy picker", 235, 150, 200};
const ScreenColour PICKER_GROUND = {"puppy picker ground", 120, 200, 110};
const ScreenColour PICKER_SIGN = {"puppy picker exit sign", 200, 40, 40};
// The friend visit's sidewalk wall (3D, facing the camera; drawn lit).
const ScreenColour SIDEWALK_SCREEN = {"sidewalk", 190, 95, 70};
// The town map's ground (3D, drawn lit: screenshots show it a little darker).
const ScreenColour MAP_SCREEN = {"map", 196, 214, 120};
// The closet's back wall (the 3D room; it faces the lights, so screenshots show this
// colour).
const ScreenColour CLOSET_SCREEN = {"closet", 225, 165, 60};
// The naming keyboard's background.
const ScreenColour KEYBOARD_SCREEN = {"keyboard", 150, 120, 220};
// The dog show's dressing room: its back wall (3D, drawn lit).
const ScreenColour DRESSUP_SCREEN = {"dressing room", 250, 200, 120};
// The training centre's back wall (3D, it faces the lights, so screenshots show this
// colour), its mat floor and its door.
const ScreenColour GYM_SCREEN = {"training centre", 240, 140, 60};
const ScreenColour GYM_FLOOR = {"training centre floor", 80, 120, 170};
const ScreenColour GYM_DOOR = {"training centre door", 120, 70, 40};
// The pet shop's and the clothing store's back walls (3D rooms, drawn lit).
const ScreenColour PETSHOP_SCREEN = {"pet shop", 120, 200, 160};
const ScreenColour STORE_SCREEN = {"clothing store", 200, 120, 200};

// The dog park's far wall, a painted sky (3D, it faces the lights, so screenshots show
// this colour),
// its lawn (drawn lit, a little darker) and the exit sign.
const ScreenColour PARK_SCREEN = {"dog park", 60, 150, 200};
const ScreenColour PARK_GROUND = {"dog park lawn", 90, 190, 70};
const ScreenColour PARK_SIGN = {"dog park exit sign", 210, 50, 40};
// The developer menu's background (a flat 2D picture; exact in RGBA4444).
const ScreenColour CHEAT_MENU_SCREEN = {"developer menu", 238, 238, 255};

#endif
