// The kernel clock, decoded lengths and the simulated audio module.

#include "AudioFiles.h"
#include "RecordingListener.h"

#include <CAudioFileInfo.h>
#include <CAudioKox.h>
#include <CKernelKox.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Quendral::Kavo;

namespace {

// Each test built on this fixture starts with the virtual clock on and reading 1000 ms, so sound
// end times are plain sums such as 1000 + 200 = 1200. TearDown turns the virtual clock off again
// so later tests see the real clock.
class SimulatedAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKernelKox::EnableVirtualClock(true);
        CKernelKox::SetVirtualTime(1000);
    }
    void TearDown() override { CKernelKox::EnableVirtualClock(false); }
};

// kOnce only asks for a done message on completion. kLoop also sets looping, and
// StopsLoopsAndRefusals shows a looped sound is still playing after ten times its length and sends
// no report.
const tAudioOptionsFlags kOnce = kAudioOptionDoneMsgAfterComplete;
const tAudioOptionsFlags kLoop = kAudioOptionDoneMsgAfterComplete | kAudioOptionLooped;

} // namespace

TEST(KernelClock, VirtualTimeIsSetAdvancedAndWraps)
{
    CKernelKox kernel;
    CKernelKox::EnableVirtualClock(true);
    // The clock starts 16 ms below the 32-bit limit, so adding 0x20 gives 0xFFFFFFF0 + 0x20 =
    // 0x100000010, which wraps to 0x10.
    CKernelKox::SetVirtualTime(0xFFFFFFF0u);
    EXPECT_EQ(kernel.GetElapsedTimeAsMSecs(), 0xFFFFFFF0u);
    CKernelKox::AdvanceVirtualTime(0x20);
    EXPECT_EQ(kernel.GetElapsedTimeAsMSecs(), 0x10u);

    std::vector<uint32_t> seen;
    // The observer is called with the new time by both AdvanceVirtualTime and SetVirtualTime: 0x10
    // + 5 = 0x15, then 100. After it is removed, the last advance is not recorded.
    int handle = CKernelKox::AddTimeObserver([&seen](uint32_t now) { seen.push_back(now); });
    CKernelKox::AdvanceVirtualTime(5);
    CKernelKox::SetVirtualTime(100);
    CKernelKox::RemoveTimeObserver(handle);
    CKernelKox::AdvanceVirtualTime(5);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0x15u, 100u}));

    // With the virtual clock off, two reads in a row differ by less than a second. If the clock
    // went back, the unsigned difference b - a would wrap to a huge value and the check would
    // fail.
    CKernelKox::EnableVirtualClock(false);
    uint32_t a = kernel.GetElapsedTimeAsMSecs();
    uint32_t b = kernel.GetElapsedTimeAsMSecs();
    EXPECT_LT(b - a, 1000u); // the monotonic clock: it does not go back
}

TEST(KernelClock, ObserversChangingTheListWhileCalled)
{
    CKernelKox::EnableVirtualClock(true);
    CKernelKox::SetVirtualTime(0);
    // More observers than a clock move takes on the stack; called in the order added.
    std::vector<int> calls;
    // The handles vector is captured by reference, so observer 1 reads handles[9] when it runs.
    // That slot is filled later in this loop but before the first advance.
    std::vector<int> handles(12, 0);
    int added = 0;
    for (int i = 0; i < 12; ++i) {
        handles[size_t(i)] = CKernelKox::AddTimeObserver([&, i](uint32_t) {
            calls.push_back(i);
            // Observer 1 removes itself and observer 9 in the middle of a pass. The expected list
            // shows 9 is already skipped in that same pass, and 1 is gone from the next one.
            if (i == 1) {
                CKernelKox::RemoveTimeObserver(handles[1]); // itself
                CKernelKox::RemoveTimeObserver(handles[9]); // one still to come
            }
            // Observer 2 adds a new observer only on its first call, because added is then
            // non-zero. The new observer is not called in the pass that added it. In the next pass
            // it runs last, after 11, as the order-added rule requires.
            if (i == 2 && added == 0) {
                added = CKernelKox::AddTimeObserver([&calls](uint32_t) { calls.push_back(100); });
            }
        });
    }
    CKernelKox::AdvanceVirtualTime(1);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}));
    calls.clear();
    CKernelKox::AdvanceVirtualTime(1);
    EXPECT_EQ(calls, (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 10, 11, 100}));
    // The loop also passes handles 1 and 9, which were removed during the first pass. After that
    // the test expects no call at all on the next advance.
    for (int handle : handles) {
        CKernelKox::RemoveTimeObserver(handle);
    }
    CKernelKox::RemoveTimeObserver(added);
    calls.clear();
    CKernelKox::AdvanceVirtualTime(1);
    EXPECT_TRUE(calls.empty());
    CKernelKox::EnableVirtualClock(false);
}

