// Finished sounds handed from another thread to the main thread (run under
// ThreadSanitizer in CI).

#include "PlayerFixture.h"

#include <CKernelKox.h>

#include <SDL.h>

#include <atomic>
#include <thread>

using namespace Quendral::Kavo;
using namespace Tolvane;

namespace {

// Terminal calls (completed or stopped) per recorder, and whether every call came
// on the main thread.
struct Tally {
    int terminal = 0;
    int nextItems = 0;
    bool offThread = false;
};

class AudioThreads : public PlayerTest {
protected:
    void count(const std::string& who, Tally& tally)
    {
        std::thread::id main = std::this_thread::get_id();
        recorder(who).then = [&tally, main](const AudioEventArgs& a) {
            if (a.kind == AudioEventArgs::NEXT_ITEM) {
                ++tally.nextItems;
            } else {
                ++tally.terminal;
            }
            tally.offThread = tally.offThread || std::this_thread::get_id() != main;
        };
    }
};

class AudioThreadsSdl : public AudioThreads {
protected:
    AudioThreadsSdl() { backend = CAudioKox::kBackendSdlMixer; }
};

} // namespace

// The simulated module finishes sounds on the thread that moves the clock.
TEST_F(AudioThreads, PendingHandOver)
{
    wav("a.wav", 7);
    wav("b.ogg", 3);
    wav("c.ogg", 5);
    Tally wavs, effects, lists;
    count("wav", wavs);
    count("sfx", effects);
    count("list", lists);

    std::atomic<bool> done{false};
    std::thread clock([&done] {
        while (!done.load()) {
            CKernelKox::AdvanceVirtualTime(1);
            std::this_thread::yield();
        }
    });
    const int rounds = 300;
    for (int i = 0; i < rounds; ++i) {
        player->playWav("a.wav", false, d("wav"));
        player->playSfx("b.ogg", d("sfx"));
        if (i % 3 == 0) {
            player->playSpeechList({"c.ogg", "b.ogg", "c.ogg"}, d("list"));
        }
        player->update();
    }
    uint32_t start = SDL_GetTicks();
    while ((wavs.terminal < rounds || effects.terminal < rounds || lists.terminal < rounds / 3) &&
           SDL_GetTicks() - start < 10000) {
        player->update();
        std::this_thread::yield();
    }
    done.store(true);
    clock.join();
    player->update();

    EXPECT_EQ(wavs.terminal, rounds);
    EXPECT_EQ(effects.terminal, rounds);
    EXPECT_EQ(lists.terminal, rounds / 3);
    EXPECT_FALSE(wavs.offThread || effects.offThread || lists.offThread);
}

// SDL's own audio thread reports the ends.
TEST_F(AudioThreadsSdl, PendingHandOver)
{
    for (int i = 0; i < 4; ++i) {
        writeWav(builtIn() + "w" + std::to_string(i) + ".wav", 20 + 10 * i, 22050, 1);
    }
    Tally wavs;
    count("wav", wavs);
    const int sounds = 24;
    uint32_t start = SDL_GetTicks();
    int started = 0;
    while (wavs.terminal < sounds && SDL_GetTicks() - start < 10000) {
        if (started < sounds && player->findFreeWavChannel() >= 0) {
            player->playWav("w" + std::to_string(started % 4) + ".wav", false, d("wav"));
            ++started;
        }
        player->update();
        SDL_Delay(1);
    }
    EXPECT_EQ(wavs.terminal, sounds);
    EXPECT_FALSE(wavs.offThread);
}
