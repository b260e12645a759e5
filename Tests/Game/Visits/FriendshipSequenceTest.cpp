// The friendship reward scenes on the simulated audio: what each update starts, the
// coins, the end, and what does not advance a scene.
#include "Visits/SocialFriendshipSequence10Points.h"
#include "Visits/SocialFriendshipSequence245789Points.h"
#include "Visits/SocialFriendshipSequence3Points.h"
#include "Visits/SocialFriendshipSequence6Points.h"
#include "Visits/SocialFriendshipSequenceAllPuppies.h"
#include "Visits/SocialFriendshipSequenceFirstPoint.h"
#include "Visits/SocialFriendshipSequenceFirstPuppy.h"

#include "Shell/SnorvelGameState.h"

#include "GameRun.h"
#include "SceneKit.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace SceneKit;

namespace {

// Ordered lines the scene state records; each test compares them with a literal list.
typedef std::vector<std::string> Trace;

// Builds the speech line expected for a coin award: the coin sound, then the number clips
// fillNumberAudioList appends for amount, then a closing clip, each put after "speech:" with one
// space, the format the trace uses.
std::string coinLine(int amount)
{
    std::vector<std::string> clips = {"Coins_Found_Sfx.ogg"};
    SnorvelGameState::fillNumberAudioList(amount, clips);
    clips.push_back("WV2_BN0866.ogg");
    std::string line = "speech:";
    for (const std::string& c : clips) {
        line += " " + c;
    }
    return line;
}

// friendship is slot 0 (cupcake), others fills the other nine slots, money is the starting
// balance, and name is the friend handed to the scene state.
struct Setup {
    int friendship; // cupcake's value
    int others;     // the other nine
    int money;
    std::string name = "cupcake";
};

// Builds the kind, sets it up as the mood activity does and runs it to its end.
template <class Kind>
class SequenceRun {
public:
    // random comes first among the members, so the scripted draw of 1 is in place before the
    // GameRun is built; tweak, if given, runs on the built scene before it starts running.
    explicit SequenceRun(const Setup& setup, std::function<void(Kind&)> tweak = nullptr, bool draw = false)
        : random({1}), run(options(draw))
    {
        SnorvelPlayer& player = run.player();
        for (int i = 0; i < 10; ++i) {
            player.friendship[i] = setup.others;
        }
        // The loop above sets all ten slots, so this overwrite is what makes cupcake's value
        // differ from the others.
        player.friendship[0] = setup.friendship;
        player.money = setup.money;
        // Starting earned at 100 makes an award of n show as "earned 100+n", e.g. "coins 20 earned
        // 120".
        player.moneyEarned = 100;
        // The builder wires the scene the way the mood activity does: managers, nodes, puppies,
        // the social scene info, then init. Watched nodes show up in the trace as lines such as
        // "meter cull 2" and "paw1 cull 2".
        state = run.push(new SceneState(setup.name, [this](SceneState& s) {
            boost::shared_ptr<Kind> seq(new Kind());
            // s.owned keeps the scene alive for the state; the returned stepper holds a second
            // reference, and both must be dropped to delete the scene, as the deletion test does.
            s.owned = seq;
            scene = seq.get();
            seq->setManagers(s.audio(), &s.scenes());
            seq->setNodes(s.ui(), s.root3d());
            seq->setPuppies(s.player, s.friendPup);
            s.scenes().addSceneInfo("social");
            seq->init();
            s.watch("meter", seq->meter);
            s.watch("picture", seq->picture);
            for (int i = 1; i <= 10; ++i) {
                s.watch("paw" + std::to_string(i), seq->meter->getChild(i));
            }
            // The state is done on the update that returns true.
            return [seq](uint32_t now) { return seq->update(now); };
        }));
        // One frame runs the builder so scene is set; running is still false, so the scene has not
        // updated yet when tweak changes it.
        run.frame();
        if (tweak) {
            tweak(*scene);
        }
        state->running = true;
    }

    // Runs frames until the state is done or the limit passes; false means the limit was reached
    // first.
    bool finish(uint32_t limit = 60000)
    {
        return run.runUntil([this] { return state->done; }, limit);
    }

    ScriptedRandom random;
    GameRun run;
    SceneState* state = nullptr;
    Kind* scene = nullptr;

    static GameRun::Options options(bool draw)
    {
        GameRun::Options o;
        o.draw = draw;
        return o;
    }
};

} // namespace

