// The follow-up base and factory, and the animation kinds driven by raised body
// controller events (pops) and a scripted random.
#include "Visits/FollowUpBreath.h"
#include "Visits/FollowUpCheer.h"
#include "Visits/FollowUpJoke.h"
#include "Visits/FollowUpLaugh.h"
#include "Visits/FollowUpPlay.h"
#include "Visits/FollowUpTalk.h"
#include "Visits/FollowUpTeachTrick.h"
#include "Visits/FollowUpTrick.h"

#include "../Puppy/PuppyFixture.h"
#include "GameRun.h"
#include "SceneKit.h"
#include "ScriptedRandom.h"

#include <Tolvane/Foundation/Debug.h>

#include <memory>
#include <typeinfo>

using namespace PuppyTest;
using SceneKit::TracingPuppy;

namespace {

typedef std::vector<std::string> Trace;

// Unlike the prop fixture, there is no scene root and there are no positions: these kinds only
// push animations on the two traced puppies.
class FollowUps : public PuppyFixture {
protected:
    void SetUp() override
    {
        PuppyFixture::SetUp();
        player.reset(new TracingPuppy(scenes, "player", &trace));
        friendPup.reset(new TracingPuppy(scenes, "friend", &trace));
        friendPup->name = "cupcake";
        Debug::setReporting(true);
        Debug::resetFailedAssertions();
    }
    void TearDown() override
    {
        Debug::setReporting(false);
        player.reset();
        friendPup.reset();
        PuppyFixture::TearDown();
    }

    // Built by the factory and initialised with `extra`.
    std::unique_ptr<SocialMoodFollowUp> make(const std::string& name, const std::string& extra = "{}")
    {
        std::unique_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create(name, player, friendPup));
        // The factory returns null for names it refuses; setNodes and init run only on a built
        // follow-up, with new empty ui and scene nodes.
        if (f) {
            f->setNodes(NodePtr(new Node()), NodePtr(new Node()));
            f->init(Zuq::Value::Parse(extra));
        }
        return f;
    }

    // The pushes so far, then forgets them.
    Trace take()
    {
        Trace t;
        t.swap(trace);
        return t;
    }

    Trace trace;
    boost::shared_ptr<TracingPuppy> player;
    boost::shared_ptr<TracingPuppy> friendPup;
};

// Suffix of traced pushes, the same raw 13107 the cheer test reads from the stack as 0x3333.
const char* const B02 = " b13107 s1.0";

} // namespace

TEST_F(FollowUps, FactoryBuildsTheAnimationKindsAndRefusesOtherNames)
{
    struct Case {
        const char* name;
        const std::type_info& type;
    };
    const Case cases[] = {
        {"play", typeid(FollowUpPlay)},
        {"trick", typeid(FollowUpTrick)},
        {"teach_trick", typeid(FollowUpTeachTrick)},
        {"breath", typeid(FollowUpBreath)},
        {"talk", typeid(FollowUpTalk)},
        {"laugh", typeid(FollowUpLaugh)},
        {"joke", typeid(FollowUpJoke)},
        {"cheer", typeid(FollowUpCheer)},
    };
    // For each name the test checks the exact type, step 0 and both puppies stored, with no failed
    // assertion.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create(c.name, player, friendPup));
        ASSERT_TRUE(f);
        EXPECT_EQ(c.type, typeid(*f));
        EXPECT_EQ(0, f->step);
        EXPECT_EQ(player, f->playerPuppy);
        EXPECT_EQ(friendPup, f->friendPuppy);
    }
    EXPECT_EQ(0u, Debug::getFailedAssertionCount());

    // Empty: none, silently.
    EXPECT_EQ(nullptr, SocialMoodFollowUp::create("", player, friendPup));
    EXPECT_EQ(0u, Debug::getFailedAssertionCount());
    // Case matters: reported and none.
    for (const char* name : {"Play", "play ", "jokes"}) {
        Debug::resetFailedAssertions();
        EXPECT_EQ(nullptr, SocialMoodFollowUp::create(name, player, friendPup)) << name;
        EXPECT_EQ(1u, Debug::getFailedAssertionCount()) << name;
        EXPECT_EQ(SocialMoodFollowUp::WRONG_NAME, Debug::getLastFailedAssertion());
    }
}

