// Runs the host program on the generated sample title, headless on the virtual
// clock, and looks at what it drew.
#include "HostKeys.h"
#include "HostOptions.h"
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

class HostRun : public HostRunFixture {
protected:
    HostRun() : HostRunFixture("host") {}

    RunResult run(const std::string& extra, bool headless = true)
    {
        RunResult result;
        result.exitCode = runHost(
            std::string(headless ? "--headless " : "") + "--virtual-clock " + outOption() + " " + extra, result.output);
        return result;
    }

    // Copies screenshots into the build's screenshot folder for a look.
    void keepScreenshots(const std::vector<std::string>& names, const std::string& prefix = "subscreens_")
    {
        HostRunFixture::keepScreenshots(prefix, names);
    }
};

void expectColour(const uint8_t* p, int r, int g, int b, const char* where)
{
    // The title is drawn from an RGBA4444 texture: allow its rounding.
    EXPECT_NEAR(p[0], r, 20) << where;
    EXPECT_NEAR(p[1], g, 20) << where;
    EXPECT_NEAR(p[2], b, 20) << where;
}

TEST_F(HostRun, LogoThenSplashThenTheTitleMenu)
{
    // A new player: the title opens on its song; the script ends the run.
    std::ofstream(dir + "/script.txt") << "12000 quit\n";
    RunResult result = run("--script '" + dir + "/script.txt' --screenshot-at 2000 6000 10500 10700");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("quit at 12"), std::string::npos) << result.output;

    std::vector<uint8_t> logo, splash, lastSplash, title;
    ASSERT_TRUE(load("at-2000.png", logo));
    ASSERT_TRUE(load("at-6000.png", splash));
    ASSERT_TRUE(load("at-10500.png", lastSplash));
    ASSERT_TRUE(load("at-10700.png", title));

    // The studio logo on white: the corner shows the clear colour, the centre the logo.
    expectColour(pixel(logo, 2, 2), 255, 255, 255, "logo corner");
    const uint8_t* centre = pixel(logo, 160, 120);
    EXPECT_FALSE(centre[0] > 240 && centre[1] > 240 && centre[2] > 240) << "the logo is not drawn";

    // The title picture: sky, sun, stripe and grass where the picture has them.
    expectColour(pixel(splash, 10, 10), 65, 143, 235, "sky");
    expectColour(pixel(splash, 260, 50), 255, 220, 40, "sun");
    expectColour(pixel(splash, 45, 100), 200, 30, 60, "stripe");
    expectColour(pixel(splash, 10, 200), 40, 145, 50, "grass");

    // 4000 ms of logo and 6500 ms of splash, each counted from its first update, two
    // frames after its content loaded; then the title menu.
    expectColour(pixel(lastSplash, 260, 50), 255, 220, 40, "the splash's last frames");
    EXPECT_TRUE(isTitleWall(pixel(title, 260, 50))) << "the title scene follows the splash";
}

TEST_F(HostRun, ScriptedScreenshotTouchAndQuit)
{
    std::ofstream(dir + "/script.txt") << "100 touch down 160 120\n"
                                          "120 touch up 160 120\n"
                                          "130 button 0x10\n"
                                          "150 button 0\n"
                                          "500 screenshot early.png\n"
                                          "900 quit\n"
                                          "900 screenshot last.png\n";
    RunResult result = run("--script '" + dir + "/script.txt'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("quit at 9"), std::string::npos) << result.output;
    std::vector<uint8_t> early, last;
    EXPECT_TRUE(load("early.png", early));
    EXPECT_TRUE(load("last.png", last)) << "a screenshot at the moment of the quit is taken";
}

TEST_F(HostRun, TouchesAndSelectDoNotShortenTheLogoOrTheSplash)
{
    // The splash hands over to the title at 10608 ms, as without input.
    std::ofstream(dir + "/script.txt") << "1000 touch down 160 120\n"
                                          "1050 touch up 160 120\n"
                                          "1100 button 0x10\n"
                                          "1150 button 0\n"
                                          "5000 touch down 10 10\n"
                                          "5050 touch up 10 10\n"
                                          "5100 button 0x10\n"
                                          "5150 button 0\n"
                                          "10800 quit\n";
    RunResult result = run("--script '" + dir + "/script.txt' --screenshot-at 10590 10630");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(load("at-10590.png", before));
    ASSERT_TRUE(load("at-10630.png", after));
    expectColour(pixel(before, 260, 50), 255, 220, 40, "the splash's sun");
    EXPECT_TRUE(isTitleWall(pixel(after, 260, 50)));
}

TEST_F(HostRun, ScaledWindowShowsTheSameFrameAsHeadless)
{
    // The window run uses SDL's offscreen driver (set by CTest).
    RunResult result = run("--frames 130 --screenshot-at 2000");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<uint8_t> headless;
    ASSERT_TRUE(load("at-2000.png", headless));
    result = run("--scale 3 --frames 130 --screenshot-at 2000", false);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("window 960x720, scale 3"), std::string::npos) << result.output;
    std::vector<uint8_t> window;
    ASSERT_TRUE(load("at-2000.png", window));
    int differing = 0;
    for (size_t i = 0; i < window.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(window[i + c] - headless[i + c]) > 8) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, 100) << "of 76800 pixels differ";
}