// All friendship at 0 gives the first-puppy kind: paw 1 lit, 20 coins paid.
TEST(FriendshipSequence, FirstPuppyNamesTheFriendLightsPawOnePaysTwentyAndEnds)
{
    SequenceRun<SocialFriendshipSequenceFirstPuppy> r({0, 0, 0});
    EXPECT_EQ(0, r.scene->meter->pawCount);
    EXPECT_EQ(1, r.scene->meter->cullMode) << "hidden until the scene starts";
    EXPECT_EQ(1, r.scene->picture->cullMode);
    // The last list's completion and the update that returns true share one frame.
    ASSERT_TRUE(r.run.runUntil([&] { return r.scene->step >= 15; }, 60000));
    EXPECT_FALSE(r.state->done);
    ASSERT_TRUE(r.run.runUntil([&] { return r.scene->step == 16; }, 60000));
    EXPECT_TRUE(r.state->done);
    ASSERT_TRUE(r.finish());
    const Trace expected = {
        "friend:seq 20",
        "wav: bark v0",
        "speech: WV2_BN0033.ogg WV2_BN1703.ogg",
        "meter cull 2",
        "wav: FriendshipPointAward_Sfx.wav v80",
        "paw1 cull 2",
        "speech: WV2_BN1704.ogg",
        "friend:seq 45",
        "player:seq 46",
        "wav: bark v0",
        "speech: WV2_BN0033.ogg WV2_BN1842.ogg Drum_Roll_Sfx.ogg TaDa_Sfx.ogg",
        coinLine(20),
        "picture cull 2",
        "coins 20 earned 120",
        "player:seq 64",
        "speech: one_second_silence.ogg WV2_BN1705.ogg half_second_silence.ogg WV2_BN1706.ogg one_second_silence.ogg",
    };
    Trace trace = r.state->trace;
    ASSERT_FALSE(trace.empty());
    // The last line starts with "done at update" followed by a time that varies, so it is matched
    // by prefix and dropped before the exact compare.
    EXPECT_EQ(0u, trace.back().rfind("done at update", 0));
    trace.pop_back();
    EXPECT_EQ(expected, trace);
    // The scene's award sound leaves the shared wav volume at 80.
    EXPECT_EQ(80, AudioPlayer::wavVolume);
    EXPECT_EQ(16, r.scene->step);
    EXPECT_EQ(1, r.scene->meter->pawCount);
    // The meter and the coin stay shown in the UI root.
    EXPECT_EQ(r.state->ui().get(), r.scene->meter->parent);
    EXPECT_EQ(r.state->ui().get(), r.scene->picture->parent);
    EXPECT_EQ(2, r.scene->picture->cullMode);
}

