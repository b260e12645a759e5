#ifndef SNORVEL_HOST_SCRIPT_H
#define SNORVEL_HOST_SCRIPT_H

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// One scripted event at an application time in milliseconds.
struct ScriptEvent {
    enum Kind { TOUCH, BUTTON, SCREENSHOT, QUIT };
    uint32_t at = 0;
    Kind kind = QUIT;
    uint16_t touchState = 0; // 1 down or move, 0 up
    int16_t x = 0;
    int16_t y = 0;
    uint32_t buttons = 0; // buttons held from then on
    std::string name;     // screenshot file name (no folder part)
};

// Reads "AT_MS touch down|move|up X Y", "AT_MS button BITS", "AT_MS screenshot NAME"
// and "AT_MS quit", one a line; blank lines and lines starting with '#' are
// skipped.  Events come out ordered by time (file order among equal times).
// False with "line N: ..." in `error` on the first bad line; a command line longer
// than maxScriptLine is refused without being quoted.
const size_t maxScriptLine = 256;
bool parseScript(std::istream& in, std::vector<ScriptEvent>& events, std::string& error);

// A screenshot name must be a plain file name: no folder part, not "." or "..".
bool isPlainFileName(const std::string& name);

#endif
