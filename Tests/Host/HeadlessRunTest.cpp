// What a headless run costs: its peak memory stays flat however long it runs, and
// it loads neither SDL2 nor SDL2_mixer unless a window or the mixer is used, nor
// vorbisfile and FreeType before a sound is read or text drawn.
#include "HostRunFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

class HeadlessRun : public HostRunFixture {
protected:
    HeadlessRun() : HostRunFixture("headless") {}

    // The peak resident memory in KiB of a host run in a process of its own, with a
    // new player's data folder `data` in ours; -1 when the run fails.
    long peakKiB(const std::string& data, const std::vector<std::string>& options)
    {
        std::vector<std::string> args = {buildDir + "/Host/snorvel", "--title", buildDir + "/SampleTitle", "--data",
                                         dir + "/" + data};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return -1;
        }
        int status = 0;
        rusage usage = {};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return -1;
        }
        return usage.ru_maxrss;
    }

    // The shared libraries a run opened, as the dynamic loader reports them.
    std::string loadedLibraries(const std::string& options)
    {
        std::string output;
        EXPECT_EQ(0, runCommand("LD_DEBUG=files '" + buildDir + "/Host/snorvel' --title '" + buildDir +
                                    "/SampleTitle' --data '" + dir + "/data' " + options,
                                output));
        std::string libraries;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("file=");
            if (at != std::string::npos && line.find("generating link map") != std::string::npos) {
                libraries += line.substr(at + 5, line.find(' ', at) - at - 5) + "\n";
            }
        }
        return libraries;
    }
};

TEST_F(HeadlessRun, PeakMemoryOfTheTitleScreenDoesNotGrowWithTheRun)
{
    // 30 s and 150 s of play.  Were each frame's drawing left unfinished, the driver
    // would keep every frame's commands, and the long run would peak 60 % higher or more.
    const long shortRun = peakKiB("short", {"--headless", "--virtual-clock", "--frames", "1875"});
    const long longRun = peakKiB("long", {"--headless", "--virtual-clock", "--frames", "9375"});
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    EXPECT_LE(longRun, shortRun + shortRun / 10) << "peak KiB after 30 s: " << shortRun << ", after 150 s: " << longRun;
}

TEST_F(HeadlessRun, SdlAndTheMixerLoadOnlyWhenUsed)
{
    const std::string sdl = "libSDL2-2.0.so";
    const std::string mixer = "libSDL2_mixer";
    // Headless on the virtual clock: simulated audio, no window.
    std::string loaded = loadedLibraries("--headless --virtual-clock --frames 30");
    EXPECT_NE(std::string::npos, loaded.find("libEGL")) << loaded;
    EXPECT_EQ(std::string::npos, loaded.find(sdl)) << loaded;
    EXPECT_EQ(std::string::npos, loaded.find(mixer)) << loaded;
    // A window (SDL's offscreen driver under CTest), still with simulated audio.
    loaded = loadedLibraries("--virtual-clock --frames 30");
    EXPECT_NE(std::string::npos, loaded.find(sdl)) << loaded;
    EXPECT_EQ(std::string::npos, loaded.find(mixer)) << loaded;
    // Headless on the real clock: the studio logo's sound (at about 0.6 s) plays
    // through the mixer.
    writeScript("3000 quit\n");
    loaded = loadedLibraries("--headless " + scriptOption() + " " + outOption());
    EXPECT_NE(std::string::npos, loaded.find(mixer)) << loaded;
}

TEST_F(HeadlessRun, OggAndFontLibrariesLoadOnlyWhenUsed)
{
    // The first frame, the studio logo's, reads no sound and draws no text.
    std::string loaded = loadedLibraries("--headless --virtual-clock --frames 1");
    EXPECT_NE(std::string::npos, loaded.find("libsnorvel.so")) << loaded;
    EXPECT_EQ(std::string::npos, loaded.find("libvorbisfile")) << loaded;
    EXPECT_EQ(std::string::npos, loaded.find("libfreetype")) << loaded;
    // The logo's sound is measured within half a second; the title's text is drawn by 15 s.
    loaded = loadedLibraries("--headless --virtual-clock --frames 900");
    EXPECT_NE(std::string::npos, loaded.find("libvorbisfile")) << loaded;
    EXPECT_NE(std::string::npos, loaded.find("libfreetype")) << loaded;
}

} // namespace
