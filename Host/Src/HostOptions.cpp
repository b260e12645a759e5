#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool readNumber(const std::string& text, long minimum, long maximum, long& value)
{
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || parsed < minimum || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

bool isNumber(const std::string& text)
{
    long ignored;
    return readNumber(text, 0, 0x7FFFFFFF, ignored);
}

} // namespace

std::string hostUsage()
{
    return "usage: snorvel [--title DIR] [--data DIR] [--player N] [--locale en-us] [--grade N] [--developer]\n"
           "               [--start-state NAME]\n"
           "               [--content DIR]... [--scale N] [--headless] [--virtual-clock [MS_PER_FRAME]]\n"
           "               [--frames N] [--script FILE] [--screenshot-every N | --screenshot-at MS...]\n"
           "               [--out DIR] [--layout-report] [--game LIBRARY]\n"
           "  --scale N   window of N x 320x240 pixels, 1..8 (default 2); the mouse is\n"
           "              mapped back to 320x240; headless runs draw at 320x240 whatever N\n"
           "  --grade N   the player's school grade, 0..8 (default: none)\n"
           "  --start-state NAME  with --developer: start the developer state NAME\n"
           "              (fps-test, load-scene-test) instead of the studio logo\n"
           "  --layout-report  beside each screenshot NAME.png, NAME.layout: the rectangle\n"
           "              of every widget, text and picture the frame shows in 2D\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        auto value = [&](std::string& target) {
            if (!hasValue) {
                error = arg + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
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
        long n = 0;
        if (arg == "--title") {
            if (!value(options.title)) return false;
        } else if (arg == "--data") {
            if (!value(options.data)) return false;
        } else if (arg == "--player") {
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
            if (hasValue && isNumber(args[i + 1])) {
                if (!number(1, 10000, n)) return false;
                options.msPerFrame = static_cast<uint32_t>(n);
            }
        } else if (arg == "--frames") {
            if (!number(0, 0x7FFFFFFF, n)) return false;
            options.frames = n;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--screenshot-every") {
            if (!number(1, 0x7FFFFFFF, n)) return false;
            options.screenshotEvery = static_cast<int>(n);
        } else if (arg == "--screenshot-at") {
            if (!number(0, 0x7FFFFFFF, n)) return false;
            options.screenshotAt.push_back(static_cast<uint32_t>(n));
            // Further times may follow without repeating the option.
            while (i + 1 < args.size() && isNumber(args[i + 1])) {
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
            options.help = true;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    if (options.screenshotEvery > 0 && !options.screenshotAt.empty()) {
        error = "--screenshot-every and --screenshot-at exclude each other";
        return false;
    }
    return true;
}