TEST(AudioFileInfo, DecodedLengthsAndRefusals)
{
    TempDir dir;
    writeWav(dir.path() + "a.wav", 250);
    writeWav(dir.path() + "b.wav", 100, 44100, 2);
    ASSERT_TRUE(writeOgg(dir.path() + "c.ogg", 300));
    // An extra chunk before the samples, and an odd-sized one.
    {
        writeWav(dir.path() + "tmp.wav", 50);
        std::string wav = readBytes(dir.path() + "tmp.wav");
        // A LIST chunk whose size field is 3, followed by the three data bytes and one pad byte.
        // RIFF pads odd-sized chunks to an even length, so the reader must skip 4 bytes, not 3, to
        // reach the next chunk. Offset 36 is just past the RIFF header and a 16-byte fmt chunk (12
        // + 8 + 16).
        std::string list = std::string("LIST") + '\x03' + std::string(3, '\0') + "abc" + '\0';
        wav.insert(36, list);
        writeBytes(dir.path() + "d.wav", wav);
    }

    // The decodes field is the expected result of Read. The msecs field is only compared when the
    // file decodes.
    struct Case {
        const char* name;
        bool decodes;
        uint32_t msecs;
    } cases[] = {
        {"a.wav", true, 250},      {"b.wav", true, 100},     {"c.ogg", true, 300},     {"d.wav", true, 50},
        {"missing.wav", false, 0}, {"empty.wav", false, 0},  {"text.ogg", false, 0},   {"riff.wav", false, 0},
        {"adpcm.wav", false, 0},   {"nodata.wav", false, 0}, {"badogg.ogg", false, 0},
    };
    writeBytes(dir.path() + "empty.wav", "");
    writeBytes(dir.path() + "text.ogg", "this is not a sound file");
    // A RIFF/WAVE header followed by only four more bytes, which is too short to form a chunk
    // header.
    writeBytes(dir.path() + "riff.wav", "RIFF\x10\0\0\0WAVEjunk");
    {
        std::string wav = readBytes(dir.path() + "a.wav");
        std::string adpcm = wav;
        // Byte 20 is the fmt chunk's format tag, where 1 means PCM. Writing 2 gives a non-PCM file
        // that Read must refuse.
        adpcm[20] = 2; // format tag
        writeBytes(dir.path() + "adpcm.wav", adpcm);
        // Only the first 36 bytes are kept: the headers and the fmt chunk, with no data chunk
        // after them.
        writeBytes(dir.path() + "nodata.wav", wav.substr(0, 36));
        // The file begins with the Ogg capture pattern so it looks like an Ogg page, but the 200
        // filler bytes cannot be decoded.
        std::string ogg = "OggS" + std::string(200, 'x');
        writeBytes(dir.path() + "badogg.ogg", ogg);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioFileInfo info;
        EXPECT_EQ(info.Read(dir.path() + c.name), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(info.GetLengthMSecs(), c.msecs);
        }
    }
}

