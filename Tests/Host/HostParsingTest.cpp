/*
 * Tests the host's own helpers directly, without starting the program: option parsing and its
 * refusals, the default data folder, the limit on screenshot counts, F12 screenshot file names,
 * keys to tablet buttons, window positions to screen pixels, and script parsing. Each test builds
 * its input in memory, or for screenshots in a temporary folder, and checks the returned values or
 * the error text. On every refusal the parsers must leave a message in `error`.
 */
#include "HostKeys.h"
#include "HostOptions.h"
#include "HostRun.h"
#include "Screenshot.h"
#include "ScreenshotSchedule.h"
#include "Script.h"

#include <KavoInputTypes.h>

#include <SDL_keycode.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace {

// The full demonstration command line: each flag given lands in its field, and those not given
// keep their defaults (16 ms per frame, player 0, frames -1).
TEST(HostOptions, TheDemonstrationLineAndDefaults)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseHostOptions({"--title", "build/SampleTitle", "--temporary-data", "--headless", "--virtual-clock",
                                  "--developer", "--script", "Host/play-demo.txt", "--out", "build/play-demo"},
                                 options, error))
        << error;
    EXPECT_EQ(options.title, "build/SampleTitle");
    EXPECT_TRUE(options.temporaryData);
    EXPECT_TRUE(options.data.empty());
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.virtualClock);
    EXPECT_TRUE(options.developer);
    // Here "--virtual-clock" is followed by another flag, so no frame length is consumed and the
    // default 16 stays.
    EXPECT_EQ(options.msPerFrame, 16u);
    EXPECT_EQ(options.script, "Host/play-demo.txt");
    EXPECT_EQ(options.out, "build/play-demo");
    EXPECT_EQ(options.player, 0) << "a player whose progress is kept";
    EXPECT_EQ(options.frames, -1);

    HostOptions defaults;
    // An empty argument list parses and leaves `data` empty.
    ASSERT_TRUE(parseHostOptions({}, defaults, error));
    EXPECT_EQ(defaults.player, 0);
    EXPECT_TRUE(defaults.data.empty()) << "the desktop data folder";
    EXPECT_FALSE(defaults.temporaryData);
}

