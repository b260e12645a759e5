/*
 * Holds one table that links each button bit to the name players use, the key text shown to them
 * and up to two SDL key codes. buttonForKey searches that table for a pressed key, and
 * mainButtonKeys builds the window-title text from three of its rows.
 */
#include "HostKeys.h"

#include <KavoInputTypes.h>

#include <SDL_keycode.h>

using namespace Quendral::Kavo;

const std::vector<ButtonKeys>& buttonKeys()
{
    // Built once, on the first call. A 0 in the second key-code slot means the button has only one
    // key.
    static const std::vector<ButtonKeys> table = {
        {kButtonA, "A", "Enter or Z", {SDLK_RETURN, SDLK_z}},
        {kButtonB, "B", "X", {SDLK_x, 0}},
        {kButtonMenu, "back", "Escape or Backspace", {SDLK_ESCAPE, SDLK_BACKSPACE}},
        {kButtonUp, "up", "Up arrow", {SDLK_UP, 0}},
        {kButtonDown, "down", "Down arrow", {SDLK_DOWN, 0}},
        {kButtonLeft, "left", "Left arrow", {SDLK_LEFT, 0}},
        {kButtonRight, "right", "Right arrow", {SDLK_RIGHT, 0}},
        {kButtonLeftShoulder, "left shoulder", "A", {SDLK_a, 0}},
        {kButtonRightShoulder, "right shoulder", "S", {SDLK_s, 0}},
        {kButtonHint, "hint", "H", {SDLK_h, 0}},
    };
    return table;
}

uint32_t buttonForKey(int keycode)
{
    // Key code 0 fills the empty slots. Without this check it would match the empty second slot of
    // B's row.
    if (keycode == 0) {
        return 0;
    }
    for (const ButtonKeys& entry : buttonKeys()) {
        if (entry.keycodes[0] == keycode || entry.keycodes[1] == keycode) {
            return entry.bit;
        }
    }
    return 0;
}

std::string mainButtonKeys()
{
    std::string text;
    for (const ButtonKeys& entry : buttonKeys()) {
        if (entry.bit == kButtonA || entry.bit == kButtonB || entry.bit == kButtonMenu) {
            text += std::string(text.empty() ? "" : ", ") + entry.button + ": " + entry.keys;
        }
    }
    return text;
}
