/*
 * Turns the host's command line into HostOptions, builds the --help text from the same tables the
 * run uses, and finds the default progress folder. parseHostOptions reads the arguments once, in
 * order. Small lambdas take the following argument as a plain value or as a bounded number. A
 * repeated option overwrites the earlier one, except --content and --screenshot-at, which add to a
 * list. Checks that involve two options run only after the whole list has been read. One static
 * table of start-state names both validates --start-state and gives the list hostUsage prints.
 */
#include "HostOptions.h"

#include "HostKeys.h"
#include "ScreenshotSchedule.h"

#include <cerrno>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace {

// Accepts only text that strtol consumes to the very end and whose value lies in minimum..maximum.
// value is left untouched on failure. For example "12x" stops at 'x' and fails. Leading spaces and
// a sign are still accepted by strtol.
bool readNumber(const std::string& text, long minimum, long maximum, long& value)
{
    // On an empty string strtol consumes nothing, yet end already points at the terminator, so the
    // text would read as 0 without this check.
    if (text.empty()) {
        return false;
    }
    // strtol reports overflow only through errno, so errno is cleared first; a value beyond long's
    // range then fails with ERANGE.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || parsed < minimum || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

// Tells whether the next argument is the value of an optional or repeated number option rather
// than another option. Negative numbers and numbers above 0x7FFFFFFF do not count.
bool isNumber(const std::string& text)
{
    long ignored;
    return readNumber(text, 0, 0x7FFFFFFF, ignored);
}

// The match against each table name is exact and case-sensitive.
bool isStartState(const std::string& name)
{
    for (const StartStateName& state : startStateNames()) {
        if (name == state.name) {
            return true;
        }
    }
    return false;
}

} // namespace

const std::vector<StartStateName>& startStateNames()
{
    // Static, so the table is built once and the returned reference stays valid. hostUsage lists
    // the states in this order.
    static const std::vector<StartStateName> names = {
        {"fps-test", "the house room, its props and three puppies with a frame-time meter"},
        {"load-scene-test", "the sidewalk with a walking husky and an orbiting camera"},
        {"dog-show", "the whole dog show, as the town map starts it"},
        {"training-centre", "the training centre"},
        {"friend-visit", "a friend's joke visit, as the town map starts one"},
        {"developer-menu", "the developer menu: any lesson or joke visit"},
        {"collision-test", "the house with the player's puppies and an obstacle"},
        {"math-prototype", "the spoken counting question prototype"},
        {"picker", "the badges catalogue over an empty scene"},
        {"puppy-picker-test", "the puppy picker's room under a fixed camera"},
        {"sandbox", "an empty scene that no button leaves"},
        {"puppy-yard", "three copies of the player's puppy on the sidewalk"},
    };
    return names;
}

// A non-empty result ends with a slash. One is added only when the variable lacks it, so "/data"
// and "/data/" both give "/data/snorvel/".
std::string defaultDataFolder(const char* xdgDataHome, const char* home)
{
    // Relative $XDG_DATA_HOME values are to be ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        std::string folder = xdgDataHome;
        return folder + (folder.back() == '/' ? "" : "/") + "snorvel/";
    }
    // $HOME is used only when it is not empty; "/home/u" gives "/home/u/.local/share/snorvel/".
    if (home != nullptr && home[0] != '\0') {
        std::string folder = home;
        return folder + (folder.back() == '/' ? "" : "/") + ".local/share/snorvel/";
    }
    // Empty means no folder could be found; run reports this and stops with status 2.
    return std::string();
}

