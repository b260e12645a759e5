// The mood question: what loadData builds from a question (icons, positions, read-out
// order, marks, the reward kind), the flow on the simulated audio with icon releases
// raised directly (first question of a run, right at once, wrong then right, hints,
// idle replays, the encouragement, the level change) and the usage log of a visit.

#include "VisitKit.h"

#include "Progress/AchievementName.h"
#include "Progress/SELQuestionState.h"
#include "ScriptedRandom.h"
#include "Visits/SocialFriendshipSequence10Points.h"
#include "Visits/SocialFriendshipSequence245789Points.h"
#include "Visits/SocialFriendshipSequence3Points.h"
#include "Visits/SocialFriendshipSequence6Points.h"
#include "Visits/SocialFriendshipSequenceAllPuppies.h"
#include "Visits/SocialFriendshipSequenceFirstPoint.h"
#include "Visits/SocialFriendshipSequenceFirstPuppy.h"
#include "Visits/SocialMood.h"

#include <Tolvane/UI/UIManager.h>

#include <CJSonFile.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <typeinfo>

using namespace Tolvane;
using namespace VisitKit;

namespace {

// clip and pairs cycle through these with i % 7, so answer 7 would wrap back to "sad".
const char* const MOODS[7] = {"sad", "angry", "happy", "confused", "sleepy", "curious", "scared"};

// The answer clip of answer i (a clip of the sample title).
std::string clip(int i)
{
    return std::string("SEL_mood_") + MOODS[i % 7] + ".ogg";
}

// Builds the text of a choices array: icon path, clip, icon path, clip. For count 2:
// "social/icon_sad", "SEL_mood_sad.ogg", "social/icon_angry", "SEL_mood_angry.ogg", each in
// quotes.
std::string pairs(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += std::string(i ? ", " : "") + "\"social/icon_" + MOODS[i % 7] + "\", \"" + clip(i) + "\"";
    }
    return out;
}

// The sound names of the read-out list, in order.
std::vector<std::string> readOut(const SocialMood& mood)
{
    std::vector<std::string> names;
    // A node that is not a UIBase reads as "?", so a wrong node type fails the compare instead of
    // crashing.
    for (int i = 0; i < mood.readOutList->getCount(); ++i) {
        UIBase* item = typeCast<UIBase>(mood.readOutList->getNodeAtIndex(i).get());
        names.push_back(item ? item->instructionSound : "?");
    }
    return names;
}

// Keeps the player data's log records whose "record" field equals name, in log order.
std::vector<Json::Value> records(GameRun& run, const std::string& name)
{
    std::vector<Json::Value> found;
    for (const Json::Value& record : run.playerData().logRecords()) {
        if (record["record"].asString() == name) {
            found.push_back(record);
        }
    }
    return found;
}

// The second argument of each ActivityExit record, in log order.
std::vector<int> exitReasons(GameRun& run)
{
    std::vector<int> reasons;
    for (const Json::Value& record : records(run, "ActivityExit")) {
        reasons.push_back(record["args"][1].asInt());
    }
    return reasons;
}

// A mood visit loaded and begun, its activity at hand.
struct MoodVisit : Visit {
    // The friend is always "cupcake", which the look clip checks rely on.
    MoodVisit(const std::string& file, const std::function<void(SnorvelPlayer&)>& setUp = nullptr)
        : Visit(file, "cupcake", setUp)
    {
    }
    // Call only after activity() is checked, since the result of the dynamic_cast is dereferenced.
    SocialMood& mood() const { return *dynamic_cast<SocialMood*>(activity()); }
    bool waitForAnswer(Trace* trace = nullptr)
    {
        // Runs frames until the activity waits for an answer, up to 60000.
        return until([this] { return mood().waitingForAnswer; }, 60000, trace);
    }
};

