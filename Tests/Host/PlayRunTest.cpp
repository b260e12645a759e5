// Playing out of the box: the headless demonstration ./play.sh runs without a
// display, progress kept between runs in the default data folder, and a finger
// held on the puppy.
#include "HostRunFixture.h"
#include "ScreenshotSchedule.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PlayRun : public HostRunFixture {
protected:
    PlayRun() : HostRunFixture("play") {}

    void SetUp() override
    {
        HostRunFixture::SetUp();
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "/home' '" + dir + "/tmp'").c_str()), 0);
    }

    // A home and a temporary folder of the test's own: no run may reach the real ones.
    std::string environment() const { return "env -u XDG_DATA_HOME HOME='" + dir + "/home' TMPDIR='" + dir + "/tmp' "; }

    // The host with no --data and no --player: the defaults a player gets.
    int runWithDefaults(const std::string& options, std::string& output)
    {
        return runCommand(environment() + "'" + buildDir + "/Host/snorvel' --title '" + buildDir + "/SampleTitle' " +
                              options,
                          output);
    }

    std::string log;
};

// The names in a folder, "." and ".." left out.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(d);
    }
    return names;
}

bool near(const uint8_t* p, const ScreenColour& c, int by)
{
    return std::abs(p[0] - c.r) <= by && std::abs(p[1] - c.g) <= by && std::abs(p[2] - c.b) <= by;
}

// The petting hearts' red.
bool isHeart(const uint8_t* p)
{
    return std::abs(p[0] - 230) <= 30 && p[1] < 80 && std::abs(p[2] - 90) <= 30;
}

} // namespace

// What ./play.sh runs without a display: the demonstration script on the virtual
// clock ends by itself, writes a few screenshots (title, carousel, house, map) to the
// folder it prints, keeps its progress in a temporary folder it removes, and leaves
// the home folder alone.
TEST_F(PlayRun, TheHeadlessDemonstrationEndsByItselfWithAScreenshotPerScreen)
{
    const std::string out = dir + "/out";
    ASSERT_EQ(0, runCommand(environment() + "'" + std::string(TOLVANE_SOURCE_DIR) + "/Host/play-demo.sh' '" + buildDir +
                                "' '" + out + "'",
                            log))
        << log;
    EXPECT_NE(log.find("The demonstration's screenshots are in " + out + "/"), std::string::npos) << log;
    EXPECT_NE(log.find("progress is kept for this run only, in " + dir + "/tmp/snorvel-"), std::string::npos) << log;
    EXPECT_NE(log.find("and thrown away at the end"), std::string::npos) << log;
    const std::vector<std::string> shots = filesIn(out);
    EXPECT_GE(shots.size(), 4u);
    EXPECT_LE(shots.size(), maxScreenshotsWithoutFrames);
    EXPECT_TRUE(filesIn(dir + "/home").empty()) << "nothing in the home folder";
    EXPECT_TRUE(filesIn(dir + "/tmp").empty()) << "the temporary progress is removed";
    keepScreenshots("demo_", shots);

    const std::vector<uint8_t> title = shot("03-title.png");
    const std::vector<uint8_t> carousel = shot("04-carousel.png");
    const std::vector<uint8_t> house = shot("07-house.png");
    const std::vector<uint8_t> petting = shot("08-petting.png");
    const std::vector<uint8_t> map = shot("09-map.png");
    EXPECT_TRUE(isTitleWall(pixel(title, 160, 70))) << "the title scene";
    EXPECT_TRUE(near(pixel(carousel, 10, 10), PICKER_SCREEN, 20)) << "the adoption carousel";
    EXPECT_TRUE(near(pixel(house, 10, 10), HOUSE_SCREEN, 20)) << "the house";
    EXPECT_GT(countPixels(petting, isHeart), 50) << "the puppy is petted";
    EXPECT_GT(countPixels(map, isMapGround), 320 * 240 / 4) << "the town map";
}