TEST_F(SimulatedAudio, SoundCompletesAfterItsLength)
{
    TempDir dir;
    writeWav(dir.path() + "short.wav", 200);
    writeWav(dir.path() + "long.wav", 500);
    RecordingListener listener;
    // The simulated backend has no default listener, so each StartAudio call names its own
    // listener.
    CAudioKox audio(CAudioKox::kBackendSimulated, nullptr);

    // The GetAudioInfo checks below show the second and third arguments are the priority and the
    // volume. The volume 200 given for the short sound comes back as 127.
    tAudioID longId = audio.StartAudio(dir.path() + "long.wav", 101, 127, 0, &listener, 0, kOnce);
    tAudioID shortId = audio.StartAudio(dir.path() + "short.wav", 51, 200, 0, &listener, 0, kOnce);
    ASSERT_NE(longId, kNoAudioID);
    ASSERT_NE(shortId, kNoAudioID);
    EXPECT_NE(longId, shortId);

    tAudioInfo info;
    ASSERT_TRUE(audio.GetAudioInfo(shortId, &info));
    EXPECT_EQ(info.priority, 51);
    EXPECT_EQ(info.volume, 127); // clamped
    EXPECT_EQ(info.lengthMSecs, 200u);
    EXPECT_FALSE(info.looped);

    // The short sound started at 1000 and ends at 1200. At 1199 nothing is reported yet. At
    // exactly 1200 it is reported and stops playing, while the long sound, which ends at 1500,
    // still plays.
    CKernelKox::AdvanceVirtualTime(199);
    EXPECT_TRUE(listener.reported().empty());
    EXPECT_TRUE(audio.IsAudioPlaying(shortId));
    CKernelKox::AdvanceVirtualTime(1);
    EXPECT_EQ(listener.reported(), std::vector<tAudioID>{shortId});
    EXPECT_FALSE(audio.IsAudioPlaying(shortId));
    EXPECT_TRUE(audio.IsAudioPlaying());

    // One big step: reported once, no more.
    CKernelKox::AdvanceVirtualTime(10000);
    EXPECT_EQ(listener.reported(), (std::vector<tAudioID>{shortId, longId}));
    EXPECT_FALSE(audio.IsAudioPlaying());
}

TEST_F(SimulatedAudio, EndsInOrderWithinOneStep)
{
    TempDir dir;
    writeWav(dir.path() + "300.wav", 300);
    writeWav(dir.path() + "100.wav", 100);
    RecordingListener listener;
    // A listener passed to the constructor receives the reports for sounds started with a null
    // listener.
    CAudioKox audio(CAudioKox::kBackendSimulated, &listener); // the default listener
    tAudioID a = audio.StartAudio(dir.path() + "300.wav", 1, 1, 0, nullptr, 0, kOnce);
    tAudioID b = audio.StartAudio(dir.path() + "100.wav", 1, 1, 0, nullptr, 0, kOnce);
    // Both sounds end inside one 1000 ms step. The reports follow end time, not start order: b
    // ends at 1100 and a at 1300.
    CKernelKox::AdvanceVirtualTime(1000);
    EXPECT_EQ(listener.reported(), (std::vector<tAudioID>{b, a}));
    // Equal lengths end in the order they started.
    tAudioID c = audio.StartAudio(dir.path() + "100.wav", 1, 1, 0, nullptr, 0, kOnce);
    tAudioID d = audio.StartAudio(dir.path() + "100.wav", 1, 1, 0, nullptr, 0, kOnce);
    CKernelKox::AdvanceVirtualTime(1000);
    EXPECT_EQ(listener.reported(), (std::vector<tAudioID>{b, a, c, d}));
}

TEST_F(SimulatedAudio, AChangedFileIsReadAgain)
{
    TempDir dir;
    const std::string path = dir.path() + "clip.wav";
    CAudioKox audio(CAudioKox::kBackendSimulated, nullptr);
    // Each call starts a new sound and returns -1 if the start is refused or no info is found;
    // otherwise it returns the decoded length. The clock never moves in this test, so every
    // started sound stays playing.
    auto lengthOfNewStart = [&]() -> int64_t {
        tAudioID id = audio.StartAudio(path, 1, 1, 0, nullptr, 0, kOnce);
        tAudioInfo info;
        if (id == kNoAudioID || !audio.GetAudioInfo(id, &info)) {
            return -1;
        }
        EXPECT_EQ(info.path, path);
        return info.lengthMSecs;
    };
    EXPECT_EQ(lengthOfNewStart(), -1); // not there yet
    writeWav(path, 200);
    EXPECT_EQ(lengthOfNewStart(), 200);
    EXPECT_EQ(lengthOfNewStart(), 200);
    // After the file is rewritten, the next start reports 300. A length is therefore not kept for
    // a path once the file on disk has changed.
    writeWav(path, 300);
    EXPECT_EQ(lengthOfNewStart(), 300);
    // A file of only four header bytes is refused. A valid file written afterwards is accepted
    // again, and a deleted file is refused.
    writeBytes(path, "RIFF");
    EXPECT_EQ(lengthOfNewStart(), -1);
    writeWav(path, 100);
    EXPECT_EQ(lengthOfNewStart(), 100);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(lengthOfNewStart(), -1);
}

