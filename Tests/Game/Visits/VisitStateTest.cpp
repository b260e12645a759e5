// The visit state: the activity file it reads, the greeting, buttons, the closing of
// a mood visit (friendship, joke flags, badges and their pop-ups) and the visits
// that have nothing to run.

#include "VisitKit.h"

#include "Progress/BadgeName.h"
#include "Progress/Tutorials.h"
#include "ScriptedRandom.h"

#include "Visits/SocialMood.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Scene/Camera.h>

#include <algorithm>

using namespace Tolvane;
using namespace VisitKit;

namespace {

// Each region from 0 to 4 gets its own state, built without a push, so the constructor alone must
// pick and read the file: regions 2 and 3 take the "_uk" variant of "both", and every other region
// takes the plain one.
TEST(VisitFile, TheUkVariantIsReadOnlyForBritishAndAustralianPlayersWhenItExists)
{
    GameRun run(GameRun::Options{false});
    ActivityFiles files;
    const std::string both = files.write("both", "{\"social\": {\"npc_puppy\": \"plain\"}}");
    // This shares the stem "both", so only the suffix tells its path apart; the name it returns
    // equals `both` and is not kept.
    files.write("both", "{\"social\": {\"npc_puppy\": \"uk\"}}", "_uk");
    const std::string plainOnly = files.write("plain", "{\"social\": {\"npc_puppy\": \"plain\"}}");

    // The loop sets the region on the running player before each construction, so it is read at
    // construction time and not cached from an earlier state.
    for (int region = 0; region <= 4; ++region) {
        run.player().region = region;
        const bool uk = region == 2 || region == 3;
        // The remaining checks hold in every region: the constructor keeps the given name, scene
        // and friend, starts in the walk-in, and the state cannot be re-entered.
        std::unique_ptr<SocialLearningState> a(new SocialLearningState(both, 2, "zoe"));
        EXPECT_EQ(a->activityJson["social"]["npc_puppy"].asString(), uk ? "uk" : "plain") << "region " << region;
        EXPECT_EQ(a->activityFile, both);
        EXPECT_EQ(a->sceneNumber, 2);
        EXPECT_EQ(a->friendName, "zoe");
        EXPECT_TRUE(a->introducing);
        EXPECT_FALSE(a->isReenterable());
        // No "_uk" file was written for this stem, so even regions 2 and 3 fall back to the plain
        // file.
        std::unique_ptr<SocialLearningState> b(new SocialLearningState(plainOnly, 1, ""));
        EXPECT_EQ(b->activityJson["social"]["npc_puppy"].asString(), "plain") << "region " << region;
    }
}

// What load builds, before the first frame: the sidewalk of the scene number, the
// camera (the joke's own placement) and lights, the two puppies where the visit puts
// them; then the walk-in and a friend without a brain.
TEST(VisitScene, TheSidewalkCameraLightsAndBothPuppies)
{
    // Each scene gets fresh files and a fresh GameRun. Scene 2 is given the mood fixture and the
    // others the joke, so both camera branches below are reached.
    for (int scene = 1; scene <= 3; ++scene) {
        SCOPED_TRACE(scene);
        ActivityFiles files;
        const std::string file = files.write("scene", scene == 2 ? ActivityFiles::mood() : ActivityFiles::joke());
        GameRun run(GameRun::Options{false});
        run.player().friendship[4] = 10;
        run.player().unlockBadge(BadgeName::WELL_LIKED); // nothing to show at the stand-in mood's closing
        SocialLearningState* state = run.push(new SocialLearningState(file, scene, "mona"));
        // Loading is awaited without running a frame, so everything checked up to the walk-in is
        // what load built.
        state->waitForLoad();
        BaseSocial* activity = state->socialActivity;
        ASSERT_TRUE(activity);
        // These are handle comparisons: the activity must work on the very roots, camera, managers
        // and audio player of the state, not on objects of its own.
        EXPECT_EQ(activity->sceneRoot, state->sceneRoot);
        EXPECT_EQ(activity->uiRoot, state->uiRoot);
        EXPECT_EQ(activity->camera, state->camera);
        EXPECT_EQ(activity->sceneManager, &state->sceneManager);
        EXPECT_EQ(activity->uiManager, &state->uiManager);
        EXPECT_EQ(activity->audioPlayer, state->audioPlayer);
        // The sidewalk: a ground and a wall.
        NodePtr sidewalk = boost::dynamic_pointer_cast<Node>(state->sceneRoot->getChild(0));
        // Child 0 of the scene root must be a Node; a scene built in another order fails this cast
        // and assert.
        ASSERT_TRUE(sidewalk);
        EXPECT_EQ(sidewalk->getQuantity(), 2);

        // `up` is filled but not checked. Eye and target are compared raw and exactly, so any
        // change to the placement fails.
        Vector3<tFixed> eye, target, up;
        state->camera->getLookAt(eye, target, up);
        if (activity->kind == BaseSocial::JOKE) {
            EXPECT_EQ(eye,
                      Vector3<tFixed>(tFixed::fromRaw(-324403), tFixed::fromRaw(-6109921), tFixed::fromRaw(2621440)));
            EXPECT_EQ(target,
                      Vector3<tFixed>(tFixed::fromRaw(3277), tFixed::fromRaw(11148329), tFixed::fromRaw(2298413)));
        } else {
            EXPECT_EQ(eye,
                      Vector3<tFixed>(tFixed::fromRaw(-783155), tFixed::fromRaw(-6961889), tFixed::fromRaw(3604480)));
            EXPECT_EQ(target,
                      Vector3<tFixed>(tFixed::fromRaw(134348), tFixed::fromRaw(11148329), tFixed::fromRaw(1970733)));
        }
        // Only one coordinate of each light is pinned, together with its w component.
        EXPECT_EQ(state->light1->position.x, tFixed::fromRaw(-45875));
        EXPECT_EQ(state->light1->position.w, tFixed(0));
        EXPECT_EQ(state->light2->position.y, tFixed::fromRaw(-235913));
        EXPECT_EQ(state->light2->position.w, tFixed(0));

        Puppy& player = *activity->playerPuppy;
        Puppy& friendPuppy = *activity->friendPuppy;
        // The player's puppy starts at (-100, 20, 0), left of the friend at (30, 20, 0). The
        // walk-in later carries it to about (-30, 20).
        EXPECT_EQ(player.localTransform.translation, Vector3<tFixed>(tFixed(-100), tFixed(20), tFixed(0)));
        EXPECT_EQ(player.getBodyTopClipName(), "idle2");
        ASSERT_TRUE(player.bodyController->top());
        EXPECT_EQ(player.bodyController->top()->loops, 0) << "endless";
        // Every per-mood idle list of the player is replaced by the same BaseSocial::IDLE_LIST.
        for (const std::vector<PuppyAnimSeqType>& idles : player.moodIdleLists) {
            EXPECT_EQ(idles, std::vector<PuppyAnimSeqType>(std::begin(BaseSocial::IDLE_LIST),
                                                           std::end(BaseSocial::IDLE_LIST)));
        }
        EXPECT_EQ(friendPuppy.name, "mona");
        EXPECT_EQ(friendPuppy.localTransform.translation, Vector3<tFixed>(tFixed(30), tFixed(20), tFixed(0)));
        // Only w and z of the friend's rotation are pinned, compared raw.
        EXPECT_EQ(friendPuppy.localTransform.rotation.w, tFixed::fromRaw(63302));
        EXPECT_EQ(friendPuppy.localTransform.rotation.z, tFixed::fromRaw(-16961));
        // The friend ends up with no controllers, while the player's puppy keeps at least one; its
        // aiController is used below.
        EXPECT_EQ(friendPuppy.getControllerQuantity(), 0) << "no brain";
        EXPECT_GT(player.getControllerQuantity(), 0) << "the player keeps its brain";
        EXPECT_EQ(player.parent, state->sceneRoot.get());
        EXPECT_EQ(friendPuppy.parent, state->sceneRoot.get());
        if (activity->kind == BaseSocial::JOKE) {
            EXPECT_EQ(friendPuppy.getBodyTopClipName(), "happy");
        }

        // The walk-in: walking to (-30, 20), turning, then the greeting; the friend
        // stays where it is and idles on nothing of its own.
        ASSERT_TRUE(run.runUntil([state] { return state->hasBegun(); }, 5000));
        // Right after the state has begun, the player's puppy is walking, and its AI controller
        // holds a mover.
        EXPECT_EQ(player.getBodyTopClipName(), "walk");
        ASSERT_TRUE(player.aiController->mover);
        // Four seconds into a joke visit the friend has not moved and is not on the plain "idle"
        // clip. Mood visits skip this check.
        run.runFor(4000);
        if (activity->kind == BaseSocial::JOKE) {
            EXPECT_EQ(friendPuppy.localTransform.translation, Vector3<tFixed>(tFixed(30), tFixed(20), tFixed(0)));
            EXPECT_NE(friendPuppy.getBodyTopClipName(), "idle");
        }
        // The outcome is not checked. The visit is simply allowed to run until the run ends, for
        // up to a minute, before the GameRun goes out of scope.
        run.runUntil([&run] { return run.ended(); }, 60000);
    }
}

// Who the friend is and what the mood activity is given.
TEST(VisitActivity, FriendFromNameFileOrDrawAndTheMoodsLevelText)
{
    // `given` is the name passed to the state and `npc` the file's npc_puppy. `level` is the
    // player's selLevel. `friendName` and `levelText` are the expected results.
    struct Case {
        const char* what;
        std::string given;
        std::string npc;
        int level;
        std::string friendName;
        std::string levelText;
    };
    // Looks in key order: buddy, charlie, cupcake, ginger, ...; every draw is 3.
    const Case cases[] = {
        {"the given name wins", "sam", "zoe", 1, "sam", "2.3"},
        {"the file names the friend", "", "zoe", 2, "zoe", "2.3"},
        {"no name anywhere: a random friend", "", "", 3, "ginger", "2.3"},
        {"level 4 logs 4.1", "", "zoe", 4, "zoe", "4.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a draw of 3 and the key order buddy, charlie, cupcake, ginger, counting from 0
        // picks the fourth name, which is ginger in the third case.
        ScriptedRandom draws({3});
        ActivityFiles files;
        // The file always logs level "2.3". Levels 1 to 3 keep that text, and only selLevel 4
        // turns it into "4.1".
        const std::string file = files.write("who", "{\"social\": {\"type\": \"mood\", \"logging_level\": \"2.3\", "
                                                    "\"logging_question_id\": \"7\", \"npc_puppy\": \"" +
                                                        c.npc + "\", \"data\": " + ActivityFiles::moodData() + "}}");
        GameRun run(GameRun::Options{false});
        // The level is set before the push, so it is in place when load builds the mood activity.
        run.player().selLevel = c.level;
        SocialLearningState* state = run.push(new SocialLearningState(file, 1, c.given));
        state->waitForLoad();
        SocialMood* mood = dynamic_cast<SocialMood*>(state->socialActivity);
        ASSERT_TRUE(mood);
        EXPECT_EQ(mood->friendPuppy->name, c.friendName);
        EXPECT_EQ(mood->loggingLevel, c.levelText);
        EXPECT_EQ(mood->loggingQuestionId, "7");
        EXPECT_EQ(mood->activityFile, file);
    }
}

// This runs on a SocialMood built directly, with no state or GameRun: leave() calls the hook, and
// the base exit empties the shared handles.
TEST(ActivityBase, TheLeaveHookAndTheBaseExitReleaseTheSharedMembers)
{
    SocialMood mood("1.1", "3", "data/social_learning_1_1_3");
    EXPECT_EQ(mood.kind, BaseSocial::MOOD);

    // Counting the calls shows that leave() runs the hook exactly once.
    int left = 0;
    mood.leaveHook = [&left] { ++left; };
    mood.leave();
    EXPECT_EQ(left, 1);

    mood.sceneRoot.reset(new Node());
    mood.uiRoot.reset(new Node());
    mood.camera.reset(new Camera());
    // The qualified call runs BaseSocial's exit and skips any override in SocialMood.
    mood.BaseSocial::exit();
    EXPECT_FALSE(mood.sceneRoot);
    EXPECT_FALSE(mood.uiRoot);
    EXPECT_FALSE(mood.camera);
    // The puppies were never set here, so these two checks only require that the base exit leaves
    // them empty.
    EXPECT_FALSE(mood.friendPuppy);
    EXPECT_FALSE(mood.playerPuppy);
}

// The greeting after the walk-in, by case; every draw is 1.
TEST(VisitGreeting, FirstMeetingKnownFriendWithAMoodAndKnownFriendWithAJoke)
{
    // `list` is the audio player's speech list at the first moment it is non-empty after the
    // walk-in, whether that is the greeting or the joke's opening.
    struct Case {
        const char* what;
        bool joke;
        const char* friendName;
        int friendship;
        std::vector<std::string> list;
    };
    // For "known friend, joke" (joke true, friendship 30) the greeting is skipped. For "unknown
    // friend" the friendship is 0, so it is treated as a first meeting.
    const Case cases[] = {
        {"first meeting", true, "cupcake", 0, {"WV2_BN0568.ogg", "WV2_BN0033.ogg"}},
        {"known friend, mood", false, "ginger", 20, {"WV2_BN0573.ogg", "WV2_BN0035.ogg", "half_second_silence.ogg"}},
        // No greeting: the joke's own opening plays at once.
        {"known friend, joke", true, "zoe", 30, {"WV2_BN0603.ogg", "WV2_BN0615.ogg", "half_second_silence.ogg"}},
        // A name outside the ten has no friendship: a first meeting without a name clip.
        {"unknown friend", true, "rex", 0, {"WV2_BN0568.ogg", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each draw returns 1, so whichever greeting clips are picked at random, they are the same
        // on every run.
        ScriptedRandom draws({1});
        ActivityFiles files;
        const std::string file = files.write("greet", c.joke ? ActivityFiles::joke() : ActivityFiles::mood());
        Visit v(file, c.friendName, [&c](SnorvelPlayer& p) {
            // Only indices below 10 have a friendship slot. "rex" maps outside them, so nothing is
            // written, and the friend's name later reads empty.
            const int i = SnorvelPlayer::getNPCEnumFromName(c.friendName);
            if (i < 10) {
                p.friendship[i] = c.friendship;
            }
        });
        ASSERT_TRUE(v.activity());
        EXPECT_EQ(v.activity()->friendPuppy->name, c.friendName == std::string("rex") ? "" : c.friendName);
        // The walk-in: the player's puppy walks from (-100, 20) to (-30, 20).
        EXPECT_EQ(v.activity()->playerPuppy->getBodyTopClipName(), "walk");
        AudioPlayer& audio = *v.state->audioPlayer;
        // The first speech only comes after the walk-in, so by then the puppy must stand within 6
        // units of (-30, 20).
        ASSERT_TRUE(v.until([&] { return !audio.getSpeechList().empty(); }, 20000));
        EXPECT_EQ(audio.getSpeechList(), c.list);
        const Vector3<tFixed> at = v.activity()->playerPuppy->localTransform.translation;
        EXPECT_NEAR(at.x.toFloat(), -30.0f, 6.0f);
        EXPECT_NEAR(at.y.toFloat(), 20.0f, 6.0f);
        // The walk-in flag clears only for a joke with a known friend. For example, "first
        // meeting" (joke, friendship 0) gives true, and "known friend, mood" (friendship 20, no
        // joke) also gives true.
        EXPECT_EQ(v.state->introducing, !(c.joke && c.friendship > 0));
        // The player's idle delay is checked as 10000 in all four cases.
        EXPECT_EQ(v.activity()->playerPuppy->aiController->idleDelay, 10000u);
    }
}

// A press during the walk-in must leave within 2 seconds. The first-visit tutorial is still
// marked, but friend slot 3 keeps its 40 and gets no joke flag.
TEST(VisitButtons, BackDuringTheWalkInLeavesWithTheFlagSetAndNoFriendshipChange)
{
    ActivityFiles files;
    const std::string file = files.write("back", ActivityFiles::mood());
    Visit v(file, "sadie", [](SnorvelPlayer& p) { p.friendship[3] = 40; });
    SnorvelPlayer& player = v.run->player();
    ASSERT_TRUE(v.activity());
    // One frame is run first, so the press arrives while the walk-in is under way and not before
    // it starts.
    v.run->frame();
    EXPECT_TRUE(v.state->introducing);
    // press() sends the same mask as both state and transition, so the buttons count as newly
    // pressed in this event.
    press(*v.state, 0x100);
    ASSERT_TRUE(v.leave(2000));
    EXPECT_EQ(player.tutorialsDone[Tutorials::FIRST_FRIEND_VISIT], 1);
    EXPECT_EQ(player.friendship[3], 40);
    EXPECT_EQ(player.jokePending[3], 0);
}

// A mood visit answered right at once runs the closing and leaves.
TEST(VisitClosing, AMoodVisitRaisesTheFriendshipAndLeaves)
{
    ActivityFiles files;
    const std::string file = files.write("mood", ActivityFiles::mood("max"));
    // No name is passed, so the friend comes from the file's "max". Slot 1 is set as well, as a
    // bystander whose 10 must not change.
    Visit v(file, "", [](SnorvelPlayer& p) {
        p.friendship[5] = 20;
        p.friendship[1] = 10;
    });
    SnorvelPlayer& player = v.run->player();
    ASSERT_TRUE(v.activity());
    EXPECT_EQ(v.activity()->kind, BaseSocial::MOOD);
    EXPECT_EQ(v.activity()->friendPuppy->name, "max") << "the file's npc_puppy names the friend";
    SocialMood* mood = dynamic_cast<SocialMood*>(v.activity());
    // The default moodData has ca_index 0, so answers[0] is the right answer.
    ASSERT_TRUE(v.until([mood] { return mood->waitingForAnswer; }, 60000));
    mood->answers[0]->onRelease(0, 0);
    // Answering is followed by the closing and the exit, which are given two minutes. Slot 5 then
    // goes from 20 to 30, its joke flag becomes 1, and slot 1 stays at 10.
    ASSERT_TRUE(v.leave(120000));
    EXPECT_EQ(player.friendship[5], 30);
    EXPECT_EQ(player.jokePending[5], 1);
    EXPECT_EQ(player.friendship[1], 10);
    EXPECT_EQ(player.tutorialsDone[Tutorials::FIRST_FRIEND_VISIT], 1);
}

// `popUps` holds the texts of the queued badge pop-ups in queue order. The friend's slot is the
// only one allowed to change.
struct ClosingCase {
    const char* what;
    const char* friendName;
    std::function<void(SnorvelPlayer&)> setUp;
    int friendshipAfter; // of the friend (-1: a name outside the ten)
    int flagAfter;
    std::vector<std::string> popUps;
};

// Fills slots 1 to `count`. Slot 0 is left alone; the cases use it as the visited friend or set it
// themselves.
void setAll(SnorvelPlayer& p, int count, int value)
{
    for (int i = 1; i <= count; ++i) {
        p.friendship[i] = value;
    }
}

TEST(VisitClosing, FriendshipFlagsAndBadgesInTableOrder)
{
    // Each case adds 10 to the friend's slot, up to 100. In "five friends", setAll fills slots 1
    // to 4 with 10, and cupcake's slot 0 goes from 0 to 10, which makes five and queues BELOVED
    // BEAGLE.
    const ClosingCase cases[] = {
        {"first friend", "cupcake", nullptr, 10, 0, {"TAIL WAGGER"}},
        {"five friends", "cupcake", [](SnorvelPlayer& p) { setAll(p, 4, 10); }, 10, 0, {"BELOVED BEAGLE"}},
        {"ten friends", "cupcake", [](SnorvelPlayer& p) { setAll(p, 9, 10); }, 10, 0, {"POPULAR POOCH"}},
        {"first best friend",
         "cupcake",
         [](SnorvelPlayer& p) { p.friendship[0] = 90; },
         100,
         1,
         {"TAIL WAGGER", "WELL LIKED"}},
        {"five best friends",
         "cupcake",
         [](SnorvelPlayer& p) {
             // Slots 1 to 4 are at 100 and slot 0 goes from 90 to 100, so five friends reach 100
             // and PUPPY DARLING follows BELOVED BEAGLE.
             setAll(p, 4, 100);
             p.friendship[0] = 90;
         },
         100,
         1,
         {"BELOVED BEAGLE", "PUPPY DARLING"}},
        {"ten best friends",
         "cupcake",
         [](SnorvelPlayer& p) {
             setAll(p, 9, 100);
             p.friendship[0] = 90;
         },
         100,
         1,
         {"POPULAR POOCH", "PUPPY IDOL"}},
        {"key to the city",
         "cupcake",
         [](SnorvelPlayer& p) {
             setAll(p, 9, 100);
             p.friendship[0] = 90;
             // With DOUBLE_THE_FUN already unlocked, reaching ten at 100 also queues KEY TO THE
             // CITY, after the other two pop-ups.
             p.unlockBadge(BadgeName::DOUBLE_THE_FUN);
         },
         100,
         1,
         {"POPULAR POOCH", "PUPPY IDOL", "KEY TO THE CITY"}},
        {"streak 5",
         "ginger",
         [](SnorvelPlayer& p) {
             p.friendship[0] = 10;
             p.friendship[1] = 40;
             // A streak of 5 queues only PUPPY HELPER, and a streak of 10 queues KING OF
             // COMPASSION after it. Ginger's slot 1 goes from 40 to 50.
             p.socialFirstTryStreak = 5;
         },
         50,
         0,
         {"PUPPY HELPER"}},
        {"streak 10",
         "ginger",
         [](SnorvelPlayer& p) {
             p.friendship[0] = 10;
             p.friendship[1] = 40;
             p.socialFirstTryStreak = 10;
         },
         50,
         0,
         {"PUPPY HELPER", "KING OF COMPASSION"}},
        {"coins earned 499",
         "ginger",
         [](SnorvelPlayer& p) {
             p.friendship[0] = 10;
             p.friendship[1] = 10;
             // Even with 999 in `money`, a `moneyEarned` of 499 gives no coin badge. The threshold
             // reached at 500 goes by money earned.
             p.moneyEarned = 499;
             p.money = 999;
         },
         20,
         0,
         {}},
        {"coins earned 500",
         "ginger",
         [](SnorvelPlayer& p) {
             p.friendship[0] = 10;
             p.friendship[1] = 10;
             p.moneyEarned = 500;
         },
         20,
         0,
         {"DOGGIE DOLLAR DOG"}},
        {"coins earned 1000",
         "ginger",
         [](SnorvelPlayer& p) {
             p.friendship[0] = 10;
             p.friendship[1] = 10;
             p.moneyEarned = 1000;
         },
         20,
         0,
         {"DOGGIE DOLLAR DOG", "RICH POOCH"}},
        {"all badges",
         "cupcake",
         [](SnorvelPlayer& p) {
             // Every id from 0 to 35 except TAIL_WAGGER is unlocked. The closing unlocks TAIL
             // WAGGER, and PERFECT SNORVEL is queued right after it.
             for (int b = 0; b <= 35; ++b) {
                 if (b != BadgeName::TAIL_WAGGER) {
                     p.unlockBadge(static_cast<BadgeName::Type>(b));
                 }
             }
         },
         10,
         0,
         {"TAIL WAGGER", "PERFECT SNORVEL"}},
        {"20 becomes 30 with a joke",
         "zoe",
         [](SnorvelPlayer& p) {
             p.friendship[2] = 20;
             p.friendship[0] = 10;
         },
         30,
         1,
         {}},
        {"40 becomes 50 without",
         "zoe",
         [](SnorvelPlayer& p) {
             p.friendship[2] = 40;
             p.friendship[0] = 10;
         },
         50,
         0,
         {}},
        {"100 stays with a joke",
         "zoe",
         [](SnorvelPlayer& p) {
             p.friendship[2] = 100;
             p.friendship[0] = 10;
             // WELL_LIKED was unlocked in advance, so a friend already at 100 raises no pop-up but
             // still gets the joke flag.
             p.unlockBadge(BadgeName::WELL_LIKED);
         },
         100,
         1,
         {}},
        {"friend outside the ten", "rex", [](SnorvelPlayer& p) { p.moneyEarned = 600; }, -1, 0, {"DOGGIE DOLLAR DOG"}},
    };
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A joke visit, so that nothing closes by itself; the closing is called directly.
        Visit v("data/social_joke_2", c.friendName, c.setUp);
        SnorvelPlayer& player = v.run->player();
        ASSERT_TRUE(v.activity());
        // The ten slots of friendship and joke flags are copied, so that every slot but the
        // friend's can be compared afterwards.
        int32_t before[10];
        uint8_t flagsBefore[10];
        std::copy(std::begin(player.friendship), std::end(player.friendship), before);
        std::copy(std::begin(player.jokePending), std::end(player.jokePending), flagsBefore);
        // This calls the finished callback directly with an empty argument, standing in for the
        // activity's own report.
        v.state->socialActivityFinishedCallback(VOID());
        EXPECT_EQ(queuedTexts(*v.state), c.popUps);
        // For "rex" the index is 10 or more, so `k == i` never holds: all ten slots must stay as
        // they were, and the -1 is never compared.
        const int i = SnorvelPlayer::getNPCEnumFromName(c.friendName);
        for (int k = 0; k < 10; ++k) {
            if (k == i) {
                EXPECT_EQ(player.friendship[k], c.friendshipAfter);
                EXPECT_EQ(player.jokePending[k], c.flagAfter);
            } else {
                EXPECT_EQ(player.friendship[k], before[k]) << "friend " << k;
                EXPECT_EQ(player.jokePending[k], flagsBefore[k]) << "friend " << k;
            }
        }
        // A second report changes nothing.
        v.state->socialActivityFinishedCallback(VOID());
        // The guard keeps the lookup for "rex" from indexing past the ten slots. A second report
        // must not add another 10.
        if (i < 10) {
            EXPECT_EQ(player.friendship[i], c.friendshipAfter);
        }
        // The visit leaves once the pop-ups have shown.
        if (!c.popUps.empty()) {
            // One frame after pop-ups have been queued, the visit must still be on screen.
            v.run->frame();
            EXPECT_FALSE(v.left()) << "waits for the pop-ups";
        }
        // The time limit grows by 30 seconds per pop-up, plus 30 seconds. For example, three
        // pop-ups give 120000 ms.
        EXPECT_TRUE(v.leave(30000u * static_cast<uint32_t>(c.popUps.size() + 1)));
    }
}

// An unknown type, a missing file or a name with ".." all end in a logged error and no activity.
// The visit pops within 2 seconds, and the first-visit tutorial is not marked.
TEST(VisitWithoutActivity, AnUnknownTypeAMissingFileOrAnUnsafeNameLeavesBeforeTheWalkIn)
{
    ActivityFiles files;
    const std::string trick = files.write("trick", "{\"social\": {\"type\": \"trick\", \"data\": {}}}");
    const struct {
        std::string file;
        std::string message;
    } cases[] = {{trick, "incorrect social type: trick\n"},
                 {"data/visit_test_no_such_file", "incorrect social type: \n"},
                 // A name that leaves its folder is not read.
                 {"data/../data/social_joke_1", "incorrect social type: \n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Capturing starts before the push, because the message is printed while loading.
        testing::internal::CaptureStderr();
        GameRun run(GameRun::Options{false});
        SocialLearningState* state = run.push(new SocialLearningState(c.file, 1, "cupcake"));
        state->waitForLoad();
        const std::string err = testing::internal::GetCapturedStderr();
        // The missing file and the ".." name are both reported with an empty type, because no file
        // is read for them.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(state->socialActivity, nullptr);
        EXPECT_TRUE(run.runUntil([&run] { return run.ended(); }, 2000)) << "the visit pops at once";
        EXPECT_EQ(run.player().tutorialsDone[Tutorials::FIRST_FRIEND_VISIT], 0);
    }
}

} // namespace
