// The SDL2_mixer module under SDL's dummy audio driver (real time: waits poll
// with a bounded timeout).

#include "AudioFiles.h"
#include "RecordingListener.h"

#include <CAudioKox.h>
#include <CKernelKox.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace Quendral::Kavo;

namespace {

// Polls `done` until it holds or `timeoutMs` of real time have passed.
bool waitFor(const std::function<bool()>& done, uint32_t timeoutMs = 5000)
{
    // SDL_GetTicks counts milliseconds; the unsigned difference stays correct across a wrap of the
    // counter.
    uint32_t start = SDL_GetTicks();
    while (!done()) {
        if (SDL_GetTicks() - start > timeoutMs) {
            return false;
        }
        SDL_Delay(2);
    }
    return true;
}

class SdlMixerAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0); // as CTest sets it, when run by hand
        // The virtual clock is turned off so waits follow real playback.
        CKernelKox::EnableVirtualClock(false);
        // A 120 ms stereo WAV and a 120 ms Ogg, whose lengths are checked later, plus a 40 ms mono
        // WAV for loops.
        writeWav(dir.path() + "clip.wav", 120, 22050, 2);
        ASSERT_TRUE(writeOgg(dir.path() + "clip.ogg", 120));
        writeWav(dir.path() + "loop.wav", 40);
        // Starts like an Ogg page but cannot be decoded.
        writeBytes(dir.path() + "bad.ogg", "OggS but not really");
    }

    TempDir dir;
};

const tAudioOptionsFlags kOnce = kAudioOptionDoneMsgAfterComplete;
const tAudioOptionsFlags kLoop = kAudioOptionDoneMsgAfterComplete | kAudioOptionLooped;

} // namespace

TEST_F(SdlMixerAudio, WavAndOggCompleteOnTheAudioThread)
{
    RecordingListener listener;
    CAudioKox audio(CAudioKox::kBackendSdlMixer, nullptr);
    for (const char* name : {"clip.wav", "clip.ogg"}) {
        SCOPED_TRACE(name);
        // Counting before each start makes each pass wait for its own report.
        size_t before = listener.reported().size();
        tAudioID id = audio.StartAudio(dir.path() + name, 101, 127, 0, &listener, 0, kOnce);
        ASSERT_NE(id, kNoAudioID) << SDL_GetError();
        tAudioInfo info;
        ASSERT_TRUE(audio.GetAudioInfo(id, &info));
        // Both formats must report 120 ms within 2 ms.
        EXPECT_NEAR(info.lengthMSecs, 120.0, 2.0);
        EXPECT_NE(audio.IsAudioPlaying(id), 0u);
        ASSERT_TRUE(waitFor([&] { return listener.reported().size() > before; }));
        EXPECT_EQ(listener.reported().back(), id);
        // The report comes on a thread other than the test's.
        EXPECT_NE(listener.reportThreads().back(), std::this_thread::get_id());
        EXPECT_EQ(audio.IsAudioPlaying(id), 0u);
    }
}

TEST_F(SdlMixerAudio, LoopsPlayUntilStoppedAndStopsAreNotReported)
{
    RecordingListener listener;
    CAudioKox audio(CAudioKox::kBackendSdlMixer, nullptr);
    tAudioID loop = audio.StartAudio(dir.path() + "loop.wav", 201, 80, -60, &listener, 0x40000000, kLoop);
    tAudioID stopped = audio.StartAudio(dir.path() + "clip.ogg", 101, 127, 30, &listener, 0, kOnce);
    ASSERT_NE(loop, kNoAudioID);
    ASSERT_NE(stopped, kNoAudioID);
    // A stop is not a completion: the check further down sees only the marker reported.
    audio.StopAudio(stopped, false);
    EXPECT_EQ(audio.IsAudioPlaying(stopped), 0u);

    // Run a clip to its end: by then the 40 ms loop has come round several times.
    tAudioID marker = audio.StartAudio(dir.path() + "clip.wav", 101, 127, 0, &listener, 0, kOnce);
    ASSERT_TRUE(waitFor([&] { return !listener.reported().empty(); }));
    // Only the marker: the loop never completes and the stopped clip was not reported.
    EXPECT_EQ(listener.reported(), std::vector<tAudioID>{marker});
    EXPECT_NE(audio.IsAudioPlaying(loop), 0u);

    audio.SetAudioVolume(loop, 20);
    tAudioInfo info;
    ASSERT_TRUE(audio.GetAudioInfo(loop, &info));
    EXPECT_EQ(info.volume, 20);
    EXPECT_TRUE(info.looped);

    audio.StopAudio(loop, false);
    EXPECT_EQ(audio.IsAudioPlaying(loop), 0u);
    // With no id, IsAudioPlaying covers all sounds.
    EXPECT_EQ(audio.IsAudioPlaying(), 0u);

    // StopAllAudio halts without reports too.
    audio.StartAudio(dir.path() + "loop.wav", 201, 80, 0, &listener, 0, kLoop);
    audio.StartAudio(dir.path() + "clip.wav", 201, 80, 0, &listener, 0, kOnce);
    audio.StopAllAudio();
    EXPECT_EQ(audio.IsAudioPlaying(), 0u);
    tAudioID last = audio.StartAudio(dir.path() + "clip.wav", 101, 127, 0, &listener, 0, kOnce);
    ASSERT_TRUE(waitFor([&] { return listener.reported().size() >= 2; }));
    // Only marker and last, so the two sounds ended by StopAllAudio sent nothing.
    EXPECT_EQ(listener.reported(), (std::vector<tAudioID>{marker, last}));
}

TEST_F(SdlMixerAudio, MissingOrUndecodableIsRefused)
{
    RecordingListener listener;
    CAudioKox audio(CAudioKox::kBackendSdlMixer, nullptr);
    // An empty name gives the folder path itself, which is refused too.
    for (const char* name : {"none.wav", "none.ogg", "bad.ogg", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(audio.StartAudio(dir.path() + name, 1, 1, 0, &listener, 0, kOnce), kNoAudioID);
    }
    EXPECT_EQ(audio.StartAudio("", 1, 1, 0, &listener, 0, kOnce), kNoAudioID);
}

TEST_F(SdlMixerAudio, WithoutASoundDeviceSoundsPlaySilentlyWithOneLineSaid)
{
    // A driver that cannot open stands for a machine without a sound device.
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    testing::internal::CaptureStderr();
    {
        RecordingListener listener;
        CAudioKox audio(CAudioKox::kBackendSdlMixer, nullptr);
        tAudioID id = audio.StartAudio(dir.path() + "clip.wav", 101, 127, 0, &listener, 0, kOnce);
        ASSERT_NE(id, kNoAudioID);
        // Without a device the clip still completes and is reported.
        ASSERT_TRUE(waitFor([&] { return !listener.reported().empty(); }));
        EXPECT_EQ(listener.reported().back(), id);
    }
    {
        CAudioKox again(CAudioKox::kBackendSdlMixer, nullptr);
        // Also with no listener and no option flags.
        EXPECT_NE(again.StartAudio(dir.path() + "clip.wav", 101, 127, 0, nullptr, 0, 0), kNoAudioID);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // Put back before the check, so a failed expectation does not leave the bad driver for later
    // tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Exactly one line: the second CAudioKox does not print the message again.
    EXPECT_EQ(said, "no sound device: playing silently\n");
}