TEST_F(HostRun, FailuresGiveNonZeroExitCodes)
{
    std::ofstream(dir + "/bad.txt") << "100 screenshot ../../outside.png\n";
    EXPECT_EQ(run("--script '" + dir + "/bad.txt'").exitCode, 2);
    EXPECT_EQ(run("--no-such-option").exitCode, 2);
    EXPECT_EQ(run("--game '" + dir + "/missing.so' --frames 1").exitCode, 1);
    EXPECT_EQ(run("--frames 3").exitCode, 0);
}

// A screenshot schedule that nothing ends is refused before anything is written;
// --frames allows it.
TEST_F(HostRun, ScreenshotsWithoutEndNeedFrames)
{
    RunResult result = run("--screenshot-every 60");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output, "snorvel: --screenshot-every would write screenshots until the disk is full: give "
                             "--frames N (or, on the virtual clock, a script that quits)\n");
    EXPECT_NE(std::system(("test -e '" + dir + "/out'").c_str()), 0) << "nothing written";
    result = run("--screenshot-every 60 --frames 61");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<uint8_t> first, second;
    EXPECT_TRUE(load("frame-000000.png", first));
    EXPECT_TRUE(load("frame-000060.png", second));
}

// The start states and the buttons --help lists are the host's own tables.
TEST_F(HostRun, HelpListsTheStartStatesAndTheKeys)
{
    std::string help;
    ASSERT_EQ(runCommand("'" + buildDir + "/Host/snorvel' --help", help), 0) << help;
    // The lines of a section: from its heading to the next blank line.
    auto section = [&help](const std::string& heading) {
        std::vector<std::string> lines;
        std::istringstream in(help.substr(std::min(help.find(heading), help.size())));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line) && !line.empty()) {
            lines.push_back(line);
        }
        return lines;
    };
    std::vector<std::string> listed;
    for (const std::string& line : section("Start states")) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        listed.push_back(name);
    }
    std::vector<std::string> names;
    for (const StartStateName& state : startStateNames()) {
        names.push_back(state.name);
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(listed, names);

    const std::vector<std::string> buttons = section("Buttons");
    ASSERT_GE(buttons.size(), buttonKeys().size());
    for (std::size_t i = 0; i < buttonKeys().size(); ++i) {
        const ButtonKeys& entry = buttonKeys()[i];
        EXPECT_EQ(buttons[i].find(std::string("  ") + entry.button + " "), 0u) << buttons[i];
        EXPECT_NE(buttons[i].find(std::string(entry.keys)), std::string::npos) << buttons[i];
    }
    for (const char* option : {"--title", "--data", "--player", "--locale", "--grade", "--developer", "--start-state",
                               "--content", "--scale", "--headless", "--virtual-clock", "--frames", "--script",
                               "--screenshot-every", "--screenshot-at", "--out", "--game", "--help"}) {
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option;
    }
    for (const char* line :
         {"touch down X Y", "touch move X Y", "touch up X Y", "button BITS", "screenshot NAME", "quit"}) {
        EXPECT_NE(help.find(std::string("MS ") + line), std::string::npos) << line;
    }
}

