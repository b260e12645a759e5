// Shared fixture of the scripted host runs: a temporary folder per test, fixture
// saves from makesave, the host program started on the sample title with its output
// read back, screenshots loaded (and kept in the build for a look) and the pixel and
// save-file readers the runs check with.
#pragma once

#include "LayoutFit.h"
#include "Screenshot.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

const std::string buildDir = TOLVANE_BUILD_DIR;

// makesave's options for a returning player: one named puppy, the house tutorial
// and both parts of the map's tour done.
const std::string TOUR_DONE_SAVE = "--puppy 0 Rex Pepper --tutorial 1 --tutorial 17 --tutorial 18 --tutorial 19";

// From the title (play) into the house, its tutorial done, and out of its kitchen
// door to the map, which has taken over by about 22 s.
const std::string TITLE_TO_MAP = "13000 button 0x10\n"
                                 "13050 button 0\n"
                                 "19000 touch down 60 100\n"
                                 "19050 touch up 60 100\n";

// A new player from the title's song onto the carousel: a tap on the puppy in front
// (46.1 s), yes in the adopt dialog, R, E, X and OK on the keyboard (57 s); the house
// has taken over by 60 s.
const std::string ADOPT_REX = "46100 touch down 160 145\n"
                              "46150 touch up 160 145\n"
                              "47500 touch down 42 199\n"
                              "47550 touch up 42 199\n"
                              "55000 touch down 111 156\n"
                              "55050 touch up 111 156\n"
                              "55500 touch down 80 156\n"
                              "55550 touch up 80 156\n"
                              "56000 touch down 80 220\n"
                              "56050 touch up 80 220\n"
                              "57000 touch down 301 222\n"
                              "57050 touch up 301 222\n";

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The map's ground, drawn lit (a little darker than painted).
inline bool isMapGround(const uint8_t* p)
{
    return std::abs(p[0] - MAP_SCREEN.r) < 60 && std::abs(p[1] - MAP_SCREEN.g) < 60 &&
           std::abs(p[2] - MAP_SCREEN.b) < 60 && p[1] > p[2] + 40 && p[1] > p[0];
}

// The title scene's backdrop wall, drawn lit: brighter than its texture.
inline bool isTitleWall(const uint8_t* p)
{
    return p[2] > 200 && p[1] >= TITLE_SCREEN.g - 20 && p[1] <= TITLE_SCREEN.g + 50 && p[0] >= TITLE_SCREEN.r - 20 &&
           p[0] <= TITLE_SCREEN.r + 40;
}

class HostRunFixture : public ::testing::Test {
protected:
    // `tag` names the temporary folder (/tmp/snorvel-<tag>-XXXXXX).
    explicit HostRunFixture(std::string tag) : tag_(std::move(tag)) {}

    void SetUp() override
    {
        std::string pattern = "/tmp/snorvel-" + tag_ + "-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Writes player 0's save with makesave's further options (puppies, tutorials ...);
    // the puppies' looks come from `looks` (a look list), by default the title's.
    void makeSave(const std::string& options, const std::string& looks = "")
    {
        const std::string lookList = looks.empty() ? buildDir + "/SampleTitle/data/intro_puppies_map.json" : looks;
        const std::string save = "'" + buildDir + "/Tools/makesave/makesave' --data '" + dir +
                                 "/data' --player 0 --looks '" + lookList + "' " + options + " > /dev/null";
        ASSERT_EQ(std::system(save.c_str()), 0);
    }

    void writeScript(const std::string& script) { std::ofstream(dir + "/script.txt") << script; }

    // Runs the host on the sample title with our data folder and the options;
    // returns the exit code, with what it printed in `output`.  Paths are our own
    // temporary and build folders.  Every screenshot of the run gets a layout
    // report, and each report must pass the fit check.
    int runHost(const std::string& options, std::string& output)
    {
        return runCommand("'" + buildDir + "/Host/snorvel' --title '" + buildDir + "/SampleTitle' --data '" + dir +
                              "/data' --layout-report " + options,
                          output);
    }

    // Runs a shell command line; returns its exit code, with what it printed in `output`.
    int runCommand(const std::string& command, std::string& output)
    {
        const std::string logPath = dir + "/run.log";
        const int status = std::system((command + " > '" + logPath + "' 2>&1").c_str());
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        expectLayoutsFit();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The fit check over every layout report the runs have written so far.
    void expectLayoutsFit()
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
            const std::filesystem::path& path = entry.path();
            if (path.extension() != ".layout" || checkedReports.count(path.string()) != 0) {
                continue;
            }
            checkedReports.insert(path.string());
            std::ifstream report(path);
            std::stringstream text;
            text << report.rdbuf();
            for (const std::string& fault : layoutFaults(text.str())) {
                ADD_FAILURE() << path.filename().string() << ": " << fault;
            }
        }
    }

    // The run's output folder and script file, quoted for the command line.
    std::string outOption() const { return "--out '" + dir + "/out'"; }
    std::string scriptOption() const { return "--script '" + dir + "/script.txt'"; }

    // Loads a 320 x 240 screenshot of the run.
    bool load(const std::string& name, std::vector<uint8_t>& rgba)
    {
        int width = 0, height = 0;
        return readPng(dir + "/out/" + name, rgba, width, height) && width == 320 && height == 240;
    }

    // A screenshot that must be there; a black screen where it is not.
    std::vector<uint8_t> shot(const std::string& name)
    {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(readPng(dir + "/out/" + name, rgba, width, height)) << name;
        if (width != 320 || height != 240) {
            rgba.assign(320 * 240 * 4, 0);
        }
        return rgba;
    }

    // Copies a screenshot into the build's screenshot folder for a look.
    void keep(const std::string& name, const std::string& as)
    {
        const std::string folder = buildDir + "/Tests/Host/screenshots";
        std::system(
            ("mkdir -p '" + folder + "' && cp '" + dir + "/out/" + name + "' '" + folder + "/" + as + "'").c_str());
    }
    void keepScreenshots(const std::string& prefix, const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            keep(name, prefix + name);
        }
    }

    // Player 0's saved "data.bin".
    std::vector<uint8_t> dataBin() const { return readFile(dir + "/data/player0/data.bin"); }

    std::string dir;

private:
    std::string tag_;
    std::set<std::string> checkedReports;
};

inline const uint8_t* pixel(const std::vector<uint8_t>& rgba, int x, int y)
{
    return &rgba[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4];
}

// Pixels of the whole screen that pass the test.
inline int countPixels(const std::vector<uint8_t>& rgba, bool (*test)(const uint8_t*))
{
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        n += test(&rgba[i]) ? 1 : 0;
    }
    return n;
}

// A little-endian 32-bit word of a save file.
inline int32_t int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}
