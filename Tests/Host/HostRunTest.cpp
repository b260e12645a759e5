// Runs the host program on the generated sample title, headless on the virtual
// clock, and looks at what it drew.
#include "HostKeys.h"
#include "HostOptions.h"
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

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

// A new player along the game's road: logo, splash, the song, then the adoption
// carousel (its colour and a puppy on the focus spot); a tap on the puppy opens the
// adopt dialog, yes leads to the keyboard, R, E, X are typed and OK lands in the house.
TEST_F(HostRun, NewPlayerAdoptsNamesAndEntersTheHouse)
{
    // Screenshots between the steps (a script's events come in time order).
    std::ofstream(dir + "/script.txt") << ADOPT_REX
                                       << "46000 screenshot picker.png\n"
                                          "47000 screenshot dialog.png\n"
                                          "56500 screenshot keyboard.png\n"
                                          "60000 screenshot house.png\n"
                                          "61000 quit\n";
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
}

// A returning player through the house's doors: the bathroom door leads to the bath,
// back returns to the house; the closet door leads to the closet, whose first
// introduction locks it for a while; then the hats open their window, 0x20 closes it,
// back returns to the house, and the kitchen door leaves the house for the state
// below it (the town map, which the title pushed below the house).
TEST_F(HostRun, ReturningPlayerGoesThroughTheHouseDoors)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    // Door centres in the house's default view: kitchen (60, 85), bathroom (139, 85),
    // closet (231, 85); in the closet the hat shelf at (245, 33).
    std::ofstream(dir + "/script.txt") << "13000 button 0x10\n"
                                          "13050 button 0\n"
                                          "19000 screenshot house.png\n"
                                          "19500 touch down 139 85\n"
                                          "19550 touch up 139 85\n"
                                          "24000 screenshot bath.png\n"
                                          "26500 button 0x100\n"
                                          "26550 button 0\n"
                                          "31000 screenshot back.png\n"
                                          "31500 touch down 231 85\n"
                                          "31550 touch up 231 85\n"
                                          "35000 screenshot closet.png\n"
                                          "35200 touch down 245 33\n"
                                          "35250 touch up 245 33\n"
                                          "35800 screenshot locked.png\n"
                                          "45500 touch down 245 33\n"
                                          "45550 touch up 245 33\n"
                                          "47000 screenshot hats.png\n"
                                          "48000 button 0x20\n"
                                          "48050 button 0\n"
                                          "49000 screenshot room.png\n"
                                          "49500 button 0x100\n"
                                          "49550 button 0\n"
                                          "55000 screenshot again.png\n"
                                          "55500 touch down 60 85\n"
                                          "55550 touch up 60 85\n"
                                          "60000 screenshot map.png\n"
                                          "61000 quit\n";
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
    // The same view: the back wall with its three doors (above the puppies) as before.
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