TEST_F(FollowUps, ItemsAreNamedAndFoundFirstRegisteredFirst)
{
    std::unique_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create("play", player, friendPup));
    NodePtr first(new Node()), second(new Node()), other(new Node());
    // addItem sets the node's name and keeps duplicates, two ball entries among three items.
    // getItem returns the first registered match, is exact on case and finds nothing for an empty
    // name.
    f->addItem(first, "ball");
    f->addItem(other, "bone");
    f->addItem(second, "ball");
    EXPECT_EQ("ball", second->name);
    EXPECT_EQ(first, f->getItem("ball"));
    EXPECT_EQ(other, f->getItem("bone"));
    EXPECT_FALSE(f->getItem("Ball"));
    EXPECT_FALSE(f->getItem(""));
    EXPECT_EQ(3u, f->items.size());
}

// Nothing happens before the first update; init only makes clips available.
TEST_F(FollowUps, PlayWaitsForThePlayersBarksOnly)
{
    std::unique_ptr<SocialMoodFollowUp> f = make("play");
    EXPECT_TRUE(take().empty());
    // init adds the clips to the body controllers but pushes nothing until the first update.
    EXPECT_TRUE(player->bodyController->isAnimationAdded("bark"));
    EXPECT_TRUE(friendPup->bodyController->isAnimationAdded("playbow"));
    EXPECT_FALSE(f->update(0));
    EXPECT_EQ((Trace{std::string("player:bark x4") + B02, std::string("friend:playbow x1") + B02}), take());
    // Only the pop of the player's bark ends the scene.
    friendPup->popAnimation(); // the play-bow ends first: not counted
    EXPECT_FALSE(f->update(0));
    player->popAnimation();
    EXPECT_TRUE(f->update(0));
}

TEST_F(FollowUps, TrickTableAndTheSitUpAfterTheFriendsTrick)
{
    const int sequences[4] = {24, 46, 31, 36};
    for (int draw = 0; draw < 8; ++draw) {
        // One draw each, and draw % 4 indexes the table, so draws 4 to 7 repeat 0 to 3.
        ScriptedRandom random({draw});
        std::unique_ptr<SocialMoodFollowUp> f = make("trick");
        EXPECT_EQ(sequences[draw % 4], static_cast<FollowUpTrick*>(f.get())->trick);
        EXPECT_EQ(1, ScriptedRandom::draws());
    }
    take();
    ScriptedRandom random({5}); // 5 % 4 = 1: dance2
    std::unique_ptr<SocialMoodFollowUp> f = make("trick");
    EXPECT_FALSE(f->update(0));
    EXPECT_EQ((Trace{"friend:seq 46"}), take());
    // An idle is pushed and popped on the player before the friend's trick ends; the player is not
    // watched at step 1, so the step stays 1.
    player->pushAnimation("idle", 0, tFixed(0), 1.0f);
    take();
    player->popAnimation(); // the player is not watched yet
    EXPECT_EQ(1, f->step);
    friendPup->popAnimation();
    EXPECT_FALSE(f->update(0));
    // After the friend's pop, the update pushes the three situp clips, to_situp last and on top.
    EXPECT_EQ((Trace{std::string("player:from_situp x1") + B02, std::string("player:situp_bark x1") + B02,
                     std::string("player:to_situp x1") + B02}),
              take());
    player->popAnimation(); // to_situp: a named callback ignores it
    player->popAnimation(); // situp_bark
    EXPECT_FALSE(f->update(0));
    // Only the pop of from_situp, the bottom clip of the three, ends the trick.
    player->popAnimation(); // from_situp
    EXPECT_TRUE(f->update(0));
}

TEST_F(FollowUps, TeachTrickShowsOneTrickPlayerFirstThenDanceAndPlayBow)
{
    ScriptedRandom random({2}); // handstand
    std::unique_ptr<SocialMoodFollowUp> f = make("teach_trick");
    EXPECT_FALSE(f->update(0));
    // Both puppies show the same sequence, 31, the player first and the friend only after the
    // player's pop.
    EXPECT_EQ((Trace{"player:seq 31"}), take());
    EXPECT_FALSE(f->update(0));
    player->popAnimation();
    EXPECT_FALSE(f->update(0));
    EXPECT_EQ((Trace{"friend:seq 31"}), take());
    friendPup->popAnimation();
    EXPECT_FALSE(f->update(0));
    // The player dances twice beside the friend's play-bow, and either puppy's pop ends the scene.
    EXPECT_EQ((Trace{std::string("player:dance x2") + B02, std::string("friend:playbow x1") + B02}), take());
    friendPup->popAnimation(); // whichever ends first
    EXPECT_TRUE(f->update(0));
}

TEST_F(FollowUps, BreathEndsWithThePlayersBreath)
{
    std::unique_ptr<SocialMoodFollowUp> f = make("breath");
    EXPECT_FALSE(f->update(0));
    EXPECT_EQ((Trace{std::string("player:deepbreath x1") + B02, std::string("friend:deepbreath x1") + B02}), take());
    // Only the player's deep breath is waited for.
    player->popAnimation();
    EXPECT_TRUE(f->update(0));
}

