/*
 * Parses a host script of timed touch, button, screenshot and quit commands into ScriptEvent
 * records. Each command line is split into whitespace-separated words: the first is a time in
 * milliseconds and the second names the command, whose arguments are checked for count and range.
 * The first bad line stops parsing with a line-numbered message and leaves the caller's events
 * untouched. On success, the events are stably sorted by time and replace the output.
 */
#include "Script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

bool readUnsigned(const std::string& text, unsigned long maximum, unsigned long& value)
{
    // strtoul would accept a sign and turn "-1" into a huge value, so any sign is refused first.
    // Base 0 also reads a leading 0 as octal, so "010" is 8.
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    unsigned long parsed = std::strtoul(text.c_str(), &end, 0); // 0x... for bits
    // A non-null *end catches trailing text such as "12ms", and errno catches values too large for
    // unsigned long.
    if (errno != 0 || *end != '\0' || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

// Words quoted in messages are cut to this many characters.
std::string quoted(const std::string& word)
{
    const size_t most = 40;
    // Keeps a message short when a line carries a very long word.
    return word.size() <= most ? word : word.substr(0, most) + "...";
}

} // namespace

bool isPlainFileName(const std::string& name)
{
    // An embedded NUL would cut the name short once it is used as a C string, so it is refused
    // too.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool parseScript(std::istream& in, std::vector<ScriptEvent>& events, std::string& error)
{
    std::string line;
    int lineNumber = 0;
    std::vector<ScriptEvent> read;
    while (std::getline(in, line)) {
        ++lineNumber;
        const size_t first = line.find_first_not_of(" \t\r\v\f");
        // Blank and comment lines are skipped before the length check, so a comment of any length
        // is accepted.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        if (line.size() > maxScriptLine) {
            error = "line " + std::to_string(lineNumber) + ": too long to be a command (" +
                    std::to_string(line.size()) + " characters)";
            return false;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) {
            w.push_back(word);
        }
        if (w.empty() || w[0][0] == '#') {
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        ScriptEvent event;
        unsigned long number = 0;
        if (!readUnsigned(w[0], 0xFFFFFFFFul, number)) {
            return fail("not a time in milliseconds: " + quoted(w[0]));
        }
        event.at = static_cast<uint32_t>(number);
        if (w.size() < 2) {
            return fail("no event");
        }
        const std::string& kind = w[1];
        if (kind == "touch") {
            if (w.size() != 5) {
                return fail("touch needs down|move|up X Y");
            }
            event.kind = ScriptEvent::TOUCH;
            if (w[2] == "down" || w[2] == "move") {
                // Down and move both mean a pressed touch; only the position and its order in the
                // script tell them apart.
                event.touchState = 1;
            } else if (w[2] == "up") {
                event.touchState = 0;
            } else {
                return fail("touch needs down, move or up: " + quoted(w[2]));
            }
            unsigned long x = 0, y = 0;
            // Coordinates must lie on the 320x240 screen, so an x of 320 or a y of 240 is
            // rejected.
            if (!readUnsigned(w[3], 319, x) || !readUnsigned(w[4], 239, y)) {
                return fail("touch position outside 320x240");
            }
            event.x = static_cast<int16_t>(x);
            event.y = static_cast<int16_t>(y);
        } else if (kind == "button") {
            if (w.size() != 3 || !readUnsigned(w[2], 0xFFFFFFFFul, number)) {
                return fail("button needs a bit mask");
            }
            event.kind = ScriptEvent::BUTTON;
            // The mask is the whole button state from this time on, not a change to the previous
            // state.
            event.buttons = static_cast<uint32_t>(number);
        } else if (kind == "screenshot") {
            if (w.size() != 3 || !isPlainFileName(w[2])) {
                return fail("screenshot needs a plain file name");
            }
            event.kind = ScriptEvent::SCREENSHOT;
            event.name = w[2];
        } else if (kind == "quit") {
            if (w.size() != 2) {
                return fail("quit takes nothing more");
            }
            event.kind = ScriptEvent::QUIT;
        } else {
            return fail("unknown event: " + quoted(kind));
        }
        read.push_back(event);
    }
    // The stable sort keeps file order among equal times; for example, a touch down and a touch up
    // both at 100 stay in that order.
    std::stable_sort(read.begin(), read.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    // Only a fully parsed script replaces the caller's events.
    events = read;
    return true;
}
