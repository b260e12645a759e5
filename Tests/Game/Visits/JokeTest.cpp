// The joke from start to the visit's pop on the simulated audio with scripted draws:
// every speech, sound effect, wav (with its volume) and puppy clip in order; the
// prompt of the first joke of a run, the hint, the laugh picks and the leaving.

#include "VisitKit.h"

#include "Progress/Tutorials.h"
#include "ScriptedRandom.h"

#include <Tolvane/Scene/BlinkController.h>

using namespace Tolvane;
using namespace VisitKit;

namespace {

// Speech, effects, the silent wavs that pace the joke and the joke's clips (the
// puppies' own clip sounds play at volume 80 and are left out).
const std::vector<std::string> JOKE_EVENTS = {"speech", "sfx", "volume 0", "bark", "curious", "giggle", "laugh"};

bool cloudTouchable(const Visit& v)
{
    const SocialJoke* joke = v.joke();
    return joke && joke->questionMark && joke->questionMark->cullMode == CullingMode::NEVER &&
           joke->questionMark->active;
}

TEST(JokeTrace, FromTheStartToThePopWithThePromptOfTheFirstJoke)
{
    SocialJoke::firstActivation = 1;
    ScriptedRandom draws({2});
    Trace trace;
    Visit v("data/social_joke_1", "ginger", [](SnorvelPlayer& p) {
        p.friendship[1] = 30;
        p.jokePending[1] = 1;
    });
    SnorvelPlayer& player = v.run->player();
    ASSERT_TRUE(v.joke());
    SocialJoke& joke = *v.joke();
    EXPECT_EQ(joke.kind, BaseSocial::JOKE);
    EXPECT_EQ(joke.jokeClip, "joke_01.ogg");
    EXPECT_EQ(joke.punchClip, "punch_01.ogg");
    ASSERT_TRUE(joke.questionMark);
    EXPECT_EQ(joke.questionMark->cullMode, CullingMode::ALWAYS);
    EXPECT_FALSE(joke.questionMark->active);
    EXPECT_EQ(joke.friendPuppy->getBodyTopClipName(), "happy") << "the npc_ani loop";
    trace.watch(joke);
    // Keeps the brain's idle clips out of the trace.
    joke.playerPuppy->aiController->idleDelay = 1000000;

    // Until the prompt: the cloud blinks and cannot be touched.
    ASSERT_TRUE(v.until([&] { return joke.questionMark->getControllerQuantity() > 0; }, 60000, &trace))
        << testing::PrintToString(trace.events);
    EXPECT_EQ(SocialJoke::firstActivation, 0);
    bool shown = false, hidden = false;
    v.until(
        [&] {
            shown |= joke.questionMark->cullMode == CullingMode::NEVER;
            hidden |= joke.questionMark->cullMode == CullingMode::ALWAYS;
            if (joke.questionMark->getControllerQuantity() == 0) {
                return true;
            }
            tapCloud(*v.state);
            return false;
        },
        20000, &trace);
    EXPECT_TRUE(shown && hidden) << "blinks during the prompt";
    ASSERT_TRUE(cloudTouchable(v)) << "shown and touchable after the prompt";
    EXPECT_EQ(trace.only({"player start curious"}).size(), 0u) << "touches during the prompt do nothing";

    tapCloud(*v.state);
    EXPECT_EQ(joke.questionMark->cullMode, CullingMode::ALWAYS);
    ASSERT_TRUE(v.leave(60000, &trace));

    // Draws are all 2: greeting clip 2, bark 2 ("Bark3"), laughs: friend 2, player (2 + 0 + 1) % 3 = 0.
    // A pushed clip starts at the puppy's next update, so a sound started in the
    // same step is listed before it; pops are listed when they happen.
    const std::vector<std::string> expected = {
        "speech WV2_BN0602.ogg",          // 1 greeting: the friend's intro,
        "speech WV2_BN0616.ogg",          //   a joke greeting,
        "speech half_second_silence.ogg", //   a pause
        "speech Joke_Stinger2.ogg",       // 2 stinger
        "wav Bark3_Sfx.wav volume 0",     // 3 the friend barks
        "friend start bark",              //
        "friend pop bark",                // 4 the joke line
        "speech joke_01.ogg",             //
        "speech half_second_silence.ogg", // 6 the prompt of the first joke
        "speech WV2_BN0686.ogg",          //
        "speech half_second_silence.ogg", //
        "sfx h_SX_SelectSfx_6.ogg",       // 7 the touch: curious
        "wav Curious_Sfx.wav volume 0",   //
        "player start curious",           //
        "wav Bark3_Sfx.wav volume 0",     // 8 the friend barks again
        "friend start bark",              //
        "speech punch_01.ogg",            // 9 the punch line
        "friend pop bark",                //
        "player pop curious",             // 10 the laughs
        "wav Giggle_Sfx.wav volume 0",    //
        "player start giggle",            //
        "friend start laugh2",            //
    };
    EXPECT_EQ(trace.only(JOKE_EVENTS), expected);
    // A joke changes no progress but the friend-visit flag.
    EXPECT_EQ(player.friendship[1], 30);
    EXPECT_EQ(player.jokePending[1], 1);
    EXPECT_EQ(player.tutorialsDone[Tutorials::FIRST_FRIEND_VISIT], 1);
}

TEST(JokeTrace, TheSecondJokeOfARunShowsTheCloudWithoutAPrompt)
{
    SocialJoke::firstActivation = 0;
    Trace trace;
    Visit v("data/social_joke_3", "sam", [](SnorvelPlayer& p) { p.friendship[8] = 10; });
    ASSERT_TRUE(v.joke());
    SocialJoke& joke = *v.joke();
    trace.watch(joke);
    ASSERT_TRUE(v.until([&] { return cloudTouchable(v); }, 60000, &trace));
    EXPECT_TRUE(joke.questionMark->getControllerQuantity() == 0) << "no blink";
    EXPECT_EQ(trace.only({"WV2_BN0686"}).size(), 0u) << "no prompt";
    EXPECT_EQ(trace.only({"speech"}).back(), "speech joke_03.ogg") << "shown when the joke line ends";
    // The hint replays the prompt each time while the cloud is shown.
    press(*v.state, 0x200);
    EXPECT_EQ(v.state->audioPlayer->getCurrentSpeechFile(), "WV2_BN0686.ogg");
    v.run->frame();
    press(*v.state, 0x200);
    EXPECT_EQ(v.state->audioPlayer->getSpeechList(), std::vector<std::string>{"WV2_BN0686.ogg"});
    tapCloud(*v.state);
    // After the touch the hint does nothing.
    v.state->audioPlayer->stopSpeech();
    press(*v.state, 0x200);
    EXPECT_FALSE(v.state->audioPlayer->isSpeechPlaying());
    EXPECT_TRUE(v.leave(60000));
}

TEST(JokeHint, BeforeTheCloudNothingDuringThePromptItEndsThePrompt)
{
    SocialJoke::firstActivation = 1;
    Visit v("data/social_joke_4", "lucky", [](SnorvelPlayer& p) { p.friendship[7] = 60; });
    ASSERT_TRUE(v.joke());
    SocialJoke& joke = *v.joke();
    AudioPlayer& audio = *v.state->audioPlayer;
    ASSERT_TRUE(v.until([&] { return audio.getCurrentSpeechFile() == "Joke_Stinger2.ogg"; }, 60000));
    press(*v.state, 0x200);
    EXPECT_EQ(audio.getCurrentSpeechFile(), "Joke_Stinger2.ogg") << "the hint before the cloud does nothing";
    // The prompt: the hint is taken while the blink shows the cloud, and ends it.
    ASSERT_TRUE(v.until([&] { return joke.questionMark->getControllerQuantity() > 0; }, 60000));
    ASSERT_TRUE(v.until([&] { return joke.questionMark->cullMode == CullingMode::NEVER; }, 2000));
    EXPECT_FALSE(joke.questionMark->active);
    press(*v.state, 0x200);
    EXPECT_TRUE(joke.questionMark->getControllerQuantity() == 0) << "the prompt was stopped";
    EXPECT_EQ(joke.questionMark->cullMode, CullingMode::NEVER);
    EXPECT_TRUE(joke.questionMark->active);
    EXPECT_EQ(audio.getCurrentSpeechFile(), "WV2_BN0686.ogg");
    tapCloud(*v.state);
    EXPECT_TRUE(v.leave(60000));
}

TEST(JokeLaughs, ThePuppiesNeverLaughAlike)
{
    for (int r1 = -4; r1 <= 8; ++r1) {
        for (int r2 = -3; r2 <= 5; ++r2) {
            const int player = SocialJoke::playerLaughIndex(r1, r2);
            const int friendIndex = SocialJoke::friendLaughIndex(r1);
            EXPECT_NE(player, friendIndex) << r1 << " " << r2;
            EXPECT_GE(player, 0);
            EXPECT_LT(player, 3);
            if (r1 >= 0 && r2 >= 0) {
                EXPECT_EQ(player, (r1 % 3 + r2 % 2 + 1) % 3);
                EXPECT_EQ(friendIndex, r1 % 3);
            }
        }
    }
    EXPECT_STREQ(SocialJoke::laugh_anims[0], "giggle");
    EXPECT_STREQ(SocialJoke::laugh_anims[1], "laugh1");
    EXPECT_STREQ(SocialJoke::laugh_anims[2], "laugh2");
}

// A state under the visit stands for the town map.
class MapStandIn : public SnorvelGameState {};

TEST(JokeLeaving, BackAndTheLastStepInOneFramePopOnlyTheVisit)
{
    SocialJoke::firstActivation = 0;
    GameRun run(GameRun::Options{false});
    run.player().friendship[0] = 10;
    MapStandIn* map = run.push(new MapStandIn());
    run.runUntil([map] { return map->hasBegun(); }, 10000);
    SocialLearningState* visit = run.push(new SocialLearningState("data/social_joke_5", 1, "cupcake"));
    ASSERT_TRUE(run.runUntil([visit] { return visit->hasBegun(); }, 20000));
    ASSERT_TRUE(visit->socialActivity);
    // The back button and the giggle's completion in the same frame.
    press(*visit, 0x100);
    AudioEventArgs done;
    done.kind = AudioEventArgs::COMPLETED;
    static_cast<SocialJoke*>(visit->socialActivity)->laughAudioCallback(done);
    run.runFor(500);
    EXPECT_EQ(run.current(), static_cast<GameState*>(map));
    EXPECT_FALSE(run.ended());
}

// A friend whose name has no intro clip (and no look) still tells the whole joke.
TEST(JokeUnknownFriend, RexIsGreetedAsANewFriendAndTheJokeEnds)
{
    SocialJoke::firstActivation = 0;
    Visit v("data/social_joke_6", "rex", [](SnorvelPlayer& p) { p.friendship[0] = 50; });
    ASSERT_TRUE(v.joke());
    SnorvelPlayer& player = v.run->player();
    EXPECT_EQ(v.joke()->friendPuppy->name, "");
    ASSERT_TRUE(v.until([&] { return cloudTouchable(v); }, 60000));
    tapCloud(*v.state);
    ASSERT_TRUE(v.leave(60000));
    EXPECT_EQ(player.friendship[0], 50);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(player.jokePending[i], 0);
    }
}

} // namespace