TEST_F(HostRun, BadTitlesAndScriptsAreRefusedWithAClearMessage)
{
    std::ofstream(dir + "/file.txt") << "not a title\n";
    std::system(("mkdir '" + dir + "/folder'").c_str());
    std::ofstream(dir + "/long.txt") << "0 button 0\n# a comment\n100 " << std::string(1 << 20, 'x') << "\n";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"--title '" + dir + "/missing'", 2, "snorvel: the title folder " + dir + "/missing does not exist\n"},
        {"--title '" + dir + "/file.txt'", 2, "snorvel: the title " + dir + "/file.txt is not a folder\n"},
        {"--script '" + dir + "/folder'", 2, "snorvel: cannot open the script " + dir + "/folder: it is a folder\n"},
        {"--script '" + dir + "/missing.txt'", 2, "snorvel: cannot open the script " + dir + "/missing.txt\n"},
        {"--script '" + dir + "/long.txt'", 2,
         "snorvel: " + dir + "/long.txt: line 3: too long to be a command (1048580 characters)\n"},
    };
    for (const Case& c : cases) {
        RunResult result = run(c.arguments + " --frames 5");
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(result.output, c.message) << c.arguments;
    }
}

// The title menu end to end on the road the game takes.  A returning player (one
// named puppy, house tutorial done, written by makesave): logo, splash, the title's
// main screen (the title scene and the play button), select plays, the house; back
// in the house leaves for the town map and back on the map returns to the title;
// back, right and select answer yes in the quit dialog and the run ends by itself.
TEST_F(HostRun, ReturningPlayerPlaysIntoTheHouseAndQuitsFromTheTitle)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    std::ofstream(dir + "/script.txt") << "12500 screenshot title.png\n"
                                          "13000 button 0x10\n"
                                          "13050 button 0\n"
                                          "16000 screenshot house.png\n"
                                          "16500 button 0x100\n"
                                          "16550 button 0\n"
                                          "18000 button 0x100\n"
                                          "18050 button 0\n"
                                          "21000 screenshot again.png\n"
                                          "21500 button 0x100\n"
                                          "21550 button 0\n"
                                          "22000 button 0x4\n"
                                          "22050 button 0\n"
                                          "22500 screenshot dialog.png\n"
                                          "23000 button 0x10\n"
                                          "23050 button 0\n";
    RunResult result = run("--player 0 --script '" + dir + "/script.txt' --frames 4000");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("the game ended at "), std::string::npos) << "quit ends the run: " << result.output;

    keepScreenshots({"title.png"}, "returning_");
    std::vector<uint8_t> title, house, again, dialog;
    ASSERT_TRUE(load("title.png", title));
    ASSERT_TRUE(load("house.png", house));
    ASSERT_TRUE(load("again.png", again));
    ASSERT_TRUE(load("dialog.png", dialog));

    EXPECT_TRUE(isTitleWall(pixel(title, 160, 70))) << "title scene";
    expectColour(pixel(title, 105, 218), 240, 120, 40, "play button");
    expectColour(pixel(title, 30, 28), 150, 90, 200, "micromods button");
    expectColour(pixel(house, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, "house wall");
    expectColour(pixel(house, 310, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, "house wall");
    // The floor, drawn darker than it is painted.
    expectColour(pixel(house, 10, 230), HOUSE_FLOOR.r * 2 / 3, HOUSE_FLOOR.g * 2 / 3, HOUSE_FLOOR.b * 2 / 3,
                 "house floor");
    EXPECT_TRUE(isTitleWall(pixel(again, 160, 70))) << "back in the house and on the map returns to the title";
    expectColour(pixel(again, 105, 218), 240, 120, 40, "play button");
    // The quit dialog's box, cream, in front of the scene.
    expectColour(pixel(dialog, 20, 100), 250, 240, 205, "quit dialog");
}

// Under a 2 KB file-size limit no save can be written (data.bin alone is 4296 bytes): a returning
// player goes into the house and out to the map, the game goes on to its end, and the three save
// files keep their bytes with no temporary file left beside them.  The same run without the
// limit does save.
TEST_F(HostRun, SavesPastAFileSizeLimitFailAndTheGameGoesOn)
{
    makeSave(TOUR_DONE_SAVE);
    writeScript(TITLE_TO_MAP + "23000 quit\n");
    const std::string folder = dir + "/data/player0/";
    const std::vector<std::string> files = {"data.bin", "achievements.bin", "microdownloads.bin"};
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& file : files) {
        before.push_back(readFile(folder + file));
        ASSERT_FALSE(before.back().empty()) << file;
    }
    const std::string host = "'" + buildDir + "/Host/snorvel' --title '" + buildDir + "/SampleTitle' --data '" + dir +
                             "/data' --headless --virtual-clock --player 0 " + scriptOption();
    std::string output;
    ASSERT_EQ(runCommand("prlimit --fsize=2048 " + host, output), 0) << output;
    EXPECT_NE(output.find("quit at "), std::string::npos) << output;
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(readFile(folder + files[i]), before[i]) << files[i];
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    ASSERT_EQ(runCommand(host, output), 0) << output;
    EXPECT_NE(readFile(folder + "data.bin"), before[0]) << "the run saves when it can";
}