// Both numbers are drawn before anything; over every residue the laughs differ.
TEST_F(FollowUps, LaughPickNeverGivesBothPuppiesTheSameClip)
{
    const char* const laughs[3] = {"giggle", "laugh1", "laugh2"};
    // For every a in 0..5 and b in 0..3, the friend takes laughs[a % 3] and the player is offset
    // by 1 + b % 2, so by 1 or 2, never 0. With a = 1 and b = 1 the friend gets laugh1 and the
    // player laughs[0], giggle.
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
            ScriptedRandom random({a, b});
            std::unique_ptr<SocialMoodFollowUp> f = make("laugh");
            take();
            EXPECT_FALSE(f->update(0));
            // Both draws are taken by the first update.
            EXPECT_EQ(2, ScriptedRandom::draws());
            const std::string friendClip = laughs[a % 3];
            const std::string playerClip = laughs[(a % 3 + b % 2 + 1) % 3];
            EXPECT_NE(friendClip, playerClip);
            EXPECT_EQ((Trace{"player:" + playerClip + " x1" + B02, "friend:" + friendClip + " x1" + B02}), take());
            player->popAnimation();
            EXPECT_TRUE(f->update(0));
        }
    }
}

TEST_F(FollowUps, CheerCutsInTheLastTwoClipsAndEndsOnFromSitUp)
{
    std::unique_ptr<SocialMoodFollowUp> f = make("cheer");
    EXPECT_FALSE(f->update(0));
    // The first two clips carry b0 and only to_situp carries raw 13107. The stack holds to_situp
    // on top and from_situp at the bottom.
    EXPECT_EQ((Trace{"player:from_situp x1 b0 s1.0", "player:situp_bark x1 b0 s1.0",
                     std::string("player:to_situp x1") + B02}),
              take());
    EXPECT_EQ(
        (std::vector<Entry>{{"to_situp", 1, 0x3333, 1.0f}, {"situp_bark", 1, 0, 1.0f}, {"from_situp", 1, 0, 1.0f}}),
        stackOf(player->bodyController));
    player->popAnimation();
    // After two pops from_situp is left, and only its pop ends the scene.
    player->popAnimation();
    EXPECT_FALSE(f->update(0));
    player->popAnimation();
    EXPECT_TRUE(f->update(0));
}

TEST_F(FollowUps, TalkBarksPlayerFriendPlayerAndEndsOneUpdateAfterTheThirdTurn)
{
    std::unique_ptr<SocialMoodFollowUp> f = make("talk");
    FollowUpTalk& talk = static_cast<FollowUpTalk&>(*f);
    EXPECT_FALSE(f->update(0));
    EXPECT_EQ((Trace{std::string("player:bark x4") + B02}), take());
    // A player's pop pushes the friend's bark straight from the event, before any update, and each
    // pop adds one to barkCount.
    player->popAnimation();
    EXPECT_EQ(1, talk.barkCount);
    EXPECT_EQ((Trace{std::string("friend:bark x4") + B02}), take());
    EXPECT_FALSE(f->update(0));
    friendPup->popAnimation();
    EXPECT_EQ(2, talk.barkCount);
    EXPECT_EQ((Trace{std::string("player:bark x4") + B02}), take());
    EXPECT_FALSE(f->update(0));
    // The third bark, the player's second, still holds step 1.
    EXPECT_EQ(1, f->step);
    player->popAnimation();
    EXPECT_EQ(3, talk.barkCount);
    EXPECT_TRUE(take().empty()) << "the second player turn only counts";
    // Popping the third bark pushes nothing. The step moves to 2 on the next update, and the
    // update after that reports done.
    EXPECT_FALSE(f->update(0));
    EXPECT_EQ(2, f->step);
    EXPECT_TRUE(f->update(0));
}

// Foreign pops push a plain counter past the end: the scene still finishes.
TEST_F(FollowUps, ACounterPastTheLastStepStillFinishes)
{
    std::unique_ptr<SocialMoodFollowUp> f = make("breath");
    EXPECT_FALSE(f->update(0));
    player->pushAnimation("idle", 0, tFixed(0), 1.0f);
    player->popAnimation();
    player->popAnimation();
    player->popAnimation();
    // Three pops after breath count the step past its last value to 3, and update still reports
    // done.
    EXPECT_EQ(3, f->step);
    EXPECT_TRUE(f->update(0));
}