TEST(MoodLoad, IconsPositionsReadOutOrderAndMarks)
{
    using V = Vector3<tFixed>;
    // Icon positions are x and y with z at 1.
    auto at = [](int x, int y) { return V(tFixed(x), tFixed(y), tFixed(1)); };
    // Two answers sit at x 35 and 115; three at 20, 75 and 130 with the middle one raised to 165;
    // six reuse those five spots and add 75, 170. The read-out list is the clips in order with
    // "WV2_BN1403.ogg" put before the last clip.
    const struct {
        const char* what;
        std::string choices;
        int answers;
        std::vector<V> positions;
        std::vector<std::string> order;
    } cases[] = {
        {"two", pairs(2), 2, {at(35, 155), at(115, 155)}, {clip(0), "WV2_BN1403.ogg", clip(1)}},
        {"three",
         pairs(3),
         3,
         {at(20, 155), at(75, 165), at(130, 155)},
         {clip(0), clip(1), "WV2_BN1403.ogg", clip(2)}},
        {"seven pairs use the first six",
         pairs(7),
         6,
         {at(20, 155), at(75, 165), at(130, 155), at(35, 155), at(115, 155), at(75, 170)},
         {clip(0), clip(1), clip(2), clip(3), clip(4), "WV2_BN1403.ogg", clip(5)}},
        {"an odd last entry is dropped",
         pairs(2) + ", \"social/icon_sad\"",
         2,
         {at(35, 155), at(115, 155)},
         {clip(0), "WV2_BN1403.ogg", clip(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ActivityFiles files;
        // files.write returns the path of the written activity file, which the visit loads.
        MoodVisit v(files.write("load", ActivityFiles::mood("", ActivityFiles::moodData(c.choices))));
        ASSERT_TRUE(v.activity());
        SocialMood& mood = v.mood();
        // Seven pairs are cut to six answers and an odd trailing entry is ignored; answers and
        // choiceSpeech always have the same size.
        ASSERT_EQ(mood.answers.size(), static_cast<size_t>(c.answers));
        ASSERT_EQ(mood.choiceSpeech.size(), static_cast<size_t>(c.answers));
        for (int i = 0; i < c.answers; ++i) {
            EXPECT_EQ(mood.answers[static_cast<size_t>(i)]->localTransform.translation, c.positions[static_cast<size_t>(i)])
                << i;
            // Each icon's userData points to a std::string holding that answer's clip.
            EXPECT_EQ(*reinterpret_cast<const std::string*>(mood.answers[static_cast<size_t>(i)]->userData),
                      clip(i));
            EXPECT_EQ(mood.answers[static_cast<size_t>(i)]->parent, mood.questionNode.get());
        }
        EXPECT_EQ(readOut(mood), c.order);
        EXPECT_EQ(mood.questionNode->parent, v.state->uiRoot.get());
        // Part 1 of the question is the friend's look clip followed by a half-second silence.
        EXPECT_EQ(mood.questionPart1, (std::vector<std::string>{"SEL_look_cupcake.ogg", "half_second_silence.ogg"}));
        // Empty follow-up audio gets no silence appended, and no follow-up node is built.
        EXPECT_TRUE(mood.followUpAudio.empty()) << "no silence after no clips";
        EXPECT_EQ(mood.followUp, nullptr);
        EXPECT_EQ(mood.activityLog->questionId, 1u);
    }
    // Names starting with "social/lets" get the follow-up highlight and others the icon highlight;
    // "social/let" is one letter short and "abcde" is too short to match.
    EXPECT_EQ(SocialMood::selectionMark("social/lets_play"), "social/followup_highlight.png");
    EXPECT_EQ(SocialMood::selectionMark("social/icon_sad"), "social/icon_highlight.png");
    EXPECT_EQ(SocialMood::selectionMark("abcde"), "social/icon_highlight.png") << "short names never match";
    EXPECT_EQ(SocialMood::selectionMark("social/lets"), "social/followup_highlight.png");
    EXPECT_EQ(SocialMood::selectionMark("social/let"), "social/icon_highlight.png");
}

// A right answer at 9 or -1 with two answers, or no answers at all, prints its message to stderr,
// builds no activity, pops the visit at once and logs nothing.
TEST(MoodLoad, NoAnswersOrARightAnswerOutsideThemLeavesAsForAnUnknownType)
{
    const struct {
        std::string data;
        const char* message;
    } cases[] = {{ActivityFiles::moodData(pairs(2), 9), "\"ca_index\" outside the answers"},
                 {ActivityFiles::moodData(pairs(2), -1), "\"ca_index\" outside the answers"},
                 {ActivityFiles::moodData("", 0), "no answers"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ActivityFiles files;
        const std::string file = files.write("bad", ActivityFiles::mood("", c.data));
        // stderr is captured from before the run is built until after the load so the load's
        // message can be searched.
        testing::internal::CaptureStderr();
        GameRun run(GameRun::Options{false});
        SocialLearningState* state = run.push(new SocialLearningState(file, 1, "cupcake"));
        state->waitForLoad();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(state->socialActivity, nullptr);
        // The visit is the only state, so its pop ends the run.
        EXPECT_TRUE(run.runUntil([&run] { return run.ended(); }, 2000)) << "the visit pops at once";
        EXPECT_TRUE(records(run, "ActivityStart").empty()) << "nothing logged";
    }
}

TEST(MoodReward, TheSequenceKindFromTheFriendshipValues)
{
    struct Case {
        const char* what;
        std::function<void(int32_t(&)[10])> setUp;
        int friendIndex;
        // A null kind means makeFriendshipSequence returns no sequence.
        const std::type_info* kind; // null: none
    };
    // all(v) returns a setter that puts v in all ten slots.
    auto all = [](int32_t v) {
        return [v](int32_t(&f)[10]) {
            for (int32_t& x : f) {
                x = v;
            }
        };
    };
    // 10, 20 and 50 map to their paw kinds; 90 gives AllPuppies only when every other friend is at
    // 100, and 10Points when any other is below. 100 and values missing from the table, such as
    // 15, give none. Friend index 10 reads as 0, and with slot 0 at 50 another friend is above 0,
    // which gives FirstPoint.
    const Case cases[] = {
        {"all at 0", all(0), 0, &typeid(SocialFriendshipSequenceFirstPuppy)},
        {"this friend 0, another above", [](int32_t(&f)[10]) { f[3] = 10; }, 0, &typeid(SocialFriendshipSequenceFirstPoint)},
        {"10", [](int32_t(&f)[10]) { f[0] = 10; }, 0, &typeid(SocialFriendshipSequence245789Points)},
        {"20", [](int32_t(&f)[10]) { f[0] = 20; }, 0, &typeid(SocialFriendshipSequence3Points)},
        {"50", [](int32_t(&f)[10]) { f[0] = 50; }, 0, &typeid(SocialFriendshipSequence6Points)},
        {"90, all others 100",
         [&all](int32_t(&f)[10]) {
             all(100)(f);
             f[2] = 90;
         },
         2, &typeid(SocialFriendshipSequenceAllPuppies)},
        {"90, one other at 90",
         [&all](int32_t(&f)[10]) {
             all(100)(f);
             f[2] = 90;
             f[7] = 90;
         },
         2, &typeid(SocialFriendshipSequence10Points)},
        {"100", [](int32_t(&f)[10]) { f[0] = 100; }, 0, nullptr},
        {"a value not in the table", [](int32_t(&f)[10]) { f[0] = 15; }, 0, nullptr},
        {"a friend outside the ten counts as 0", [](int32_t(&f)[10]) { f[0] = 50; }, 10,
         &typeid(SocialFriendshipSequenceFirstPoint)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed first, so each setUp sets only the slots it names.
        int32_t friendship[10] = {};
        c.setUp(friendship);
        // unique_ptr owns the returned sequence, null when there is none.
        std::unique_ptr<SocialFriendshipSequence> made(SocialMood::makeFriendshipSequence(friendship, c.friendIndex));
        if (c.kind == nullptr) {
            EXPECT_EQ(made, nullptr);
        } else {
            ASSERT_TRUE(made);
            // typeid on the dereferenced base gives the dynamic type, so the exact subclass is
            // compared.
            EXPECT_EQ(typeid(*made), *c.kind);
        }
    }
}

// The first question of a run: touches are off from question part 2 until the
// instructions end; right at once: streak +1, result 1, a correct record; the visit
// closes (friendship, money) and leaves.
TEST(MoodFlow, FirstQuestionOfARunRightAtOnce)
{
    // firstActivation at 1 makes this the first question of a run; the visit clears it to 0.
    SocialMood::firstActivation = 1;
    ActivityFiles files;
    // ca_index 1 makes the second answer (angry) the right one.
    MoodVisit v(files.write("first", ActivityFiles::mood("cupcake", ActivityFiles::moodData(pairs(3), 1))),
                [](SnorvelPlayer& p) {
                    p.currentSELQuestion = 5;
                    p.socialFirstTryStreak = 2;
                });
    SnorvelPlayer& player = v.run->player();
    SocialMood& mood = v.mood();
    Trace trace;
    trace.watch(mood);
    // offWhileBubbleShown catches touches being off while the question shows; onWhileInstructions
    // catches them being on during the last instruction clip, which must never happen.
    bool offWhileBubbleShown = false, onWhileInstructions = false;
    ASSERT_TRUE(v.until(
        [&] {
            const bool touch = v.state->uiManager.touchEnabled;
            if (mood.questionNode->cullMode == CullingMode::NEVER && !touch) {
                offWhileBubbleShown = true;
            }
            if (v.state->audioPlayer->getCurrentSpeechFile() == "WV2_BN1647.ogg" && touch) {
                onWhileInstructions = true;
            }
            return mood.waitingForAnswer;
        },
        60000, &trace));
    EXPECT_TRUE(offWhileBubbleShown);
    EXPECT_FALSE(onWhileInstructions);
    EXPECT_TRUE(v.state->uiManager.touchEnabled);
    EXPECT_EQ(SocialMood::firstActivation, 0);
    // From the friend's voice on: part 1, the stinger, the question, a silence, the three answer
    // clips with "WV2_BN1403.ogg" before the last, then the instruction clips of the first
    // question.
    const std::vector<std::string> expected = {
        "wav SEL_voice_sad.wav volume 0", "speech SEL_look_cupcake.ogg", "speech half_second_silence.ogg",
        "speech SEL_stinger_sad.ogg",      "speech SEL_q_mood.ogg",      "speech half_second_silence.ogg",
        "speech SEL_mood_sad.ogg",         "speech SEL_mood_angry.ogg",           "speech WV2_BN1403.ogg",
        "speech SEL_mood_happy.ogg",       "speech half_second_silence.ogg", "speech WV2_BN1646.ogg",
        "speech half_second_silence.ogg",  "speech WV2_BN1647.ogg"};
    std::vector<std::string> played = trace.only({"speech", "volume 0"});
    // Lines before the voice belong to the greeting, so the compare starts at the first voice
    // line.
    const auto voice = std::find(played.begin(), played.end(), expected.front());
    EXPECT_EQ(std::vector<std::string>(voice, played.end()), expected) << "after the greeting";

    const int moneyBefore = player.money;
    // The icon release is raised directly; answers[1] is the right one here.
    mood.answers[1]->onRelease(0, 0);
    ASSERT_TRUE(v.until([&] { return mood.questionNode->cullMode == CullingMode::ALWAYS; }, 20000, &trace));
    // A right first try raises the streak from 2 to 3.
    EXPECT_EQ(player.socialFirstTryStreak, 3);
    EXPECT_TRUE(mood.answeredCorrectly);
    ASSERT_TRUE(v.leave(120000, &trace));
    EXPECT_EQ(player.getSELQuestionStatus(5), SELQuestionState::RIGHT);
    // Friendship of 0 grows to 10 after the visit.
    EXPECT_EQ(player.friendship[0], 10);
    EXPECT_GT(player.money, moneyBefore) << "the first puppy's coins";
    EXPECT_EQ(trace.only({"sfx Emotion1_Happy.ogg"}).size(), 1u) << "a sad friend cheers up";
    EXPECT_EQ(records(*v.run, "CorrectAnswer").size(), 1u);
    EXPECT_TRUE(records(*v.run, "WrongAnswer").empty());
    EXPECT_EQ(exitReasons(*v.run).front(), 1);
}

// The second question of a run: no instructions, touches stay on; a wrong answer
// hides its icon for good and zeroes the streak; the right one then records 2.
TEST(MoodFlow, SecondQuestionWrongThenRight)
{
    SocialMood::firstActivation = 0;
    // Draws return 0, which fixes the random pick of the wrong-answer clip.
    ScriptedRandom draws({0});
    ActivityFiles files;
    // ca_index 0, so answers[2] is wrong and answers[0] right.
    MoodVisit v(files.write("second", ActivityFiles::mood("cupcake", ActivityFiles::moodData(pairs(3), 0))),
                [](SnorvelPlayer& p) {
                    p.currentSELQuestion = 4;
                    p.socialFirstTryStreak = 2;
                    p.friendship[0] = 20;
                    p.friendship[1] = 10;
                });
    SnorvelPlayer& player = v.run->player();
    SocialMood& mood = v.mood();
    Trace trace;
    trace.watch(mood);
    bool everOff = false;
    ASSERT_TRUE(v.until(
        [&] {
            everOff |= !v.state->uiManager.touchEnabled;
            return mood.waitingForAnswer;
        },
        60000, &trace));
    EXPECT_FALSE(everOff);
    // The second question plays no instruction clip.
    EXPECT_TRUE(trace.only({"WV2_BN1646"}).empty());

    mood.answers[2]->onRelease(0, 0);
    // One frame lets the release take effect before waiting for the activity to stop waiting and
    // then to wait again after the judging audio.
    v.run->frame();
    ASSERT_TRUE(v.until([&] { return !mood.waitingForAnswer; }, 5000, &trace));
    ASSERT_TRUE(v.waitForAnswer(&trace));
    EXPECT_EQ(mood.answers[2]->cullMode, CullingMode::ALWAYS);
    EXPECT_FALSE(mood.answers[2]->isActive());
    // No radiobox stays selected after a wrong answer.
    EXPECT_EQ(mood.answerGroup->getActiveRadioboxIndex(), -1);
    EXPECT_EQ(player.socialFirstTryStreak, 0);
    EXPECT_FALSE(mood.firstTry);
    EXPECT_EQ(mood.wrongAnswerCount, 1);
    const std::vector<std::string> judged = {"speech SEL_mood_happy.ogg", "speech quarter_second_silence.ogg",
                                             "speech h_KROM_WrongAnswerSfx_6.ogg", "speech SEL_mood_wa_1.ogg",
                                             "speech quarter_second_silence.ogg"};
    std::vector<std::string> speech = trace.only({"speech"});
    ASSERT_GE(speech.size(), judged.size());
    // Only the last five speech lines are compared: the wrong answer's clip, a quarter-second
    // silence, the wrong-answer sound, a wrong-answer line and another quarter-second silence.
    EXPECT_EQ(std::vector<std::string>(speech.end() - static_cast<long>(judged.size()), speech.end()), judged);
    EXPECT_FALSE(trace.only({"player start no"}).empty()) << "the player's puppy says no";

    mood.answers[0]->onRelease(0, 0);
    ASSERT_TRUE(v.leave(120000, &trace));
    EXPECT_EQ(player.socialFirstTryStreak, 0) << "not a first try";
    EXPECT_EQ(player.getSELQuestionStatus(4), SELQuestionState::WRONG);
    // Friendship 20 grows to 30 even though the answer was not a first try.
    EXPECT_EQ(player.friendship[0], 30);
    EXPECT_EQ(records(*v.run, "WrongAnswer").size(), 1u);
    EXPECT_EQ(records(*v.run, "CorrectAnswer").size(), 1u);
}

// Hint presses while waiting: the question again, part 1, then part 2 or 3 by level;
// the "UK_" entry only for the named hints under en-gb and en-au.
TEST(MoodHints, ReplayPartOneThenPartTwoOrThreeByLevelAndRegion)
{
    // Sub-level 1 ends the hints with part 2 and sub-level 2 with part 3; regions 2 and 3 take the
    // UK clips and region 1 does not.
    const struct {
        const char* what;
        int level, subLevel, region;
        std::string third;
        std::string first;
    } cases[] = {
        {"1.1 en-us", 1, 1, 0, "SEL_hint_mood_part2.ogg", "SEL_hint_mood_part1.ogg"},
        {"1.2 en-us", 1, 2, 0, "SEL_hint_mood_part3.ogg", "SEL_hint_mood_part1.ogg"},
        {"3.1 en-au", 3, 1, 3, "SEL_hint_mood_uk_part2.ogg", "SEL_hint_mood_uk_part1.ogg"},
        {"2.2 en-gb", 2, 2, 2, "SEL_hint_mood_uk_part3.ogg", "SEL_hint_mood_uk_part1.ogg"},
        {"2.2 en-ca", 2, 2, 1, "SEL_hint_mood_part3.ogg", "SEL_hint_mood_part1.ogg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SocialMood::firstActivation = 0;
        ActivityFiles files;
        MoodVisit v(files.write("hint", ActivityFiles::mood()), [&c](SnorvelPlayer& p) {
            p.selLevel = c.level;
            p.selSubLevel = c.subLevel;
            p.region = c.region;
        });
        SocialMood& mood = v.mood();
        Trace trace;
        trace.watch(mood);
        ASSERT_TRUE(v.waitForAnswer(&trace));
        // The first hint press replays the question: the activity stops waiting, and the look clip
        // is heard a second time.
        press(*v.state, 0x200);
        EXPECT_FALSE(mood.waitingForAnswer) << "the question again";
        EXPECT_EQ(mood.hintStep, 1);
        ASSERT_TRUE(v.waitForAnswer(&trace));
        EXPECT_EQ(trace.only({"SEL_look_cupcake"}).size(), 2u);
        // The second press plays part 1 and keeps the answers live; the third plays part 2 or 3,
        // which every later press repeats while hintStep stays at 2.
        press(*v.state, 0x200);
        EXPECT_EQ(v.state->audioPlayer->getCurrentSpeechFile(), c.first);
        EXPECT_TRUE(mood.waitingForAnswer) << "a hint keeps the answers live";
        press(*v.state, 0x200);
        EXPECT_EQ(v.state->audioPlayer->getCurrentSpeechFile(), c.third);
        press(*v.state, 0x200);
        EXPECT_EQ(v.state->audioPlayer->getCurrentSpeechFile(), c.third) << "repeats";
        EXPECT_EQ(mood.hintStep, 2);
    }
}

// While waiting and silent the friend replays its mood at once, then 5000 + draw ms later.
TEST(MoodIdle, ReplaysOnTheFirstSilentFrameThenAfterTheDrawnDelay)
{
    SocialMood::firstActivation = 0;
    // The drawn delay is 1234, so replays come 5000 + 1234 after each other.
    ScriptedRandom draws({1234});
    ActivityFiles files;
    MoodVisit v(files.write("idle", ActivityFiles::mood()));
    SocialMood& mood = v.mood();
    ASSERT_TRUE(v.waitForAnswer());
    ASSERT_TRUE(v.until([&] { return mood.nextIdleTime != 0; }, 5000));
    const uint32_t first = mood.nextIdleTime;
    EXPECT_FALSE(v.state->audioPlayer->isSpeechPlaying());
    // The replay came on a frame at most one frame before now.
    EXPECT_LE(first, v.run->now() + 5000 + 1234);
    EXPECT_GE(first + 40, v.run->now() + 5000 + 1234);
    v.until([&] { return mood.nextIdleTime != first; }, 8000);
    EXPECT_GE(v.run->now(), first);
    // The second gap is at most the delay plus one frame.
    EXPECT_LE(mood.nextIdleTime - first, 5000u + 1234u + 40u);
    // Never while speech plays.
    v.state->audioPlayer->playSpeech("SEL_q_mood.ogg");
    // The replay is due, yet the speech playing must keep it from firing.
    mood.nextIdleTime = v.run->now();
    mood.update(v.run->now() + 1);
    EXPECT_EQ(mood.nextIdleTime, v.run->now()) << "no replay during speech";
}

TEST(MoodEncouragement, ASadFriendCheersUpAProudOneDoesNot)
{
    for (const char* ani : {"sad", "proud"}) {
        SCOPED_TRACE(ani);
        SocialMood::firstActivation = 0;
        ActivityFiles files;
        std::string data = ActivityFiles::moodData();
        // Replaces the first "sad" of the default data, quotes included (5 characters), with the
        // other mood.
        data.replace(data.find("\"sad\""), 5, std::string("\"") + ani + "\"");
        MoodVisit v(files.write("cheer", ActivityFiles::mood("", data)));
        SocialMood& mood = v.mood();
        Trace trace;
        trace.watch(mood);
        // All audio is stopped first so the encouragement's sounds are the only ones traced.
        v.state->audioPlayer->stopAllAudio();
        mood.playEncouragement();
        v.run->frame();
        // Two frames let the pushed clip start before the trace is polled.
        v.run->frame();
        trace.poll(*v.state->audioPlayer);
        const bool cheered = std::string(ani) == "sad";
        EXPECT_EQ(trace.only({"sfx Emotion1_Happy.ogg"}).size(), cheered ? 1u : 0u);
        EXPECT_EQ(mood.friendPuppy->getBodyTopClipName(), cheered ? "happy" : "proud");
        // Prefix match: the encouragement line starts with "SEL_mood_ca_".
        EXPECT_EQ(v.state->audioPlayer->getCurrentSpeechFile().rfind("SEL_mood_ca_", 0), 0u);
    }
}

// 1.4 to 2.1 after a right answer: "2.1" logged as a level up, exit reason 1,
// achievement 0 once.
TEST(MoodLevels, OneFourToTwoOneLogsTheLevelUpAndAwardsAchievementZero)
{
    SocialMood::firstActivation = 0;
    ActivityFiles files;
    MoodVisit v(files.write("level", ActivityFiles::mood()), [](SnorvelPlayer& p) {
        p.selLevel = 1;
        p.selSubLevel = 4;
        // With a right-answer streak of 5 at 1.4, one right answer moves the level to 2.1.
        p.selRightStreak = 5;
        p.currentSELQuestion = 2;
    });
    SnorvelPlayer& player = v.run->player();
    SocialMood& mood = v.mood();
    ASSERT_TRUE(v.waitForAnswer());
    // answers[0] is taken as the right answer of the default data.
    mood.answers[0]->onRelease(0, 0);
    ASSERT_TRUE(v.leave(120000));
    EXPECT_EQ(player.selLevel, 2);
    EXPECT_EQ(player.selSubLevel, 1);
    const std::vector<Json::Value> ups = records(*v.run, "LevelUp");
    ASSERT_EQ(ups.size(), 1u);
    // The level-up record carries the new level as text, "2.1".
    EXPECT_EQ(ups[0]["args"][0].asString(), "2.1");
    EXPECT_EQ(exitReasons(*v.run).front(), 1);
    EXPECT_TRUE(player.hasAchievement(AchievementName::SEL_LEVEL_2));
    EXPECT_FALSE(player.hasAchievement(AchievementName::SEL_LEVEL_3));
}

// One visit's usage log: "SE", "1", "SWE" with the level text; a back press closes the
// activity with 3 and nothing is written for the answer; leaving otherwise closes it with 5.
TEST(MoodLog, StartRecordsBackButtonAndAbandoned)
{
    for (bool back : {true, false}) {
        SCOPED_TRACE(back ? "back" : "abandoned");
        SocialMood::firstActivation = 0;
        ActivityFiles files;
        MoodVisit v(files.write("log", ActivityFiles::mood()));
        SocialMood& mood = v.mood();
        ASSERT_TRUE(v.waitForAnswer());
        ASSERT_EQ(records(*v.run, "GameStart").size(), 1u);
        EXPECT_EQ(records(*v.run, "GameStart")[0]["args"][0].asString(), "SE");
        EXPECT_EQ(records(*v.run, "GameAreaStart")[0]["args"][0].asString(), "1");
        ASSERT_EQ(records(*v.run, "ActivityStart").size(), 1u);
        EXPECT_EQ(records(*v.run, "ActivityStart")[0]["args"][0].asString(), "SWE");
        EXPECT_EQ(records(*v.run, "ActivityStart")[0]["args"][2].asString(), "1.1");
        if (back) {
            press(*v.state, 0x100);
            // The back press closes the activity log at once, so the answer and OK that follow
            // write no answer record.
            EXPECT_FALSE(mood.activityLog);
            mood.answers[0]->onRelease(0, 0);
            mood.okButtonCallback(UIEventArgs());
            ASSERT_TRUE(v.leave(20000));
            EXPECT_EQ(exitReasons(*v.run), std::vector<int>{3});
        } else {
            // Calling exit directly, without a back press, logs exit reason 5.
            mood.exit();
            EXPECT_EQ(exitReasons(*v.run), std::vector<int>{5});
        }
        // Neither path writes a correct-answer record; each closes the game area and the game
        // once.
        EXPECT_TRUE(records(*v.run, "CorrectAnswer").empty());
        EXPECT_EQ(records(*v.run, "GameAreaExit").size(), 1u);
        EXPECT_EQ(records(*v.run, "GameExit").size(), 1u);
    }
}

} // namespace

namespace {

// Every lesson the map can launch (levels 1-3, the progress rules' question counts) is
// a playable mood question of the sample title: 2 to 6 answers, the right one among
// them, a built follow-up kind, at least three friends per sub-level and every clip on
// disk.  Lesson 1_1_1 is cupcake, sad, two answers, the first right, "play".
TEST(MoodLessons, EveryLessonTheMapCanLaunchIsPlayable)
{
    const std::string title = std::string(TOLVANE_BUILD_DIR) + "/SampleTitle/";
    // The follow-up kinds the visit can build; each lesson's follow_up must be one of them.
    const std::set<std::string> builtKinds = {
        "play",      "give_item", "gift_item", "trick", "teach_trick", "fix_item", "breath",
        "comfort",   "talk",      "laugh",     "joke",  "chew_item",   "walk",     "cheer",
        "dig",       "find_item", "find_smell", "run",  "fix_puzzle"};
    // Clips are looked up under the title's audio folder.
    auto onDisk = [&title](const std::string& clip) {
        return std::ifstream(title + "audio/" + clip).good();
    };
    SnorvelPlayer player;
    int lessons = 0;
    for (int level = 1; level <= 3; ++level) {
        for (int sub = 1; sub <= 4; ++sub) {
            std::set<std::string> friends;
            // The progress rules give the question count of each sub-level.
            const int count = player.getMaxQuestionsInSublevel(level, sub);
            for (int q = 1; q <= count; ++q) {
                // e.g. level 1, sub-level 2, question 3 gives "data/social_learning_1_2_3.json".
                const std::string name = "data/social_learning_" + std::to_string(level) + "_" + std::to_string(sub) +
                                         "_" + std::to_string(q) + ".json";
                SCOPED_TRACE(name);
                Zuq::CJSonFile file(title + name, 0);
                ASSERT_TRUE(file.Load());
                const Zuq::Value social = file.GetRoot()["social"];
                EXPECT_EQ(social["type"].asString(), "mood");
                const std::string friendName = social["npc_puppy"].asString();
                // Friend enums below 10 are the ten friends.
                EXPECT_LT(SnorvelPlayer::getNPCEnumFromName(friendName), 10) << friendName;
                EXPECT_EQ(friendName.find('_'), std::string::npos) << "the map and the visit read it alike";
                friends.insert(friendName);
                EXPECT_EQ(social["logging_level"].asString(), std::to_string(level) + "." + std::to_string(sub));
                EXPECT_EQ(social["logging_question_id"].asString(), std::to_string(q));
                const Zuq::Value data = social["data"];
                const Zuq::Value choices = data["choices"];
                // Choices alternate icon and clip, so their number must be even and half of it is
                // the answer count.
                const int answers = static_cast<int>(choices.size() / 2);
                EXPECT_EQ(choices.size() % 2, 0u);
                EXPECT_GE(answers, 2);
                EXPECT_LE(answers, 6);
                EXPECT_GE(data["ca_index"].asInt(), 0);
                EXPECT_LT(data["ca_index"].asInt(), answers);
                EXPECT_EQ(builtKinds.count(data["follow_up"].asString()), 1u) << data["follow_up"].asString();
                // Odd indices hold the clips.
                for (uint32_t i = 1; i < choices.size(); i += 2) {
                    EXPECT_TRUE(onDisk(choices[i].asString())) << choices[i].asString();
                }
                // The props' models.
                for (uint32_t i = 1; i < data["items"].size(); i += 2) {
                    EXPECT_TRUE(std::ifstream(title + data["items"][i].asString()).good()) << data["items"][i].asString();
                }
                for (const char* key : {"question_p1", "question_p2", "follow_up_audio"}) {
                    for (uint32_t i = 0; i < data[key].size(); ++i) {
                        EXPECT_TRUE(onDisk(data[key][i].asString())) << data[key][i].asString();
                    }
                }
                ++lessons;
                if (level == 1 && sub == 1 && q == 1) {
                    EXPECT_EQ(friendName, "cupcake");
                    EXPECT_EQ(data["npc_ani"].asString(), "sad");
                    EXPECT_EQ(answers, 2);
                    EXPECT_EQ(data["ca_index"].asInt(), 0);
                    EXPECT_EQ(data["follow_up"].asString(), "play");
                }
            }
            // Each sub-level must use at least three different friends.
            EXPECT_GE(friends.size(), 3u) << level << "." << sub;
        }
    }
    // 288 lessons in all over the twelve sub-levels.
    EXPECT_EQ(lessons, 288);
    // The flow's own clips, the voices (WAV) and the hint file's UK entry.
    for (const char* clip : {"WV2_BN1403.ogg", "WV2_BN1646.ogg", "WV2_BN1647.ogg", "Emotion1_Happy.ogg",
                             "h_KROM_CorrectAnswerSfx_6.ogg", "h_KROM_WrongAnswerSfx_6.ogg",
                             "quarter_second_silence.ogg", "SEL_voice_sad.wav"}) {
        EXPECT_TRUE(onDisk(clip)) << clip;
    }
    Zuq::CJSonFile hints(title + "data/sel_hint_map.json", 0);
    ASSERT_TRUE(hints.Load());
    // The UK entry's part 1 clip must exist on disk too.
    EXPECT_TRUE(onDisk(hints.GetRoot()["map"]["UK_WV2_BN1370.ogg"]["part1"].asString()));
}

} // namespace