// Options, credits and erasing: the erase leads to the song, then the game's states.
TEST_F(HostRun, ReturningPlayerVisitsTheCreditsAndErasesTheProgress)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    std::ofstream(dir + "/script.txt") << "13000 button 0x1\n"
                                          "13050 button 0\n"
                                          "13500 button 0x10\n"
                                          "13550 button 0\n"
                                          "15500 screenshot options.png\n"
                                          "16000 button 0x10\n"
                                          "16050 button 0\n"
                                          "17000 screenshot credits1.png\n"
                                          "19000 screenshot credits2.png\n"
                                          "19500 button 0x100\n"
                                          "19550 button 0\n"
                                          "20000 button 0x2\n"
                                          "20050 button 0\n"
                                          "22000 button 0x10\n"
                                          "22050 button 0\n"
                                          "23000 screenshot erase.png\n"
                                          "40000 touch down 109 124\n"
                                          "40050 touch up 109 124\n"
                                          "41000 screenshot song.png\n"
                                          "70000 screenshot after.png\n"
                                          "70500 quit\n";
    RunResult result = run("--player 0 --script '" + dir + "/script.txt' --frames 6000");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    std::vector<uint8_t> options, credits1, credits2, erase, song, after;
    ASSERT_TRUE(load("options.png", options));
    ASSERT_TRUE(load("credits1.png", credits1));
    ASSERT_TRUE(load("credits2.png", credits2));
    ASSERT_TRUE(load("erase.png", erase));
    ASSERT_TRUE(load("song.png", song));
    ASSERT_TRUE(load("after.png", after));
    keepScreenshots({"options.png", "credits1.png", "credits2.png", "erase.png", "song.png", "after.png"});

    expectColour(pixel(options, 10, 120), OPTIONS_SCREEN.r, OPTIONS_SCREEN.g, OPTIONS_SCREEN.b, "options base");
    expectColour(pixel(credits1, 160, 10), CREDITS_SCREEN.r, CREDITS_SCREEN.g, CREDITS_SCREEN.b, "credits frame");
    bool moved = false;
    for (int y = 40; y < 240 && !moved; ++y) {
        for (int x = 100; x < 356 && x < 320; ++x) {
            if (std::memcmp(pixel(credits1, x, y), pixel(credits2, x, y), 3) != 0) {
                moved = true;
                break;
            }
        }
    }
    EXPECT_TRUE(moved) << "the credits text rises";
    expectColour(pixel(erase, 10, 120), OPTIONS_SCREEN.r, OPTIONS_SCREEN.g, OPTIONS_SCREEN.b,
                 "options behind the dialog");
    EXPECT_TRUE(isTitleWall(pixel(song, 160, 70))) << "song screen: the title scene";
    EXPECT_TRUE(isTitleWall(pixel(song, 30, 28))) << "song screen: no menu";
    // With the progress erased no puppy is named: the adoption carousel follows the song.
    expectColour(pixel(after, 10, 10), PICKER_SCREEN.r, PICKER_SCREEN.g, PICKER_SCREEN.b, "after the song");
}