// Deleted, then an event on the puppy: the guarded delegates call nothing (ASan).
TEST_F(FollowUps, EventsAfterTheSceneIsDeletedCallNothing)
{
    for (const char* name : {"play", "trick", "talk", "cheer", "laugh"}) {
        std::unique_ptr<SocialMoodFollowUp> f = make(name);
        f->update(0);
        // The follow-up has registered delegates on at least one body controller. Once it is
        // deleted, pushes and pops on both puppies must not reach it.
        const size_t delegates =
            player->bodyController->animationEvent.size() + friendPup->bodyController->animationEvent.size();
        EXPECT_GT(delegates, 0u) << name;
        f.reset();
        player->pushAnimation("bark", 1, tFixed(0), 1.0f);
        player->popAnimation();
        player->popAnimation();
        friendPup->popAnimation();
        friendPup->popAnimation();
    }
}

// The joke on the simulated speech channel: each step waits for silence.
TEST(FollowUpJokeRun, TellsTheJokeAndPunchLineThenBothLaugh)
{
    using namespace SceneKit;
    GameRun::Options o;
    // A headless run: nothing is drawn and the test drives every frame.
    o.draw = false;
    GameRun run(o);
    FollowUpJoke* joke = nullptr;
    // The setup builds the joke, holds it through s.owned and the returned lambda, and gives it
    // the audio and scene managers and the nodes. It returns the per-frame update.
    SceneState* state = run.push(new SceneState("cupcake", [&joke](SceneState& s) {
        boost::shared_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create("joke", s.player, s.friendPup));
        s.owned = f;
        joke = static_cast<FollowUpJoke*>(f.get());
        f->setManagers(s.audio(), &s.scenes());
        f->setNodes(s.ui(), s.root3d());
        f->init(Zuq::Value::Parse(R"({"joke": "WV2_BN1709.ogg", "punch": "WV2_BN1704.ogg"})"));
        return [f](uint32_t now) { return f->update(now); };
    }));
    run.frame();
    // init reads both clip names from the extra data.
    EXPECT_EQ("WV2_BN1709.ogg", joke->jokeClip);
    EXPECT_EQ("WV2_BN1704.ogg", joke->punchClip);
    // Speech already playing holds step 1 (but not step 0).
    state->audio()->playSpeech("one_second_silence.ogg");
    // One draw serves both picks: the friend takes laughs[1], and the player is offset by 1 + 1 %
    // 2 = 2, landing on giggle.
    ScriptedRandom random({1}); // a = b = 1: friend laugh1, player giggle
    state->running = true;
    // With speech already playing, 500 ms leave the joke at step 1.
    run.runFor(500);
    EXPECT_EQ(1, joke->step);
    ASSERT_TRUE(run.runUntil([&] { return state->done; }, 30000));
    // The last trace entry is left out. The friend barks with the joke line, a quarter-second
    // pause follows, the player looks curious, the friend barks the punch line, then both laugh.
    EXPECT_EQ(
        (Trace{std::string("friend:bark x0") + B02, "speech: WV2_BN1709.ogg", "speech: quarter_second_silence.ogg",
               std::string("player:curious x0") + B02, std::string("friend:bark x0") + B02, "speech: WV2_BN1704.ogg",
               std::string("player:giggle x1") + B02, std::string("friend:laugh1 x1") + B02}),
        Trace(state->trace.begin(), state->trace.end() - 1));
    // The barks and the curious look were popped: only the laughs remain on top.
    EXPECT_EQ("giggle", state->player->getBodyTopClipName());
    EXPECT_EQ("laugh1", state->friendPup->getBodyTopClipName());
    // The joke ends at step 7.
    EXPECT_EQ(7, joke->step);
}

// A missing extra data value gives empty clips that never play; the joke still ends
// (only the quarter-second pause is waited for).
TEST(FollowUpJokeRun, WithoutExtraDataTheStepsRunOnConsecutiveFrames)
{
    using namespace SceneKit;
    GameRun::Options o;
    o.draw = false;
    GameRun run(o);
    SceneState* state = run.push(new SceneState("cupcake", [](SceneState& s) {
        boost::shared_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create("joke", s.player, s.friendPup));
        s.owned = f;
        f->setManagers(s.audio(), &s.scenes());
        // With null extra data both clips stay empty and no joke speech is played.
        f->init(Zuq::Value());
        return [f](uint32_t now) { return f->update(now); };
    }));
    run.frame();
    state->running = true;
    // The scene ends within 2000 ms and takes at most 30 updates.
    ASSERT_TRUE(run.runUntil([&] { return state->done; }, 2000));
    EXPECT_LE(state->updates, 30);
}