TEST(FriendshipSequence, EachKindStartsItsStepsInOrder)
{
    {
        SCOPED_TRACE("first point");
        // Cupcake at 0 with the others at 20 picks the first-point kind, which builds no coin
        // picture.
        SequenceRun<SocialFriendshipSequenceFirstPoint> r({0, 20, 0});
        ASSERT_TRUE(r.finish());
        Trace t = r.state->trace;
        t.pop_back();
        EXPECT_EQ((Trace{"friend:seq 20", "wav: bark v0", "speech: WV2_BN0033.ogg WV2_BN1703.ogg", "meter cull 2",
                         "wav: FriendshipPointAward_Sfx.wav v80", "paw1 cull 2",
                         "speech: WV2_BN1707.ogg WV2_BN0033.ogg half_second_silence.ogg WV2_BN1708.ogg "
                         "one_second_silence.ogg"}),
                  t);
        EXPECT_FALSE(r.scene->picture);
    }
    {
        SCOPED_TRACE("fourth paw");
        // Friendship 30 starts the meter at 3 paws, so the scene lights paw 4; this kind pays no
        // coins, leaving 500.
        SequenceRun<SocialFriendshipSequence245789Points> r({30, 0, 500});
        EXPECT_EQ(3, r.scene->meter->pawCount);
        ASSERT_TRUE(r.finish());
        Trace t = r.state->trace;
        t.pop_back();
        EXPECT_EQ((Trace{"speech: one_second_silence.ogg", "meter cull 2", "wav: FriendshipPointAward_Sfx.wav v80",
                         "paw4 cull 2", "speech: WV2_BN1709.ogg one_second_silence.ogg"}),
                  t);
        EXPECT_EQ(500, r.run.player().money);
    }
    {
        SCOPED_TRACE("third paw: 990 + 25 stays at 999, all 25 earned");
        // 990 + 25 is clamped to 999 while earned still grows by the full 25: 100 + 25 = 125.
        SequenceRun<SocialFriendshipSequence3Points> r({20, 0, 990});
        ASSERT_TRUE(r.finish());
        Trace t = r.state->trace;
        t.pop_back();
        EXPECT_EQ((Trace{"speech: one_second_silence.ogg", "meter cull 2", "wav: FriendshipPointAward_Sfx.wav v80",
                         "paw3 cull 2",
                         "speech: WV2_BN1710.ogg half_second_silence.ogg WV2_BN1711.ogg Drum_Roll_Sfx.ogg TaDa_Sfx.ogg",
                         coinLine(25), "picture cull 2", "coins 999 earned 125", "player:seq 64", "wav: bark v0",
                         "speech: one_second_silence.ogg"}),
                  t);
    }
    // The sixth and tenth paw scenes share one expected trace, differing only in the two clips,
    // the lit paw and the amount: 50 lights paw 6 for 35 coins, 90 lights paw 10 for 50.
    for (int tenth = 0; tenth < 2; ++tenth) {
        SCOPED_TRACE(tenth ? "tenth paw" : "sixth paw");
        const char* a = tenth ? "WV2_BN1714.ogg" : "WV2_BN1712.ogg";
        const char* b = tenth ? "WV2_BN1715.ogg" : "WV2_BN1713.ogg";
        const int amount = tenth ? 50 : 35;
        Trace t;
        if (tenth) {
            // Each run lives in its own block so its GameRun is gone before the next; only the
            // copied trace is kept.
            SequenceRun<SocialFriendshipSequence10Points> r({90, 50, 0});
            ASSERT_TRUE(r.finish());
            t = r.state->trace;
        } else {
            SequenceRun<SocialFriendshipSequence6Points> r({50, 50, 0});
            ASSERT_TRUE(r.finish());
            t = r.state->trace;
        }
        t.pop_back();
        EXPECT_EQ(
            (Trace{"speech: one_second_silence.ogg", "meter cull 2", "wav: FriendshipPointAward_Sfx.wav v80",
                   tenth ? "paw10 cull 2" : "paw6 cull 2", "player:seq 24", "friend:seq 24",
                   std::string("speech: ") + a + " half_second_silence.ogg " + b + " Drum_Roll_Sfx.ogg TaDa_Sfx.ogg",
                   coinLine(amount), "picture cull 2",
                   "coins " + std::to_string(amount) + " earned " + std::to_string(100 + amount), "player:seq 64",
                   "wav: bark v0", "speech: one_second_silence.ogg"}),
            t);
    }
}

// The friend loops "happy" (the usual case) or "proud" (no "happy" pushed): the
// sit-up chain plays three times and the scene ends after the third return.
TEST(FriendshipSequence, AllPuppiesEndsAfterThreeSitUpsWhateverTheFriendRestsIn)
{
    for (const char* rest : {"happy", "proud"}) {
        SCOPED_TRACE(rest);
        // The tweak adds the rest clip and pushes it before the scene's first update.
        SequenceRun<SocialFriendshipSequenceAllPuppies> r({90, 100, 0}, [rest](SocialFriendshipSequenceAllPuppies& s) {
            s.friendPuppy->addAnimation(rest);
            s.friendPuppy->pushAnimation(rest, 0, tFixed(0), 1.0f);
        });
        // Cleared so the compare starts from what the running scene records.
        r.state->trace.clear();
        // A longer limit, as the sit-up chain plays three times.
        ASSERT_TRUE(r.finish(120000));
        Trace t = r.state->trace;
        t.pop_back();
        EXPECT_EQ(
            (Trace{"speech: one_second_silence.ogg", "meter cull 2", "wav: FriendshipPointAward_Sfx.wav v80",
                   "paw10 cull 2", "speech: WV2_BN1716.ogg Drum_Roll_Sfx.ogg Fanfare_Sfx.ogg", "speech: WV2_BN1717.ogg",
                   "picture cull 2", "friend:seq 54", "friend:seq 54", "friend:seq 54"}),
            t);
        EXPECT_EQ(3, r.scene->repeatCount);
        EXPECT_EQ(rest, r.scene->friendPuppy->getBodyTopClipName());
        // This kind pays no coins.
        EXPECT_EQ(0, r.run.player().money);
    }
}