TEST(HostOptions, ValuesAndRefusals)
{
    // One case: the arguments, whether parsing succeeds, and on success the expected frame length
    // and `--screenshot-at` times.
    struct Row {
        std::vector<std::string> args;
        bool ok;
        uint32_t msPerFrame;
        std::vector<uint32_t> at;
    };
    // "--virtual-clock 17" takes an optional number. "--screenshot-at" takes every number up to
    // the next flag, and repeated uses append in the order given without sorting (2000 then 10).
    // The refusals: at and every together, player 7, an empty or doubled data choice, an unknown
    // start state, scale 0 or 9, a non-numeric frame count, a missing value and an unknown flag.
    const Row rows[] = {
        {{"--virtual-clock", "17"}, true, 17, {}},
        {{"--virtual-clock", "--headless"}, true, 16, {}},
        {{"--screenshot-at", "2000", "6000", "--headless"}, true, 16, {2000, 6000}},
        {{"--screenshot-at", "2000", "--screenshot-at", "10"}, true, 16, {2000, 10}},
        {{"--screenshot-at", "5", "--screenshot-every", "3"}, false, 16, {}},
        {{"--player", "7"}, false, 16, {}},
        {{"--data", ""}, false, 16, {}},
        {{"--data", "/tmp/x", "--temporary-data"}, false, 16, {}},
        {{"--developer", "--start-state", "no-such-state"}, false, 16, {}},
        {{"--scale", "0"}, false, 16, {}},
        {{"--scale", "9"}, false, 16, {}},
        {{"--frames", "x"}, false, 16, {}},
        {{"--title"}, false, 16, {}},
        {{"--bogus"}, false, 16, {}},
    };
    for (const Row& row : rows) {
        HostOptions options;
        std::string error;
        EXPECT_EQ(parseHostOptions(row.args, options, error), row.ok) << row.args[0] << " " << error;
        if (row.ok) {
            EXPECT_EQ(options.msPerFrame, row.msPerFrame);
            EXPECT_EQ(options.screenshotAt, row.at);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(HostOptions, DefaultDataFolderFollowsTheDesktopConvention)
{
    // XDG_DATA_HOME wins when absolute, with or without a trailing slash; when unset, empty or
    // relative, HOME/.local/share is used; with no usable HOME the result is empty.
    const struct {
        const char* xdgDataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/x/data", "/home/kim", "/x/data/snorvel/"},
        {"/x/data/", "/home/kim", "/x/data/snorvel/"},
        {nullptr, "/home/kim", "/home/kim/.local/share/snorvel/"},
        {"", "/home/kim/", "/home/kim/.local/share/snorvel/"},
        {"relative/data", "/home/kim", "/home/kim/.local/share/snorvel/"}, // relative values are ignored
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultDataFolder(c.xdgDataHome, c.home), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

// Counts the screenshots a run would take and checks the bound: 100 pass on their own, 101 need
// `--frames`.
TEST(HostScreenshots, MoreThanTheBoundNeedFrames)
{
    // Parses a script text into events and fails the test if the parser refuses it.
    auto script = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_TRUE(parseScript(in, events, error)) << error;
        return events;
    };
    std::string shots100, shots101;
    // shots100 holds screenshots at 0 to 99 ms and shots101 first only the one at 100 ms; the next
    // line joins them into 101.
    for (int i = 0; i < 101; ++i) {
        (i < 100 ? shots100 : shots101) += std::to_string(i) + " screenshot s" + std::to_string(i) + ".png\n";
    }
    shots101 = shots100 + shots101;
    struct Row {
        std::vector<std::string> args;
        std::string script;
        uint64_t count;
        bool allowed;
    };
    // The counts imply quit time over frame length plus two frames: 60000 / 16 = 3750, plus 2 is
    // 3752, and one shot each 60 frames rounds up to 63. At 20 ms, 2000 / 20 + 2 = 102. The real
    // clock gives no bound. With "--screenshot-at 5 5 7", the duplicate still counts, so 100 + 3 =
    // 103 minus... no: 100 script shots plus 2 distinct times give 102.
    const Row rows[] = {
        {{"--screenshot-every", "60"}, "", UNBOUNDED_SCREENSHOTS, false},
        {{"--screenshot-every", "60", "--virtual-clock"}, "", UNBOUNDED_SCREENSHOTS, false},
        // Only the virtual clock ties a quit time to a number of frames.
        {{"--screenshot-every", "60"}, "60000 quit\n", UNBOUNDED_SCREENSHOTS, false},
        {{"--screenshot-every", "60", "--virtual-clock"}, "60000 quit\n", 63, true}, // 3752 frames
        {{"--screenshot-every", "1", "--virtual-clock"}, "2000 quit\n", 127, false}, // every frame
        {{"--screenshot-every", "1", "--virtual-clock", "20"}, "2000 quit\n", 102, false},
        {{"--screenshot-every", "60", "--frames", "600"}, "", 10, true},
        {{"--screenshot-every", "1", "--frames", "5000"}, "", 5000, true}, // --frames allows any number
        {{}, shots100, 100, true},
        {{}, shots101, 101, false},
        {{"--frames", "10"}, shots101, 101, true},
        {{}, shots101 + "50 quit\n", 51, true}, // the quit ends the run before the rest
        {{"--screenshot-at", "5", "5", "7"}, shots100, 102, false},
    };
    for (const Row& row : rows) {
        HostOptions options;
        std::string error;
        ASSERT_TRUE(parseHostOptions(row.args, options, error)) << error;
        const std::vector<ScriptEvent> events = script(row.script);
        EXPECT_EQ(scheduledScreenshots(options, events), row.count) << testing::PrintToString(row.args);
        // Cleared so each row's message is judged on its own: a refusal must name `--frames`, and
        // an allowed run must leave no such message.
        error.clear();
        EXPECT_EQ(checkScreenshotSchedule(options, events, error), row.allowed) << testing::PrintToString(row.args);
        EXPECT_EQ(error.find("--frames") != std::string::npos, !row.allowed) << error;
    }
}

// F12's screenshots: each gets a file of its own in the folder given, even two in one
// second, and nothing lands in the current folder.
TEST(HostScreenshots, KeyScreenshotsNeverOverwriteOneAnother)
{
    // The test moves into an empty "cwd" subfolder, so any file written to the current folder
    // would show up there and be counted.
    char pattern[] = "/tmp/snorvel-shots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string top = pattern;
    const std::string cwd = top + "/cwd";
    ASSERT_EQ(mkdir(cwd.c_str(), 0755), 0);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(cwd.c_str()), 0);

    const std::string folder = top + "/data/screenshots";
    // Both reservations fall in one second, so the names collide and the second one ends in
    // "-2.png".
    const std::time_t when = 1797161405; // one fixed second for both
    const std::vector<uint8_t> first(320 * 240 * 4, 10), second(320 * 240 * 4, 200);
    std::string error;
    const std::string a = reserveScreenshotFile(folder, when, error);
    ASSERT_FALSE(a.empty()) << error;
    ASSERT_TRUE(writePng(a, first, 320, 240));
    const std::string b = reserveScreenshotFile(folder, when, error);
    ASSERT_FALSE(b.empty()) << error;
    ASSERT_TRUE(writePng(b, second, 320, 240));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(folder + "/snorvel-", 0), 0u) << a;
    EXPECT_EQ(b.substr(b.size() - 6), "-2.png") << b;

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The first file still reads as value 10, so the second reservation did not overwrite it.
    ASSERT_TRUE(readPng(a, rgba, width, height));
    EXPECT_EQ(rgba[0], 10) << "the first screenshot is still the first frame";
    ASSERT_TRUE(readPng(b, rgba, width, height));
    EXPECT_EQ(rgba[0], 200);

    DIR* d = opendir(cwd.c_str());
    ASSERT_NE(d, nullptr);
    int entries = 0;
    // Counts every entry except "." and "..".
    while (dirent* entry = readdir(d)) {
        entries += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
    }
    closedir(d);
    EXPECT_EQ(entries, 0) << "nothing written into the current folder";

    // Returns to the previous folder before removing the temporary tree that holds it.
    ASSERT_EQ(chdir(previous), 0);
    std::filesystem::remove_all(top);
}

TEST(HostKeys, TheKeysOfTheTabletButtons)
{
    using namespace Quendral::Kavo;
    // Enter and Z both give A, Escape and Backspace both give the menu button; F12, P, Q and key 0
    // give no button bit.
    const struct {
        int key;
        uint32_t bit;
    } cases[] = {
        {SDLK_RETURN, kButtonA},
        {SDLK_z, kButtonA},
        {SDLK_x, kButtonB},
        {SDLK_ESCAPE, kButtonMenu},
        {SDLK_BACKSPACE, kButtonMenu},
        {SDLK_UP, kButtonUp},
        {SDLK_DOWN, kButtonDown},
        {SDLK_LEFT, kButtonLeft},
        {SDLK_RIGHT, kButtonRight},
        {SDLK_a, kButtonLeftShoulder},
        {SDLK_s, kButtonRightShoulder},
        {SDLK_h, kButtonHint},
        {SDLK_F12, 0},
        {SDLK_p, 0}, // screenshot and pause: the host's own
        {SDLK_q, 0},
        {0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buttonForKey(c.key), c.bit) << c.key;
    }
    // The help text for the main keys must match exactly.
    EXPECT_EQ(mainButtonKeys(), "A: Enter or Z, B: X, back: Escape or Backspace");
}

TEST(HostMouse, WindowPositionsMapToTheScreenPixelUnderThem)
{
    // The window position is divided by the scale and clamped to 0..319 and 0..239. For example,
    // (321, 241) at scale 2 gives (160, 120). A scale of 0 counts as 1, so x 700 clamps to 319,
    // and negative positions clamp to 0.
    const struct {
        int windowX, windowY, scale, x, y;
    } cases[] = {
        {0, 0, 1, 0, 0},   {319, 239, 1, 319, 239}, {1, 1, 2, 0, 0}, // inside the first 2x2 block
        {2, 3, 2, 1, 1},   {639, 479, 2, 319, 239}, {321, 241, 2, 160, 120},
        {8, 5, 3, 2, 1},   {959, 719, 3, 319, 239}, {960, 720, 3, 319, 239}, // past the window: clamped
        {-5, -1, 2, 0, 0}, {700, 10, 0, 319, 10},                            // a bad scale counts as 1
    };
    for (const auto& c : cases) {
        // Started at -1 so an output left unset fails the check.
        int x = -1, y = -1;
        windowToScreen(c.windowX, c.windowY, c.scale, x, y);
        EXPECT_EQ(c.x, x) << c.windowX << ", " << c.windowY << " at " << c.scale;
        EXPECT_EQ(c.y, y) << c.windowX << ", " << c.windowY << " at " << c.scale;
    }
}

TEST(HostScript, EventsInTimeOrder)
{
    // Comments and blank lines are skipped, and events are ordered by time, with a stable order
    // for ties. The result: touch down and button (both at 100, in file order), move, up,
    // screenshot, quit.
    std::istringstream in("# comment\n"
                          "3000 quit\n"
                          "100 touch down 10 20\n"
                          "\n"
                          "120 touch move 11 21\n"
                          "140 touch up 12 22\n"
                          "100 button 0x10\n"
                          "2000 screenshot logo.png\n");
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parseScript(in, events, error)) << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, ScriptEvent::TOUCH);
    // touchState is 1 for down and 0 for up.
    EXPECT_EQ(events[0].touchState, 1);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 20);
    EXPECT_EQ(events[1].kind, ScriptEvent::BUTTON); // same time: file order
    EXPECT_EQ(events[1].buttons, 0x10u);
    EXPECT_EQ(events[3].touchState, 0);
    EXPECT_EQ(events[4].kind, ScriptEvent::SCREENSHOT);
    EXPECT_EQ(events[4].name, "logo.png");
    EXPECT_EQ(events[5].kind, ScriptEvent::QUIT);
    EXPECT_EQ(events[5].at, 3000u);
}

