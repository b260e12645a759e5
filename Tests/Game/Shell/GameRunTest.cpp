// The shared game-test harness: a state runs on the virtual clock, its pops reach
// the run's stack, its sounds finish on virtual time and its frames can be read.

#include "GameRun.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Scene/Node.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class PlainState : public Tolvane::GameState {
public:
    PlainState() : GameState(false, true) {}
    void update(unsigned int now) override
    {
        times.push_back(now);
        GameState::update(now);
    }
    std::vector<unsigned int> times;
};

TEST(GameRun, FramesRunOnTheVirtualClockAndAPopEndsTheRun)
{
    GameRun::Options options;
    options.draw = false;
    options.frameTime = 20;
    GameRun run(options);
    PlainState* state = run.push(new PlainState());
    EXPECT_EQ(run.current(), state);
    run.runFor(200);
    ASSERT_FALSE(state->times.empty());
    // The first loaded frame draws, the second begins, updates come after.
    EXPECT_EQ(state->times.front(), 1040u);
    EXPECT_EQ(state->times.back() - state->times.front(), 20u * (state->times.size() - 1));
    EXPECT_EQ(run.now(), 1200u);

    bool finished = false;
    struct Done : Tolvane::AudioPlayer::AudioDelegate {
        explicit Done(bool* flag) : flag(flag) {}
        void operator()(const Tolvane::AudioEventArgs& args) override { *flag = args.kind == 2; }
        bool* flag;
    };
    state->audioPlayer->playSpeech("WV2_BN1307.ogg", new Done(&finished));
    EXPECT_TRUE(run.runUntil([&] { return finished; }, 5000));

    state->popGameState();
    run.frame();
    EXPECT_TRUE(run.ended());
}

TEST(GameRun, ProfileLivesInTheTemporaryFolderAndStatesDrawHeadless)
{
    GameRun run;
    run.player().puppyPoints = 7;
    EXPECT_EQ(Tolvane::SnorvelPlayer::getCurrentPlayerData()->puppyPoints, 7);
    EXPECT_EQ(run.player().getPlayerDataPath().rfind(run.playerData().root(), 0), 0u);

    run.push(new PlainState());
    run.runFor(100);
    // Nothing drawn over the clear colour: the whole frame is one colour.
    std::vector<uint8_t> frame = run.frameRGBA();
    ASSERT_EQ(frame.size(), 320u * 240u * 4u);
    EXPECT_EQ(run.pixel(0, 0), run.pixel(319, 239));
    std::string path = run.screenshot("game_run_empty.png");
    EXPECT_FALSE(path.empty());
}

} // namespace
