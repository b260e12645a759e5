#ifndef SNORVEL_HOST_HOSTKEYS_H
#define SNORVEL_HOST_HOSTKEYS_H

#include <cstdint>
#include <string>
#include <vector>

// The keys that stand in for the tablet's buttons in a window.  One table serves the
// key handling, --help, and the window's title, so what a player is told is what
// the keys do.
struct ButtonKeys {
    uint32_t bit;       // the button's bit in a button record
    const char* button; // what the player calls it
    const char* keys;   // the keys, as a player reads them
    int keycodes[2];    // SDL key codes (0 = none)
};

const std::vector<ButtonKeys>& buttonKeys();

// The button bit a key stands for; 0 when it stands for none.
uint32_t buttonForKey(int keycode);

// "A: Enter or Z, B: X, back: Escape or Backspace".
std::string mainButtonKeys();

#endif
