#ifndef SNORVEL_HOST_HOSTOPTIONS_H
#define SNORVEL_HOST_HOSTOPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

// The host program's command line.
struct HostOptions {
    std::string title;          // --title DIR
    std::string data;           // --data DIR; empty = defaultDataFolder()
    bool temporaryData = false; // --temporary-data: a fresh folder, removed at the end
    int player = 0;             // --player N (3 = none selected: progress is not kept)
    std::string locale = "en-us";
    int grade = -1; // --grade N (0..8); -1 = none
    bool developer = false;
    std::string startState;           // --start-state NAME (honoured only with --developer)
    std::vector<std::string> content; // --content DIR, repeatable
    int scale = 2;                    // --scale N (window size = N x 320x240; not headless)
    bool headless = false;
    bool virtualClock = false;
    uint32_t msPerFrame = 16;           // --virtual-clock [MS_PER_FRAME]
    long frames = -1;                   // --frames N; -1 = until the game ends
    std::string script;                 // --script FILE
    int screenshotEvery = 0;            // --screenshot-every N (frames)
    std::vector<uint32_t> screenshotAt; // --screenshot-at MS, repeatable
    std::string out = ".";              // --out DIR
    bool layoutReport = false;          // --layout-report: NAME.layout beside each screenshot NAME.png
    std::string game;                   // --game FILE (libsnorvel.so); else $SNORVEL_GAME or next to the host
    bool help = false;
};

// Reads the arguments; false with a message in `error` on a bad command line.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);
// What --help prints: every option, the script lines, the start states and the keys.
std::string hostUsage();

// The developer states --start-state can name, in the order --help lists them.
struct StartStateName {
    const char* name;
    const char* what;
};
const std::vector<StartStateName>& startStateNames();

// Where progress is kept without --data, after the desktop convention:
// $XDG_DATA_HOME/snorvel/ when that is an absolute path, else $HOME/.local/share/snorvel/;
// empty when neither is known.
std::string defaultDataFolder(const char* xdgDataHome, const char* home);

#endif