TEST_F(SimulatedAudio, StopsLoopsAndRefusals)
{
    TempDir dir;
    writeWav(dir.path() + "clip.wav", 100);
    RecordingListener listener;
    RecordingListener otherGroup(0x200007ff);
    CAudioKox audio(CAudioKox::kBackendSimulated, nullptr);

    // Missing or undecodable: refused at once.
    writeBytes(dir.path() + "bad.wav", "RIFF");
    EXPECT_EQ(audio.StartAudio(dir.path() + "none.wav", 1, 1, 0, &listener, 0, kOnce), kNoAudioID);
    EXPECT_EQ(audio.StartAudio(dir.path() + "bad.wav", 1, 1, 0, &listener, 0, kOnce), kNoAudioID);
    EXPECT_EQ(audio.StartAudio("", 1, 1, 0, &listener, 0, kOnce), kNoAudioID);

    // The looped sound still plays after 1000 ms, ten times its 100 ms length, and a loop sends no
    // report.
    tAudioID looped = audio.StartAudio(dir.path() + "clip.wav", 201, 80, 0, &listener, 0x40000000, kLoop);
    tAudioID stopped = audio.StartAudio(dir.path() + "clip.wav", 1, 1, 0, &listener, 0, kOnce);
    // Flags of 0 ask for no done message. The sound ends within the advance below without any
    // report.
    tAudioID silent = audio.StartAudio(dir.path() + "clip.wav", 1, 1, 0, &listener, 0, 0);
    // This sound also ends within the advance below, yet otherGroup records nothing, as the checks
    // after the advance show.
    tAudioID deaf = audio.StartAudio(dir.path() + "clip.wav", 1, 1, 0, &otherGroup, 0, kOnce);
    // Stopping a sound ends it at once, and no report is sent for a stopped sound.
    audio.StopAudio(stopped, false);
    EXPECT_FALSE(audio.IsAudioPlaying(stopped));
    CKernelKox::AdvanceVirtualTime(1000);
    EXPECT_TRUE(audio.IsAudioPlaying(looped));
    EXPECT_FALSE(audio.IsAudioPlaying(silent));
    EXPECT_FALSE(audio.IsAudioPlaying(deaf));
    EXPECT_TRUE(listener.reported().empty()); // stops and loops are not reported
    EXPECT_TRUE(otherGroup.reported().empty());

    // Paused time does not count.
    tAudioID paused = audio.StartAudio(dir.path() + "clip.wav", 1, 1, 0, &listener, 0, kOnce);
    // The sound started at 2000 with a length of 100 ms. While paused, the clock moves from 2000
    // to 3000 and it keeps playing. After the resume, 100 more ms completes it, so paused time
    // does not count toward its length.
    audio.PauseAudioSystem();
    CKernelKox::AdvanceVirtualTime(1000);
    EXPECT_TRUE(audio.IsAudioPlaying(paused));
    audio.ResumeAudioSystem();
    CKernelKox::AdvanceVirtualTime(100);
    EXPECT_EQ(listener.reported(), std::vector<tAudioID>{paused});

    // 32 mixing channels: the 32nd sound plays beside the loop, the 33rd is refused.
    for (int i = 0; i < 31; ++i) {
        EXPECT_NE(audio.StartAudio(dir.path() + "clip.wav", 1, 1, 0, &listener, 0, kOnce), kNoAudioID);
    }
    EXPECT_EQ(audio.StartAudio(dir.path() + "clip.wav", 1, 1, 0, &listener, 0, kOnce), kNoAudioID);

    // Stopping everything ends the loop and the 31 sounds without reports. After an advance past
    // their length, the list still holds only the paused sound's report.
    audio.StopAllAudio();
    EXPECT_FALSE(audio.IsAudioPlaying());
    CKernelKox::AdvanceVirtualTime(1000);
    EXPECT_EQ(listener.reported().size(), 1u);
}
