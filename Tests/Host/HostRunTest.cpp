// Runs the host program on the generated sample title, headless on the virtual
// clock, and looks at what it drew.
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

const std::string buildDir = TOLVANE_BUILD_DIR;

struct RunResult {
    int exitCode = -1;
    std::string output;
};

class HostRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/snorvel-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Paths are our own temporary and build folders.
    RunResult run(const std::string& extra, bool headless = true)
    {
        std::string log = dir + "/run.log";
        std::string command = "'" + buildDir + "/Host/snorvel' --title '" + buildDir + "/SampleTitle' --data '" + dir +
                              "/data' " + (headless ? "--headless " : "") + "--virtual-clock --out '" + dir +
                              "/out' " + extra + " > '" + log + "' 2>&1";
        RunResult result;
        int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        result.output = text.str();
        return result;
    }

    bool load(const std::string& name, std::vector<uint8_t>& rgba)
    {
        int width = 0, height = 0;
        if (!readPng(dir + "/out/" + name, rgba, width, height)) {
            return false;
        }
        return width == 320 && height == 240;
    }

    static const uint8_t* pixel(const std::vector<uint8_t>& rgba, int x, int y)
    {
        return &rgba[(static_cast<size_t>(y) * 320 + x) * 4];
    }

    std::string dir;
};

void expectColour(const uint8_t* p, int r, int g, int b, const char* where)
{
    // The title is drawn from an RGBA4444 texture: allow its rounding.
    EXPECT_NEAR(p[0], r, 20) << where;
    EXPECT_NEAR(p[1], g, 20) << where;
    EXPECT_NEAR(p[2], b, 20) << where;
}

TEST_F(HostRun, LogoThenSplashThenTheRunEndsByItself)
{
    RunResult result = run("--screenshot-at 2000 6000");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    // 4000 ms of logo and 6500 ms of splash, each counted from its first update,
    // which comes two frames after its content loaded.
    unsigned int endedAt = 0;
    size_t at = result.output.find("the game ended at ");
    ASSERT_NE(at, std::string::npos) << result.output;
    endedAt = static_cast<unsigned int>(std::strtoul(result.output.c_str() + at + 18, nullptr, 10));
    EXPECT_GT(endedAt, 4000u + 6500u);
    EXPECT_LT(endedAt, 4000u + 6500u + 200u);

    std::vector<uint8_t> logo, splash;
    ASSERT_TRUE(load("at-2000.png", logo));
    ASSERT_TRUE(load("at-6000.png", splash));

    // The studio logo on white: the corner shows the clear colour, the centre the logo.
    expectColour(pixel(logo, 2, 2), 255, 255, 255, "logo corner");
    const uint8_t* centre = pixel(logo, 160, 120);
    EXPECT_FALSE(centre[0] > 240 && centre[1] > 240 && centre[2] > 240) << "the logo is not drawn";

    // The title picture: sky, sun, stripe and grass where the picture has them.
    expectColour(pixel(splash, 10, 10), 65, 143, 235, "sky");
    expectColour(pixel(splash, 260, 50), 255, 220, 40, "sun");
    expectColour(pixel(splash, 45, 100), 200, 30, 60, "stripe");
    expectColour(pixel(splash, 10, 200), 40, 145, 50, "grass");
}

TEST_F(HostRun, ScriptedScreenshotTouchAndQuit)
{
    std::ofstream(dir + "/script.txt") << "100 touch down 160 120\n"
                                          "120 touch up 160 120\n"
                                          "130 button 0x10\n"
                                          "150 button 0\n"
                                          "500 screenshot early.png\n"
                                          "900 quit\n";
    RunResult result = run("--script '" + dir + "/script.txt'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("quit at 9"), std::string::npos) << result.output;
    std::vector<uint8_t> early;
    EXPECT_TRUE(load("early.png", early));
}

TEST_F(HostRun, TouchesAndSelectDoNotShortenTheLogoOrTheSplash)
{
    std::ofstream(dir + "/script.txt") << "1000 touch down 160 120\n"
                                          "1050 touch up 160 120\n"
                                          "1100 button 0x10\n"
                                          "1150 button 0\n"
                                          "5000 touch down 10 10\n"
                                          "5050 touch up 10 10\n"
                                          "5100 button 0x10\n"
                                          "5150 button 0\n";
    RunResult result = run("--script '" + dir + "/script.txt'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("the game ended at 10608 ms"), std::string::npos) << result.output;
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

} // namespace