// A new player: the title opens on the song screen, with the title scene and no menu.
// While the visitors are on their way the garden fills the screen; none of it hides
// them in their row.
TEST_F(HostRun, NewPlayerHearsTheSongWithoutAMenu)
{
    std::ofstream(dir + "/script.txt") << "11500 screenshot song.png\n"
                                          "12000 button 0x100\n"
                                          "12050 button 0\n"
                                          "12500 screenshot stays.png\n"
                                          "14000 screenshot first.png\n"
                                          "19000 screenshot second.png\n"
                                          "23000 screenshot row.png\n"
                                          "23500 quit\n";
    RunResult result = run("--script '" + dir + "/script.txt'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    keepScreenshots({"song.png", "first.png", "second.png", "row.png"}, "newplayer_");
    std::vector<uint8_t> song, stays, row;
    ASSERT_TRUE(load("song.png", song));
    ASSERT_TRUE(load("stays.png", stays));
    ASSERT_TRUE(load("row.png", row));
    // The three visitors have run in from off screen (the farthest from 1150 units
    // away at 97.5 a second) and stand in a row across the middle.
    const auto grass = [](const uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; };
    EXPECT_TRUE(grass(pixel(row, 100, 170)) && grass(pixel(row, 220, 170))) << "grass between them";
    for (const int x : {47, 160, 273}) {
        EXPECT_FALSE(grass(pixel(row, x, 170))) << "a visitor at " << x;
    }
    for (const std::vector<uint8_t>* shot : {&song, &stays}) {
        EXPECT_TRUE(isTitleWall(pixel(*shot, 160, 70)));
        EXPECT_TRUE(isTitleWall(pixel(*shot, 30, 28))) << "no micromods button";
        const uint8_t* play = pixel(*shot, 105, 218);
        EXPECT_FALSE(std::abs(play[0] - 240) < 20 && std::abs(play[1] - 120) < 20) << "no play button";
    }
    // Before any visitor is in sight: more than bare sky and grass (the fence, the
    // doghouse, flowers, bowls, paw prints).
    const int garden =
        countPixels(song, [](const uint8_t* p) { return !isTitleWall(p) && !(p[1] > p[0] + 30 && p[1] > p[2] + 30); });
    EXPECT_GT(garden, 3000) << "the garden";
}

// Whether some pixel of the box (x0..x1, y0..y1, from the top) passes `test`.
template <class Test>
bool anyPixel(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, Test test)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (test(&rgba[(static_cast<size_t>(y) * 320 + x) * 4])) {
                return true;
            }
        }
    }
    return false;
}

// The house's first-visit tutorial played as a child plays it, from the house's
// first line (57.1 s on the road of the run below) to free play: A when asked, a
// finger held on the puppy, the views panned by the direction buttons, the back flip
// traced, and each step that asks for a bag, the fridge, the water or a door done by
// a tap at the middle of its sparkle.  Where the tutorial leaves a sparkle at the
// edge of the view (the water) or behind the puppy (the doors) the child pans first;
// the water and the bathroom door are tapped after the reminder has shown their
// sparkle again in the panned view.  Screenshots (times on the tutorial's clock,
// `at`) show each sparkle.
struct TutorialShot {
    int at;
    const char* name;
    int x, y; // where the sparkle's middle shows; -1: no sparkle
};
const TutorialShot TUTORIAL_SHOTS[] = {
    {44000, "tutorial_13_food_bag.png", 57, 93},
    {46500, "tutorial_14_fed.png", -1, -1},
    {61000, "tutorial_17_fridge.png", 307, 112},
    {91000, "tutorial_24_tracing.png", -1, -1},
    {106500, "tutorial_27_water_at_the_edge.png", 4, 90},
    {124500, "tutorial_28_water.png", 59, 90},
    {127500, "tutorial_28_poured.png", -1, -1},
    {167000, "tutorial_35_bathroom_door.png", 109, 103},
    {173000, "tutorial_35_bath.png", -1, -1},
    {189000, "tutorial_39_closet_door.png", 199, 103},
    {196000, "tutorial_40_closet.png", -1, -1},
    {210000, "tutorial_free_play.png", -1, -1},
};