std::string hostUsage()
{
    std::ostringstream text;
    // The limit in the screenshot sentence comes from maxScreenshotsWithoutFrames, so the text
    // changes with that constant.
    text << "usage: snorvel [OPTION]...\n"
            "Plays the game library (libsnorvel.so) on a title folder, in a window or headless.\n"
            "\n"
            "Options:\n"
            "  --title DIR           the title folder (./play.sh uses the generated build/SampleTitle)\n"
            "  --data DIR            where progress is kept, player N's in DIR/playerN/ (default:\n"
            "                        $XDG_DATA_HOME/snorvel, else ~/.local/share/snorvel)\n"
            "  --temporary-data      keep this run's progress in a new temporary folder and remove it\n"
            "                        at the end\n"
            "  --player N            the player, 0..2 (default 0); 3 plays with no player selected,\n"
            "                        whose progress is not kept\n"
            "  --locale NAME         the locale (default en-us; en-ca, en-gb, en-au and en-nz choose\n"
            "                        their regional content)\n"
            "  --grade N             the player's school grade, 0..8 (default: none)\n"
            "  --developer           the developer switch: developer keys and --start-state\n"
            "  --start-state NAME    with --developer: start the state NAME (below) instead of the\n"
            "                        studio logo\n"
            "  --content DIR         a downloaded-content folder; repeatable\n"
            "  --scale N             a window of N x 320x240 pixels, 1..8 (default 2); the mouse is\n"
            "                        mapped back to 320x240; headless runs draw at 320x240 whatever N\n"
            "  --headless            draw off screen, with no window and no keys\n"
            "  --virtual-clock [MS]  application time moves MS per frame (default 16) instead of with\n"
            "                        the wall clock: runs are deterministic and as fast as they can be\n"
            "  --frames N            end after N frames\n"
            "  --script FILE         scripted input and screenshots (below)\n"
            "  --screenshot-every N  a screenshot every N frames (frame-NNNNNN.png)\n"
            "  --screenshot-at MS... a screenshot at each application time MS (at-MS.png)\n"
            "  --out DIR             the folder screenshots go to (default: the current folder)\n"
            "  --layout-report       beside each screenshot NAME.png, NAME.layout: the rectangle of\n"
            "                        every widget, text and picture the frame shows in 2D\n"
            "  --game LIBRARY        the game library (default: $SNORVEL_GAME, else libsnorvel.so in the\n"
            "                        host's parent folder or beside it)\n"
            "  --help, -h            this text\n"
            "Screenshots that would be more than "
         << maxScreenshotsWithoutFrames
         << " files need --frames.\n"
            "\n"
            "Script lines, one event a line at an application time in milliseconds (# starts a\n"
            "comment; events of one time run in file order):\n"
            "  MS touch down X Y     the stylus goes down at X 0..319, Y 0..239 (from the top left)\n"
            "  MS touch move X Y     the stylus, held, moves\n"
            "  MS touch up X Y       the stylus is lifted\n"
            "  MS button BITS        the buttons held from then on (bits below; 0 lets all go)\n"
            "  MS screenshot NAME    a screenshot, a plain file name in --out\n"
            "  MS quit               end the run (screenshots of the same time are taken first)\n"
            "While the stylus is down (a held mouse button or a script's touch down until its\n"
            "touch up), a touch record is sent on every frame, as the tablet does.\n"
            "\n"
            "Start states (--developer --start-state NAME):\n";
    for (const StartStateName& state : startStateNames()) {
        // Names are padded to 20 columns so the descriptions line up.
        text << "  " << std::left << std::setw(20) << state.name << state.what << "\n";
    }
    text << "\n"
            "Buttons: the key in a window, the bit in a script\n";
    for (const ButtonKeys& entry : buttonKeys()) {
        std::ostringstream bit;
        // Printed in hexadecimal with a 0x prefix, the form a script's button line takes per the
        // usage text, then padded to its own column.
        bit << "0x" << std::hex << entry.bit;
        text << "  " << std::left << std::setw(16) << entry.button << std::setw(7) << bit.str() << entry.keys << "\n";
    }
    text << "The left mouse button is the stylus.  F12 takes a screenshot into the data folder's\n"
            "screenshots/, named by date and time (the host prints the path); P pauses and resumes.\n";
    return text.str();
}