// The default player keeps the progress in the default data folder: the first run
// adopts and names a puppy; the second starts as a returning player (the title's
// menu, then straight into the house) and the puppy keeps its name.
TEST_F(PlayRun, TwoRunsInARowKeepTheNamedPuppy)
{
    const std::string saved = dir + "/home/.local/share/snorvel/player0/data.bin";
    writeScript(ADOPT_REX + "60000 screenshot house.png\n"
                            "61000 quit\n");
    ASSERT_EQ(0, runWithDefaults("--headless --virtual-clock " + outOption() + " " + scriptOption(), log)) << log;
    EXPECT_NE(log.find("player 0's progress is kept in " + dir + "/home/.local/share/snorvel/player0/"),
              std::string::npos)
        << log;
    EXPECT_TRUE(near(pixel(shot("house.png"), 10, 10), HOUSE_SCREEN, 20)) << "the first run reached the house";
    std::vector<uint8_t> bytes = readFile(saved);
    ASSERT_EQ(bytes.size(), 4296u) << saved;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[144])), "REX");

    writeScript("12500 screenshot title.png\n"
                "13000 button 0x10\n"
                "13050 button 0\n"
                "17000 screenshot house.png\n"
                "17500 quit\n");
    ASSERT_EQ(0, runWithDefaults("--headless --virtual-clock " + outOption() + " " + scriptOption(), log)) << log;
    const std::vector<uint8_t> title = shot("title.png");
    const uint8_t* play = pixel(title, 105, 218);
    EXPECT_TRUE(std::abs(play[0] - 240) < 20 && std::abs(play[1] - 120) < 20) << "the returning player's play button";
    EXPECT_TRUE(near(pixel(shot("house.png"), 10, 10), HOUSE_SCREEN, 20)) << "play leads straight into the house";
    keepScreenshots("progress_", {"title.png", "house.png"});
    bytes = readFile(saved);
    ASSERT_EQ(bytes.size(), 4296u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[144])), "REX");
}

// A returning player's puppy in the house: a finger held still on it for two seconds
// pets it (the hearts over it, the petting clip); a tap (down, and up on the next
// frame) does not.  Both runs start from the same save and differ only in the touch.
TEST_F(PlayRun, AFingerHeldOnThePuppyPetsItATapDoesNot)
{
    const std::string toTheHouse = "13000 button 0x10\n"
                                   "13050 button 0\n";
    const std::string shots = "18000 screenshot early.png\n"
                              "19000 screenshot late.png\n"
                              "19600 quit\n";
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    writeScript(toTheHouse + "17500 touch down 160 160\n19500 touch up 160 160\n" + shots);
    ASSERT_EQ(0, runHost("--headless --virtual-clock " + outOption() + " " + scriptOption(), log)) << log;
    const std::vector<uint8_t> heldEarly = shot("early.png"), heldLate = shot("late.png");
    keepScreenshots("petting_held_", {"early.png", "late.png"});

    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    writeScript(toTheHouse + "17500 touch down 160 160\n17510 touch up 160 160\n" + shots);
    ASSERT_EQ(0, runHost("--headless --virtual-clock " + outOption() + " " + scriptOption(), log)) << log;
    const std::vector<uint8_t> tapEarly = shot("early.png"), tapLate = shot("late.png");
    keepScreenshots("petting_tap_", {"early.png", "late.png"});

    EXPECT_GT(countPixels(heldEarly, isHeart), 50) << "hearts while the finger is held";
    EXPECT_GT(countPixels(heldLate, isHeart), 50) << "and still after 1.5 s: petting goes on";
    EXPECT_EQ(countPixels(tapEarly, isHeart), 0) << "no hearts after a tap";
    EXPECT_EQ(countPixels(tapLate, isHeart), 0);
    // The puppy (below its hearts) strikes the petting pose where the tapped one idles.
    int posed = 0;
    for (int y = 90; y < 200; ++y) {
        for (int x = 120; x < 200; ++x) {
            const uint8_t* held = pixel(heldEarly, x, y);
            const uint8_t* tapped = pixel(tapEarly, x, y);
            posed += !isHeart(held) && std::abs(held[0] - tapped[0]) + std::abs(held[1] - tapped[1]) +
                                               std::abs(held[2] - tapped[2]) >
                                           60
                         ? 1
                         : 0;
        }
    }
    EXPECT_GT(posed, 100) << "the petting clip";
}