std::string tutorialScript()
{
    std::ostringstream out;
    const int house = 56100; // the tutorial's clock 0 on the run's clock
    auto at = [&](int t, const std::string& event) { out << house + t << " " << event << "\n"; };
    auto pulses = [&](int from, int to, int step, const std::string& down, const std::string& up) {
        for (int t = from; t < to; t += step) {
            at(t, down);
            if (!up.empty()) {
                at(t + 50, up);
            }
        }
    };
    pulses(10800, 13000, 300, "button 0x10", "button 0"); // step 3: A
    at(14500, "touch down 157 150");                      // step 5: a finger held on the puppy
    for (int t = 14700, k = 0; t < 17500; t += 200, ++k) {
        at(t, "touch move " + std::to_string(157 + k % 2 * 2) + " 150");
    }
    at(17600, "touch up 157 150");
    pulses(26500, 28000, 300, "button 0x10", "button 0"); // step 9: A
    pulses(34400, 41500, 500, "button 0x4", "");          // step 12: right, until the view stops
    at(42000, "button 0");
    pulses(45300, 50000, 1000, "touch down 57 93", "touch up 57 93");     // step 14: the bag's sparkle
    pulses(62800, 65000, 1000, "touch down 307 112", "touch up 307 112"); // step 18: the fridge's sparkle
    pulses(76700, 84000, 300, "button 0x10", "button 0");                 // step 20: A
    at(84500, "touch down 290 50");                                       // step 22: the whistle
    at(84550, "touch up 290 50");
    // Step 24: the back flip's curve, from (50, 200) over (330, -10) and (-10, -10)
    // to (270, 200), a point every 32 ms, then held at its end.
    at(89500, "touch down 50 200");
    for (int i = 1; i <= 100; ++i) {
        const double t = i / 100.0, u = 1 - t;
        const double x = u * u * u * 50 + 3 * u * u * t * 330 - 3 * u * t * t * 10 + t * t * t * 270;
        const double y = u * u * u * 200 - 3 * u * u * t * 10 - 3 * u * t * t * 10 + t * t * t * 200;
        at(89500 + 32 * i,
           "touch move " + std::to_string(static_cast<int>(x + 0.5)) + " " + std::to_string(static_cast<int>(y + 0.5)));
    }
    for (int k = 0; k < 30; ++k) {
        at(89500 + 32 * (101 + k), "touch move " + std::to_string(270 + k % 2) + " 200");
    }
    at(89500 + 32 * 132, "touch up 270 200");
    at(108500, "button 0x8"); // step 28: the water brought in from the edge
    at(108900, "button 0");
    at(126800, "touch down 60 91"); // after the reminder
    at(126850, "touch up 60 91");
    at(142100, "button 0x8"); // step 33: left until the view stops
    at(146100, "button 0");
    at(150800, "button 0x8"); // step 35: further left, the puppy no longer in front of the door
    at(151740, "button 0");
    at(170800, "touch down 111 104"); // after the reminder: the bathroom door
    at(170850, "touch up 111 104");
    at(176300, "button 0x100"); // back from the bath
    at(176350, "button 0");
    at(191000, "button 0x4"); // step 40: right, the puppy no longer in front of the door
    at(191700, "button 0");
    at(192200, "touch down 127 104"); // the closet door
    at(192250, "touch up 127 104");
    at(198300, "button 0x100"); // back from the closet
    at(198350, "button 0");
    for (const TutorialShot& shot : TUTORIAL_SHOTS) {
        at(shot.at, std::string("screenshot ") + shot.name);
    }
    at(211000, "quit");
    return out.str();
}

// The sparkle's orange halo around its white star.
bool isSparkleHalo(const uint8_t* p)
{
    return p[0] > 150 && p[0] < 215 && p[1] > 60 && p[1] < 115 && p[2] < 60;
}