TEST(HostScript, BadLinesAreRefusedWithTheirNumber)
{
    const char* bad[] = {
        "x quit",
        "-5 quit",
        "10",
        "10 touch press 1 1",
        "10 touch down 320 5",
        "10 touch down 5",
        "10 button",
        "10 button lots",
        "10 screenshot ../escape.png",
        "10 screenshot /tmp/x.png",
        "10 screenshot ..",
        "10 quit now",
        "10 jump",
    };
    for (const char* line : bad) {
        std::istringstream in(std::string("0 quit\n") + line + "\n");
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(parseScript(in, events, error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << line << ": " << error;
        EXPECT_TRUE(events.empty());
    }

    // A line too long to be a command is refused by its number, without being quoted;
    // a long comment is still a comment.
    const std::string huge(3u << 20, 'q');
    // A 3 MiB comment is accepted; the same length as a command is refused, and its reported
    // length counts the "10 " in front (size + 3).
    std::istringstream in("# " + huge + "\n0 quit\n10 " + huge + "\n");
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(parseScript(in, events, error));
    EXPECT_EQ(error, "line 3: too long to be a command (" + std::to_string(huge.size() + 3) + " characters)");
    // Words quoted in messages are cut short.
    std::istringstream unknown("10 " + std::string(200, 'j') + "\n");
    EXPECT_FALSE(parseScript(unknown, events, error));
    // A 200-character unknown word is quoted only by its first 40 characters and "...".
    EXPECT_EQ(error, "line 1: unknown event: " + std::string(40, 'j') + "...");
}

} // namespace

// Unlike the others, this test sits outside the anonymous namespace. A start state is accepted
// together with "--developer", and "--start-state" with no value is refused.
TEST(HostOptions, StartState)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseHostOptions({"--developer", "--start-state", "fps-test"}, options, error)) << error;
    EXPECT_TRUE(options.developer);
    EXPECT_EQ(options.startState, "fps-test");
    HostOptions missing;
    EXPECT_FALSE(parseHostOptions({"--start-state"}, missing, error));
}