// On false, options may already hold values from the arguments read before the bad one.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Set before either lambda can advance i. value() steps i onto the consumed argument, so
        // the loop's ++i then moves past it.
        bool hasValue = i + 1 < args.size();
        // Copies the next argument into target. The only failure is when there is no next
        // argument; an empty string is accepted here.
        auto value = [&](std::string& target) {
            if (!hasValue) {
                error = arg + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
        // Takes the next argument and checks its range; for example "--scale 9" fails with
        // "--scale: not a number in 1..8: 9".
        auto number = [&](long minimum, long maximum, long& target) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            if (!readNumber(text, minimum, maximum, target)) {
                error =
                    arg + ": not a number in " + std::to_string(minimum) + ".." + std::to_string(maximum) + ": " + text;
                return false;
            }
            return true;
        };
        // Carries the parsed number from number() into the option's field.
        long n = 0;
        if (arg == "--title") {
            if (!value(options.title)) return false;
        } else if (arg == "--data") {
            if (!value(options.data)) return false;
            // An empty data string makes run use the default folder, so an explicit --data "" is
            // refused instead of being read as the default.
            if (options.data.empty()) {
                error = "--data needs a folder";
                return false;
            }
        } else if (arg == "--temporary-data") {
            options.temporaryData = true;
        } else if (arg == "--player") {
            // 3 is allowed and means that no player is selected; the range check keeps out every
            // other value.
            if (!number(0, 3, n)) return false;
            options.player = static_cast<int>(n);
        } else if (arg == "--locale") {
            if (!value(options.locale)) return false;
        } else if (arg == "--grade") {
            if (!number(0, 8, n)) return false;
            options.grade = static_cast<int>(n);
        } else if (arg == "--developer") {
            options.developer = true;
        } else if (arg == "--start-state") {
            if (!value(options.startState)) return false;
            // The name is checked against the table at once, even without --developer. run later
            // drops the state unless --developer is also given.
            if (!isStartState(options.startState)) {
                error = "unknown start state: " + options.startState;
                return false;
            }
        } else if (arg == "--content") {
            std::string dir;
            if (!value(dir)) return false;
            options.content.push_back(dir);
        } else if (arg == "--scale") {
            if (!number(1, 8, n)) return false;
            options.scale = static_cast<int>(n);
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--virtual-clock") {
            options.virtualClock = true;
            // The milliseconds are optional and are taken only when the next argument reads as a
            // number, so "--virtual-clock --frames 10" keeps the default 16. A numeric next
            // argument outside 1..10000, such as 0, is an error; it is not left for the next
            // option.
            if (hasValue && isNumber(args[i + 1])) {
                if (!number(1, 10000, n)) return false;
                options.msPerFrame = static_cast<uint32_t>(n);
            }
        } else if (arg == "--frames") {
            // --frames 0 is accepted; run's loop then runs no frame at all.
            if (!number(0, 0x7FFFFFFF, n)) return false;
            options.frames = n;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--screenshot-every") {
            // At least 1, because run computes frame % screenshotEvery.
            if (!number(1, 0x7FFFFFFF, n)) return false;
            options.screenshotEvery = static_cast<int>(n);
        } else if (arg == "--screenshot-at") {
            if (!number(0, 0x7FFFFFFF, n)) return false;
            options.screenshotAt.push_back(static_cast<uint32_t>(n));
            // Further times may follow without repeating the option.
            while (i + 1 < args.size() && isNumber(args[i + 1])) {
                // This cannot fail: isNumber has just checked the same range.
                readNumber(args[++i], 0, 0x7FFFFFFF, n);
                options.screenshotAt.push_back(static_cast<uint32_t>(n));
            }
        } else if (arg == "--out") {
            if (!value(options.out)) return false;
        } else if (arg == "--layout-report") {
            options.layoutReport = true;
        } else if (arg == "--game") {
            if (!value(options.game)) return false;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets a flag. Parsing goes on, so an unknown option after --help still fails.
            options.help = true;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // Checked after the loop, so the order in which the two options appear does not matter.
    if (options.temporaryData && !options.data.empty()) {
        error = "--data and --temporary-data exclude each other";
        return false;
    }
    // screenshotEvery stays 0 unless the option was given, so a value above 0 means
    // --screenshot-every was used.
    if (options.screenshotEvery > 0 && !options.screenshotAt.empty()) {
        error = "--screenshot-every and --screenshot-at exclude each other";
        return false;
    }
    return true;
}