// A new player along the game's road: logo, splash, the song, then the adoption
// carousel (its colour and a puppy on the focus spot); a tap on the puppy opens the
// adopt dialog, yes leads to the keyboard, R, E, X are typed and OK lands in the
// house, whose tutorial then plays through to free play.
TEST_F(HostRun, NewPlayerAdoptsNamesAndPlaysTheHouseTutorial)
{
    // Screenshots between the steps (a script's events are sorted by time).
    std::vector<std::pair<int, std::string>> events;
    std::istringstream lines(ADOPT_REX +
                             "46000 screenshot picker.png\n"
                             "47000 screenshot dialog.png\n"
                             "56500 screenshot keyboard.png\n"
                             "60000 screenshot house.png\n" +
                             tutorialScript());
    for (std::string line; std::getline(lines, line);) {
        events.emplace_back(std::stoi(line), line);
    }
    std::stable_sort(
        events.begin(), events.end(),
        [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) { return a.first < b.first; });
    std::ofstream script(dir + "/script.txt");
    for (const auto& event : events) {
        script << event.second << "\n";
    }
    script.close();
    RunResult result = run("--script '" + dir + "/script.txt'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<uint8_t> picker, dialog, keyboard, house;
    ASSERT_TRUE(load("picker.png", picker));
    ASSERT_TRUE(load("dialog.png", dialog));
    ASSERT_TRUE(load("keyboard.png", keyboard));
    ASSERT_TRUE(load("house.png", house));

    // The carousel's wall (drawn lit) and a puppy standing where the ground would be.
    const uint8_t* wall = pixel(picker, 160, 30);
    EXPECT_TRUE(wall[0] > wall[1] + 40 && wall[2] > wall[1] + 20)
        << "picker wall " << int(wall[0]) << "," << int(wall[1]) << "," << int(wall[2]);
    EXPECT_TRUE(anyPixel(picker, 120, 125, 210, 165, [](const uint8_t* p) { return p[0] > 180 && p[1] > 180; }))
        << "a puppy on the focus spot";
    EXPECT_TRUE(anyPixel(dialog, 10, 140, 180, 235, [](const uint8_t* p) {
        return p[0] > 235 && p[1] > 225 && p[2] > 190;
    })) << "the adopt dialog";
    expectColour(pixel(keyboard, 5, 5), KEYBOARD_SCREEN.r, KEYBOARD_SCREEN.g, KEYBOARD_SCREEN.b, "keyboard");
    EXPECT_TRUE(anyPixel(keyboard, 100, 65, 220, 95, [](const uint8_t* p) {
        return p[0] > 180 && p[1] < 90 && p[2] < 90;
    })) << "the typed name in red";
    expectColour(pixel(house, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, "house");

    // Each sparkle where it was tapped; the bath and the closet behind their doors.
    std::vector<std::string> names;
    for (const TutorialShot& shot : TUTORIAL_SHOTS) {
        names.push_back(shot.name);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(load(shot.name, rgba)) << shot.name;
        if (shot.x >= 0) {
            int halo = 0;
            for (int y = std::max(0, shot.y - 14); y <= std::min(239, shot.y + 14); ++y) {
                for (int x = std::max(0, shot.x - 14); x <= std::min(319, shot.x + 14); ++x) {
                    halo += isSparkleHalo(pixel(rgba, x, y)) ? 1 : 0;
                }
            }
            EXPECT_GT(halo, 10) << shot.name << ": the sparkle at (" << shot.x << ", " << shot.y << ")";
        }
    }
    keepScreenshots(names, "adopt_");
    std::vector<uint8_t> bath, closet, freePlay;
    ASSERT_TRUE(load("tutorial_35_bath.png", bath));
    ASSERT_TRUE(load("tutorial_40_closet.png", closet));
    ASSERT_TRUE(load("tutorial_free_play.png", freePlay));
    expectColour(pixel(bath, 200, 20), BATH_SCREEN.r, BATH_SCREEN.g, BATH_SCREEN.b,
                 "the bathroom door led to the bath");
    expectColour(pixel(closet, 10, 10), CLOSET_SCREEN.r, CLOSET_SCREEN.g, CLOSET_SCREEN.b,
                 "the closet door led to the closet");
    // Free play: the whistle at the top right; the tutorial is saved as done.
    EXPECT_TRUE(anyPixel(freePlay, 270, 26, 310, 74, [](const uint8_t* p) {
        return p[0] > 100 && p[0] < 140 && p[1] > 180 && p[2] > 230;
    })) << "the whistle";
    const std::vector<uint8_t> saved = dataBin();
    ASSERT_GT(saved.size(), 3762u);
    EXPECT_EQ(1, saved[3762]) << "the house tutorial done";
}

// A returning player through the house's doors: the view pans right to the bathroom
// and closet doors; the bathroom door leads to the bath, back returns to the house;
// the closet door leads to the closet, whose first introduction locks it for a while;
// then the hats open their window, 0x20 closes it, back returns to the house, and,
// panned back left, the kitchen door leaves the house for the state below it (the
// town map, which the title pushed below the house).
TEST_F(HostRun, ReturningPlayerGoesThroughTheHouseDoors)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    // The view panned right by 160 (1.6 s) to x -140: door centres bathroom (160, 79)
    // and closet (246, 79); panned back to x -300: the kitchen door at (60, 85); in
    // the closet the hat shelf at (245, 33).
    std::ofstream(dir + "/script.txt") << "13000 button 0x10\n"
                                          "13050 button 0\n"
                                          "19000 button 0x4\n"
                                          "20600 button 0\n"
                                          "20900 screenshot house.png\n"
                                          "21000 touch down 160 79\n"
                                          "21050 touch up 160 79\n"
                                          "25500 screenshot bath.png\n"
                                          "28000 button 0x100\n"
                                          "28050 button 0\n"
                                          "32500 screenshot back.png\n"
                                          "33000 touch down 246 79\n"
                                          "33050 touch up 246 79\n"
                                          "36500 screenshot closet.png\n"
                                          "36700 touch down 245 33\n"
                                          "36750 touch up 245 33\n"
                                          "37300 screenshot locked.png\n"
                                          "47000 touch down 245 33\n"
                                          "47050 touch up 245 33\n"
                                          "48500 screenshot hats.png\n"
                                          "49500 button 0x20\n"
                                          "49550 button 0\n"
                                          "50500 screenshot room.png\n"
                                          "51000 button 0x100\n"
                                          "51050 button 0\n"
                                          "56500 screenshot again.png\n"
                                          "57000 button 0x8\n"
                                          "58600 button 0\n"
                                          "59000 touch down 60 85\n"
                                          "59050 touch up 60 85\n"
                                          "63500 screenshot map.png\n"
                                          "64500 quit\n";
    RunResult result = run("--player 0 --script '" + dir + "/script.txt'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> names = {"house.png", "bath.png",  "back.png",  "closet.png", "locked.png",
                                            "hats.png",  "room.png",  "again.png", "map.png"};
    std::vector<std::vector<uint8_t>> shots(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(load(names[i], shots[i])) << names[i];
    }
    keepScreenshots(names, "doors_");
    const std::vector<uint8_t>&house = shots[0], &bath = shots[1], &back = shots[2], &closet = shots[3],
                                &locked = shots[4], &hats = shots[5], &room = shots[6], &again = shots[7],
                                &map = shots[8];

    expectColour(pixel(house, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, "house");
    expectColour(pixel(bath, 200, 20), BATH_SCREEN.r, BATH_SCREEN.g, BATH_SCREEN.b, "bath");
    expectColour(pixel(back, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, "back in the house");
    // The same view: the back wall with its doors (above the puppies) as before.
    int changed = 0;
    for (int y = 30; y < 60; ++y) {
        for (int x = 0; x < 320; ++x) {
            changed += std::memcmp(pixel(house, x, y), pixel(back, x, y), 3) != 0 ? 1 : 0;
        }
    }
    EXPECT_LT(changed, 100) << "the view is kept";
    expectColour(pixel(closet, 10, 10), CLOSET_SCREEN.r, CLOSET_SCREEN.g, CLOSET_SCREEN.b, "closet");
    expectColour(pixel(locked, 10, 10), CLOSET_SCREEN.r, CLOSET_SCREEN.g, CLOSET_SCREEN.b,
                 "the hats do nothing during the first introduction");
    // The hats window on the right: its cream base; the room stays in view on the left.
    expectColour(pixel(hats, 120, 60), 245, 225, 180, "hats window");
    expectColour(pixel(hats, 10, 10), CLOSET_SCREEN.r, CLOSET_SCREEN.g, CLOSET_SCREEN.b, "the room beside it");
    expectColour(pixel(room, 10, 10), CLOSET_SCREEN.r, CLOSET_SCREEN.g, CLOSET_SCREEN.b, "window closed");
    expectColour(pixel(again, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, "house again");
    // The map's ground, drawn lit (a little brighter than painted).
    int ground = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t* p = pixel(map, x, y);
            ground += std::abs(p[0] - MAP_SCREEN.r) < 60 && std::abs(p[1] - MAP_SCREEN.g) < 60 &&
                              std::abs(p[2] - MAP_SCREEN.b) < 60 && p[1] > p[0]
                          ? 1
                          : 0;
        }
    }
    EXPECT_GT(ground, 320 * 240 / 4) << "the kitchen door leaves the house for the town map";
}

} // namespace