// Waiting steps: more updates, kind 1 and kind 3 reports change nothing; kind 2 moves on.
TEST(FriendshipSequence, OnlyCompletionAdvancesAWaitingStep)
{
    // Friendship 40 gives the 245789 kind.
    SequenceRun<SocialFriendshipSequence245789Points> r({40, 0, 0});
    SocialFriendshipSequence245789Points& s = *r.scene;
    // The first update starts step 1 and waits on its audio.
    EXPECT_FALSE(s.update(0));
    EXPECT_EQ(1, s.step);
    // Further updates must not move the step.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(s.update(0));
    }
    AudioEventArgs report;
    report.kind = AudioEventArgs::STOPPED;
    // STOPPED reports to both callbacks and a NEXT_ITEM report leave the step at 1.
    s.audioCallback(report);
    s.pawMeterAudioCallback(report);
    report.kind = AudioEventArgs::NEXT_ITEM;
    s.audioCallback(report);
    EXPECT_EQ(1, s.step);
    // Only a COMPLETED report moves the step on, to 2.
    report.kind = AudioEventArgs::COMPLETED;
    s.audioCallback(report);
    EXPECT_EQ(2, s.step);
    // A counter pushed past the last step still reports the end.
    s.step = 9;
    EXPECT_TRUE(s.update(0));
    // Step 5 is not the last, so update reports false.
    s.step = 5;
    EXPECT_FALSE(s.update(0));
}

// A friend outside the ten gets an empty meter; its missing name clip is skipped.
TEST(FriendshipSequence, StrangerGetsAnEmptyMeterAndTheSceneStillEnds)
{
    // "rex" is outside the ten friends, so its meter starts empty and the scene still lights one
    // paw.
    SequenceRun<SocialFriendshipSequenceFirstPoint> r({70, 70, 0, "rex"});
    EXPECT_EQ(0, r.scene->meter->pawCount);
    ASSERT_TRUE(r.finish());
    EXPECT_EQ(1, r.scene->meter->pawCount);
}

// Coins: clamped to 0-999, earned grows by every positive amount.
TEST(FriendshipSequence, AddCoinsClampsTheBalanceOnly)
{
    // addCoins takes only the amount and changes the player of the GameRun built here.
    GameRun::Options o;
    o.draw = false;
    GameRun run(o);
    SnorvelPlayer& p = run.player();
    p.money = 990;
    p.moneyEarned = 7;
    // 990 + 25 is clamped to 999; earned becomes 7 + 25 = 32.
    SocialFriendshipSequence::addCoins(25);
    EXPECT_EQ(999, p.money);
    EXPECT_EQ(32, p.moneyEarned);
    p.money = 10;
    // 10 - 30 is clamped to 0, and earned stays at 32 since the amount is negative.
    SocialFriendshipSequence::addCoins(-30);
    EXPECT_EQ(0, p.money);
    EXPECT_EQ(32, p.moneyEarned);
}

// A scene deleted while its sounds play: their reports reach nothing.
TEST(FriendshipSequence, ReportsAfterTheSceneIsDeletedCallNothing)
{
    SequenceRun<SocialFriendshipSequence245789Points> r({10, 0, 0});
    // Step 1 is the silence that starts the scene.
    ASSERT_TRUE(r.run.runUntil([&] { return r.scene->step == 1; }, 1000)); // the silence starts
    // Clearing the stepper drops its reference to the scene, so the reset below drops the last
    // one.
    r.state->stepper = nullptr;
    r.state->owned.reset(); // deletes the scene; its delegate stays with the player
    r.run.runFor(1500);     // the silence completes and is dispatched
    // Getting here without a crash is the check.
    SUCCEED();
}

// Drawn headless: after the first friend's scene the meter shows paw 1 lit and paw 2
// dark over the bar, and the coin below it ("friendship_first_puppy.png").
TEST(FriendshipSequenceShot, MeterAndCoinOnScreen)
{
    // draw set to true makes the run render, so screenshot and pixel have an image.
    SequenceRun<SocialFriendshipSequenceFirstPuppy> r({0, 0, 0}, nullptr, true);
    ASSERT_TRUE(r.finish());
    // One more frame draws the final state before the screenshot.
    r.run.frame();
    EXPECT_FALSE(r.run.screenshot("friendship_first_puppy.png").empty());
    // A pixel matches when each channel is within 23 of the given colour.
    auto near = [&](int x, int y, int red, int green, int blue) {
        const std::array<int, 4> p = r.run.pixel(x, y);
        return std::abs(p[0] - red) < 24 && std::abs(p[1] - green) < 24 && std::abs(p[2] - blue) < 24;
    };
    // UI units are pixels up from the bottom-left; pixel() counts rows from the top:
    // the paws span rows 21-40, the coin rows 50-90.
    EXPECT_TRUE(near(106, 24, 235, 110, 60)) << "paw 1 lit";
    EXPECT_TRUE(near(118, 24, 245, 235, 215)) << "paw 2 dark: the bar shows";
    // 240 - 185 turns a UI height of 185 into a row counted from the top of a 240-row screen.
    EXPECT_TRUE(near(15, 240 - 185, 250, 210, 60)) << "the coin";
}
