// Sound emitters played through the audio player on the simulated audio module.
#include "../Scene/SceneTestUtil.h"
#include "TitleFolder.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/PlayerAudioRenderer.h>
#include <Tolvane/Scene/SoundEmitter.h>

#include <CAudioKox.h>
#include <CKernelKox.h>
#include <CSystemData.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace Tolvane;
using namespace Quendral::Kavo;

namespace {

void put16(std::ofstream& out, uint16_t v)
{
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A silent 8 kHz mono 16-bit WAV of msecs milliseconds.
void writeWav(const std::string& path, uint32_t msecs)
{
    const uint32_t samples = 8 * msecs;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, 8000);
    put32(out, 16000);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        put16(out, 0);
    }
}

// The title folder of this program, with an "audio/" folder, made once and
// removed when the program ends; each fixture points the title at it.
struct TitleFolder {
    std::string path;
    TitleFolder()
    {
        char pattern[] = "/tmp/scene-audio-XXXXXX";
        path = std::string(mkdtemp(pattern)) + "/";
        EXPECT_EQ(0, std::system(("mkdir -p '" + path + "audio'").c_str()));
    }
    ~TitleFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

const std::string& titleFolder()
{
    static TitleFolder folder;
    return folder.path;
}

class EmitterAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        useTitleFolder(titleFolder());
        ASSERT_EQ(titleFolder(), System::getPath());
        writeWav(titleFolder() + "audio/hum.wav", 200);
        CKernelKox::EnableVirtualClock(true);
        CKernelKox::SetVirtualTime(1000);
        AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
        player.reset(new AudioPlayer());
    }
    void TearDown() override
    {
        player.reset();
        AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
        CKernelKox::EnableVirtualClock(false);
    }
    void frame(uint32_t msecs)
    {
        CKernelKox::AdvanceVirtualTime(msecs);
        player->update();
    }

    std::unique_ptr<AudioPlayer> player;
};

} // namespace

TEST_F(EmitterAudio, AudibleEmittersPlayOnceWhileTheirSoundLasts)
{
    NodePtr root(new Node);
    NodePtr hidden(new Node);
    SoundEffectPtr hum(new SoundEffect("hum.wav"));
    SoundEffectPtr quiet(new SoundEffect("hum.wav"));
    SoundEffectPtr missing(new SoundEffect("nowhere.wav"));
    root->addChild(SpatialPtr(new SoundEmitter(hum)));
    root->addChild(SpatialPtr(new SoundEmitter(missing)));
    root->addChild(SpatialPtr(new SoundEmitter)); // no effect: nothing to play
    root->addChild(hidden);
    hidden->addChild(SpatialPtr(new SoundEmitter(quiet)));
    hidden->cullMode = CullingMode::ALWAYS;

    AudioCuller audio;
    PlayerAudioRenderer renderer(*player);
    audio.computeAudible(root);
    renderer.renderScene(audio);
    const uint32_t first = hum->audioId;
    ASSERT_NE(AudioPlayer::NO_AUDIO, first);
    EXPECT_TRUE(player->isAudioPlaying(first));
    EXPECT_EQ(AudioPlayer::NO_AUDIO, missing->audioId); // refused by the module, not a crash
    EXPECT_EQ(AudioPlayer::NO_AUDIO, quiet->audioId);   // culled

    // Still playing: the next frame does not restart it.
    frame(50);
    audio.computeAudible(root);
    renderer.renderScene(audio);
    EXPECT_EQ(first, hum->audioId);

    // Once it has ended the emitter starts it again.
    frame(300);
    EXPECT_FALSE(player->isAudioPlaying(first));
    audio.computeAudible(root);
    renderer.renderScene(audio);
    EXPECT_NE(first, hum->audioId);
    EXPECT_TRUE(player->isAudioPlaying(hum->audioId));
}
