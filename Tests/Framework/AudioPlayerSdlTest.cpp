// The audio player through SDL2_mixer under the dummy driver (real time; waits
// poll with a bounded timeout).

#include "PlayerFixture.h"

#include <SDL.h>

#include <thread>

using namespace Quendral::Kavo;
using namespace Tolvane;

namespace {

class AudioPlayerSdl : public PlayerTest {
protected:
    AudioPlayerSdl() : PlayerTest(CAudioKox::kBackendSdlMixer) {}

    // Runs update() until `done` holds or five seconds have passed.
    bool updateUntil(const std::function<bool()>& done)
    {
        // The unsigned difference of SDL_GetTicks values stays correct across a wrap. inUpdate is
        // set around each update() so delegates can tell whether they were called from inside it;
        // the loop sleeps 2 ms between passes.
        uint32_t start = SDL_GetTicks();
        while (!done()) {
            if (SDL_GetTicks() - start > 5000) {
                return false;
            }
            inUpdate = true;
            player->update();
            inUpdate = false;
            SDL_Delay(2);
        }
        return true;
    }

    void expectOnMainThreadInUpdate(const std::string& who)
    {
        std::thread::id main = std::this_thread::get_id();
        // Every event must arrive on the thread that installed the check. All kinds except STOPPED
        // must come during update(), because a stop is reported from the stopping call itself,
        // such as stopMusic below.
        recorder(who).then = [this, main](const AudioEventArgs& a) {
            if (a.kind != AudioEventArgs::STOPPED) {
                EXPECT_TRUE(inUpdate);
            }
            EXPECT_EQ(std::this_thread::get_id(), main);
        };
    }

    bool inUpdate = false;
};

// Keeps one delegate's calls in their original order, so interleaving between channels does not
// affect the comparisons.
std::vector<Call> only(const std::vector<Call>& calls, const std::string& who)
{
    std::vector<Call> result;
    for (const Call& c : calls) {
        if (c.who == who) {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace

TEST_F(AudioPlayerSdl, CompletionsReachDelegatesInUpdate)
{
    writeWav(builtIn() + "Bark_Sfx.wav", 80, 22050, 2);
    ASSERT_TRUE(writeOgg(builtIn() + "WV2_BN0001.ogg", 80));
    ASSERT_TRUE(writeOgg(builtIn() + "WV2_BN0002.ogg", 60));
    ASSERT_TRUE(writeOgg(builtIn() + "wv2_mus_loop.ogg", 30));
    for (const char* who : {"wav", "speech", "music"}) {
        expectOnMainThreadInUpdate(who);
    }

    player->playMusic("wv2_mus_loop.ogg", true, d("music"));
    player->playWav("Bark_Sfx.wav", false, d("wav"));
    player->playSpeechList({"WV2_BN0001.ogg", "WV2_BN0002.ogg"}, d("speech"));
    ASSERT_NE(player->getSpeechId(), AudioPlayer::NO_AUDIO);
    EXPECT_TRUE(player->isWavChannelTaken(0));

    // Waits for three calls: the wav's completion and the speech list's next-item and completion.
    // Kinds are 1 for a finished list item, 2 for completion and 3 for a stop.
    ASSERT_TRUE(updateUntil([this] { return recorder("wav").calls + recorder("speech").calls >= 3; }));
    EXPECT_EQ(only(log, "wav"), (std::vector<Call>{{"wav", 2, 0, 0}}));
    EXPECT_EQ(only(log, "speech"), (std::vector<Call>{{"speech", 1, 0, 2}, {"speech", 2, 1, 2}}));
    EXPECT_FALSE(player->isWavChannelTaken(0));

    // The 30 ms loop has come round several times by now.
    EXPECT_TRUE(player->isMusicPlaying());
    EXPECT_EQ(recorder("music").calls, 0);
    player->stopMusic();
    // The looping music never completes on its own. Only stopMusic reports it, as kind 3.
    EXPECT_EQ(only(log, "music"), (std::vector<Call>{{"music", 3, 0, 0}}));
    EXPECT_FALSE(player->isAudioPlaying());
}
