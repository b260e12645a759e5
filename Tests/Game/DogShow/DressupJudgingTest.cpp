// The dress-up round's data side: item draws, the master list, requirement files,
// the instruction, judging, the announcement, encouragement, the level counter and
// the stylist badges.

#include "DressupKit.h"

#include "Progress/BadgeName.h"

#include <CJSonFile.h>
#include <CPlayerProfile.h>

namespace {

using namespace DressupKit;
using Tolvane::BadgeName;

// Packs the three lists into ItemPools in this order: index 0 holds shirts, 1 hats and 2 glasses.
// The tests below read p[0] and p[2] by that order.
DogShowState_Stage2::ItemPools pools(Names shirts, Names hats, Names glasses)
{
    return {{shirts, hats, glasses}};
}

// ---- createRandomSubset ----

TEST_F(DressupFixture, OnePerPoolSkipsAnEmptyPoolThenDrawsFromWhatIsLeft)
{
    // Trace of the draws. In the one-per-pool pass, draw 1 takes s1 from the shirts. The empty
    // hats pool is skipped without a draw, and draw 1 takes g1 from the glasses. The leftovers
    // then form one list in pool order: s0, s2, g0. Draw 2 takes g0, and draw 0 takes s0 from s0,
    // s2. That makes four draws in all.
    DogShowState_Stage2::ItemPools p = pools({"s0", "s1", "s2"}, {}, {"g0", "g1"});
    Names out;
    ScriptedRandom random({1, 1, 2, 0});
    DogShowState_Stage2::createRandomSubset(out, p, 4, true);
    EXPECT_EQ(out, (Names{"s1", "g1", "g0", "s0"}));
    EXPECT_EQ(ScriptedRandom::draws(), 4);
    // The pools are passed by reference and lose every name that was drawn, so only the undrawn
    // shirt stays behind.
    EXPECT_EQ(p[0], (Names{"s2"}));
    EXPECT_TRUE(p[2].empty());
}

TEST_F(DressupFixture, SubsetSizesAndDrawCounts)
{
    // Each case gives the pools, the requested count and the one-per-pool flag. It expects a
    // result size and the number of random draws that were made.
    struct Case {
        const char* what;
        DogShowState_Stage2::ItemPools pools;
        int count;
        bool onePerPool;
        std::size_t size;
        int draws;
    };
    // One-per-pool takes a name from every non-empty pool even when the count is smaller (2 gives
    // 3). The pools running dry caps the result (10 gives 3 or 4). Empty pools and a count of 0
    // make no draws.
    const Case cases[] = {
        {"one per pool beats a count below 3", pools({"s"}, {"h"}, {"g"}), 2, true, 3, 3},
        {"one per pool with count 1 and a single pool", pools({"a", "b"}, {}, {}), 1, true, 1, 1},
        {"pools run out before the count", pools({"a", "b"}, {"c"}, {}), 10, false, 3, 3},
        {"pools run out with one per pool", pools({"a"}, {"b"}, {"c", "d"}), 9, true, 4, 4},
        {"empty pools draw nothing", pools({}, {}, {}), 5, true, 0, 0},
        {"count 0 without one per pool", pools({"a"}, {"b"}, {"c"}), 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Works on a copy so that each case starts from full pools, because createRandomSubset
        // removes the names it draws.
        DogShowState_Stage2::ItemPools p = c.pools;
        Names out;
        // A fresh script for each case, so draws() counts only this case's draws. A one-value
        // script still serves several draws here.
        ScriptedRandom random({0});
        DogShowState_Stage2::createRandomSubset(out, p, c.count, c.onePerPool);
        EXPECT_EQ(out.size(), c.size) << c.what;
        EXPECT_EQ(ScriptedRandom::draws(), c.draws) << c.what;
    }
}

// The first part shows that without one-per-pool the working list is shirts, hats, glasses in
// order, so index 2 is g0. The second part shows that equal names are not merged.
TEST_F(DressupFixture, WorkingListKeepsPoolOrderAndNamesAreDrawnAsOftenAsTheyOccur)
{
    DogShowState_Stage2::ItemPools p = pools({"s0"}, {"h0"}, {"g0"});
    Names out;
    {
        // The braces end this script before the next ScriptedRandom is built, so only one script
        // exists at a time.
        ScriptedRandom random({2});
        DogShowState_Stage2::createRandomSubset(out, p, 1, false);
    }
    EXPECT_EQ(out, (Names{"g0"}));

    DogShowState_Stage2::ItemPools twice = pools({"a", "a"}, {}, {"a"});
    Names dup;
    ScriptedRandom random({0});
    DogShowState_Stage2::createRandomSubset(dup, twice, 10, true);
    // Three copies of "a" sit in two pools, and all three are drawn.
    EXPECT_EQ(dup, (Names{"a", "a", "a"}));
}

TEST_F(DressupFixture, MasterListStartsWithTheRemoveNamesAndKeepsDuplicates)
{
    Names master{"kept"};
    // Appends to whatever the list already holds. It adds the three remove names, then the correct
    // names, then the wrong names, and keeps every repeat.
    DogShowState_Stage2::createMasterItemList(master, {"c1", "c1"}, {"w1", "c1"});
    EXPECT_EQ(master, (Names{"kept", "remove shirt", "remove hat", "remove glasses", "c1", "c1", "w1", "c1"}));
}

// ---- requirement files ----

const char* const COLOURS = R"({"list": [
  {"name": "red", "speech": "first.ogg", "CA": {"shirts": ["old"]}},
  {"name": "blue", "speech": "blue.ogg", "CA": {"hats": ["b"]}},
  {"name": "Red", "speech": "capital.ogg"},
  {"name": "red", "speech": "second.ogg",
   "CA": {"shirts": ["rs"], "hats": [], "glasses": []},
   "WA": {"shirts": ["w1", "w2", "w3", "w4"], "hats": ["wh1", 7], "glasses": []}},
  {"speech": "nameless.ogg"}
], "other": 1})";

// Index 0 selects "red". Matching is case-sensitive, so "Red" is passed over. The second "red"
// entry replaces the first. Its WA hats hold 7, which is not a string and never appears in the
// result. Five wrong items are drawn: w1 from shirts and wh1 from hats first, since the empty
// glasses pool is skipped, then w2 to w4.
TEST_F(DressupFixture, LastMatchingEntryWinsAndDrawsOneCorrectAndSeveralWrong)
{
    DogShowState_Stage2& s = makeStage(1);
    s.colorTagIndex = 0; // "red"
    Zuq::CJSonFile file(writeFile("colours.json", COLOURS), 0);
    ASSERT_TRUE(file.Load());
    ScriptedRandom random({0});
    s.loadDataSet(file);
    EXPECT_EQ(s.requirementSpeech, "second.ogg");
    EXPECT_EQ(s.correctItems, (Names{"rs"}));
    // n = 0 % 6 + 5: one per non-empty pool first, then the rest in pool order.
    EXPECT_EQ(s.wrongItems, (Names{"w1", "wh1", "w2", "w3", "w4"}));
    // The master list is the three remove names, then the correct items, then the wrong items.
    EXPECT_EQ(s.masterItemList,
              (Names{"remove shirt", "remove hat", "remove glasses", "rs", "w1", "wh1", "w2", "w3", "w4"}));
}

// An entry without speech, CA or WA yields empty values but still builds the master list. A file
// whose "list" is not an array, or which does not parse, leaves everything empty, including the
// remove names.
TEST_F(DressupFixture, AbsentKeysReadAsEmptyAndABadListMatchesNothing)
{
    DogShowState_Stage2& s = makeStage(1);
    s.colorTagIndex = 4; // "blue"
    {
        Zuq::CJSonFile file(writeFile("bare.json", R"({"list": [{"name": "blue"}]})"), 0);
        ASSERT_TRUE(file.Load());
        ScriptedRandom random({0});
        s.loadDataSet(file);
    }
    EXPECT_EQ(s.requirementSpeech, "");
    EXPECT_TRUE(s.correctItems.empty());
    EXPECT_TRUE(s.wrongItems.empty());
    EXPECT_EQ(s.masterItemList, (Names{"remove shirt", "remove hat", "remove glasses"}));

    DogShowState_Stage2& t = makeStage(1);
    t.colorTagIndex = 4;
    for (const char* text : {R"({"list": {"name": "blue"}})", "[1, 2]", "not json", ""}) {
        Zuq::CJSonFile file(writeFile("bad.json", text), 0);
        // The result of Load is ignored on purpose: loadDataSet must cope with a file that failed
        // to load.
        file.Load();
        t.loadDataSet(file);
        EXPECT_TRUE(t.masterItemList.empty()) << text;
        EXPECT_EQ(t.requirementSpeech, "") << text;
    }
}

// At level 0 the entry's name is not set up through colorTagIndex. The count 0 % 6 + 5 = 5 takes
// all five CA names, s1 and g1 first as one per non-empty pool. An entry without WA leaves the
// wrong items empty.
TEST_F(DressupFixture, LevelZeroWithoutHatsStillTakesAShirtAndGlassesFirst)
{
    DogShowState_Stage2& s = makeStage(0);
    Zuq::CJSonFile file(
        writeFile("all.json",
                  R"({"list": [{"name": "complete", "CA": {"shirts": ["s1", "s2", "s3"], "glasses": ["g1", "g2"]}}]})"),
        0);
    ASSERT_TRUE(file.Load());
    ScriptedRandom random({0});
    s.loadDataSet(file);
    EXPECT_EQ(s.correctItems, (Names{"s1", "g1", "s2", "s3", "g2"}));
    EXPECT_TRUE(s.wrongItems.empty());
}

// Runs initRequirements on the real sample file for each level. Each case's script decides the
// draws, and the case expects the required count, the requirement clip and the correct items that
// follow from it.
TEST_F(DressupFixture, DrawOrderPerLevelReadsTheSampleFiles)
{
    struct Case {
        int level;
        std::vector<int> script;
        int required;
        std::string speech;
        Names correct;
    };
    const Case cases[] = {
        {0, {1, 0}, 3, "", {}},
        {1, {3, 0}, 1, "dressup_green.ogg", {"dots"}},
        {2, {0, 4, 0}, 2, "dressup_blue.ogg", {"sailor"}},
        {3, {1, 12, 0}, 3, "dressup_a_red_hat.ogg", {"cap"}},
    };
    for (const Case& c : cases) {
        DogShowState_Stage2& s = makeStage(c.level);
        ScriptedRandom random(c.script);
        s.initRequirements();
        EXPECT_EQ(s.numRequiredItems, c.required) << c.level;
        EXPECT_EQ(s.requirementSpeech, c.speech) << c.level;
        if (c.level == 0) {
            // Level 0 has no requirement clip. It takes 0 % 6 + 5 correct items.
            EXPECT_EQ(s.correctItems.size(), 5u); // 0 % 6 + 5
        } else {
            EXPECT_EQ(s.correctItems, c.correct) << c.level;
            EXPECT_GE(s.wrongItems.size(), 5u) << c.level;
        }
        ASSERT_GE(s.masterItemList.size(), 3u);
        EXPECT_EQ(s.masterItemList[0], "remove shirt");
    }
}

// The constructor clamps the profile's level into 0 to 3, so 7 becomes 3 and -2 becomes 0. Writing
// 9 afterwards bypasses the clamp. initRequirements then makes no draw, sets one required item and
// leaves the master list empty.
TEST_F(DressupFixture, ADamagedLevelIsClampedAndAnUnknownLevelReadsNothing)
{
    EXPECT_EQ(makeStage(7).level, 3);
    EXPECT_EQ(makeStage(-2).level, 0);
    DogShowState_Stage2& s = makeStage(0);
    s.level = 9;
    ScriptedRandom random({0});
    s.initRequirements();
    EXPECT_EQ(ScriptedRandom::draws(), 0);
    EXPECT_EQ(s.numRequiredItems, 1);
    EXPECT_TRUE(s.masterItemList.empty());
}

// ---- the instruction ----

TEST_F(DressupFixture, InstructionPerLevel)
{
    struct Case {
        int level;
        int required;
        std::string speech;
        Names tail;
    };
    // Every instruction starts with the two clips in the expected list. Levels 0, 2 and 3 then add
    // a clip that varies with the required count and a level clip. Levels 1 to 3 end with the
    // requirement clip when it is not empty, and level 0 never adds it. An unknown level gets only
    // the opening pair.
    const Case cases[] = {
        {0, 3, "req.ogg", {"WV2_BN0757.ogg", "Q7BN_OT_03_2.ogg", "WV2_BN0758.ogg"}},
        {1, 1, "req.ogg", {"WV2_BN0759.ogg", "req.ogg"}},
        {2, 2, "req.ogg", {"WV2_BN0757.ogg", "Q7BN_OT_02_2.ogg", "WV2_BN0760.ogg", "req.ogg"}},
        {3, 3, "req.ogg", {"WV2_BN0757.ogg", "Q7BN_OT_03_2.ogg", "WV2_BN0761.ogg", "req.ogg"}},
        // An empty requirement clip is left out.
        {2, 2, "", {"WV2_BN0757.ogg", "Q7BN_OT_02_2.ogg", "WV2_BN0760.ogg"}},
        {1, 1, "", {"WV2_BN0759.ogg"}},
        {5, 1, "req.ogg", {}},
    };
    for (const Case& c : cases) {
        DogShowState_Stage2& s = makeStage(0);
        s.level = c.level;
        s.numRequiredItems = c.required;
        s.requirementSpeech = c.speech;
        Names list;
        s.createHintSpeechList(list);
        Names expected{"WV2_BN1740.ogg", "half_second_silence.ogg"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(list, expected) << c.level << " " << c.speech;
    }
}

// ---- judging ----

TEST_F(DressupFixture, JudgingTable)
{
    struct Case {
        int level;
        int required;
        std::string shirt, hat, glasses;
        int stars;
        bool passed;
        std::string feedback;
    };
    // Level 0 passes when the worn count reaches the requirement. Level 1 passes when "cap" is
    // worn in any slot. Level 2 gives 2 stars and a hint for the wrong count or a missing cap, but
    // 1 star when both are wrong. Level 3 gives 2 stars with one hint when the cap is worn alone.
    // An unknown level gives 1 star.
    const Case cases[] = {
        {0, 3, "dots", "cap", "round", 3, true, ""},
        {0, 3, "dots", "", "round", 1, false, "WV2_DNA0211.ogg"},
        {0, 2, "x", "y", "", 3, true, ""},
        {1, 1, "dots", "cap", "round", 3, true, ""}, // the count is not checked
        {1, 1, "", "", "cap", 3, true, ""},
        {1, 1, "dots", "", "", 1, false, "WV2_DNA0212.ogg"},
        {2, 2, "dots", "cap", "", 3, true, "WV2_DNA0211.ogg"}, // also on a pass
        {2, 2, "dots", "cap", "round", 2, false, "WV2_DNA0212.ogg"},
        {2, 2, "dots", "", "round", 2, false, "WV2_DNA0211.ogg"},
        {2, 2, "dots", "bow", "round", 1, false, ""},
        {3, 3, "dots", "cap", "round", 3, true, "WV2_DNA0211.ogg"},
        {3, 3, "", "cap", "", 2, false, "WV2_DNA0213.ogg"},
        {3, 3, "", "", "", 1, false, ""},
        {6, 0, "", "", "", 1, false, ""},
    };
    for (const Case& c : cases) {
        DogShowState_Stage2& s = makeStage(0);
        s.level = c.level;
        s.numRequiredItems = c.required;
        s.correctItems = {"cap"};
        s.wornShirt = c.shirt;
        s.wornHat = c.hat;
        s.wornGlasses = c.glasses;
        // Clears the stored result for stage 1 so that the check below proves judgeOutfit wrote
        // the star count.
        show->setResultForStage(1, 0);
        s.judgeOutfit();
        const std::string what = std::to_string(c.level) + " " + c.shirt + "/" + c.hat + "/" + c.glasses;
        EXPECT_EQ(s.stars, c.stars) << what;
        EXPECT_EQ(s.passed, c.passed) << what;
        EXPECT_EQ(s.feedbackSpeech, c.feedback) << what;
        EXPECT_EQ(show->getResultForStage(1), c.stars) << what;
    }
}

// The order is silence, the star clip, silence, the encouragement clip, the applause effect (big
// for 3 stars, light for 1) and the feedback clip last. The feedback clip is omitted when it is
// empty. The previous pick is 0, as set up by SetUp.
TEST_F(DressupFixture, AnnouncementOrder)
{
    DogShowState_Stage2& s = makeStage(0);
    s.stars = 3;
    s.feedbackSpeech = "WV2_DNA0211.ogg";
    ScriptedRandom random({1});
    // 3 stars: (0 + 1 + 1 % 4) % 5 = 2.
    EXPECT_EQ(s.buildResultAnnouncement(),
              (Names{"half_second_silence.ogg", "WV2_DNA0187.ogg", "half_second_silence.ogg", "WV2_DNA0156.ogg",
                     "Big_Applause_Sfx.ogg", "WV2_DNA0211.ogg"}));
    s.stars = 1;
    s.feedbackSpeech = "";
    // 1 star: (0 + 1 + 1 % 2) % 3 = 2; no feedback clip.
    EXPECT_EQ(s.buildResultAnnouncement(),
              (Names{"half_second_silence.ogg", "WV2_DNA0185.ogg", "half_second_silence.ogg", "WV2_DNA0162.ogg",
                     "Light_Applause_Sfx.ogg"}));
}

// getApplauseSpeech remembers its last pick for each star count. SetUp sets every memory to 0, so
// the first pick avoids entry 0. Each later pick avoids the one just before it, whatever the
// script.
TEST_F(DressupFixture, EncouragementNeverRepeatsAndNeverStartsWithTheFirstClip)
{
    DogShowState_Stage2& s = makeStage(0);
    s.stars = 3;
    std::string previous;
    for (int r = 0; r < 40; ++r) {
        ScriptedRandom random({r * 7 + 3});
        const std::string clip = s.getApplauseSpeech();
        if (r == 0) {
            EXPECT_NE(clip, DogShowState_Stage2::SP_MAJ_ENCOURAGE[0]);
        }
        EXPECT_NE(clip, previous) << r;
        previous = clip;
    }
    // Each star count has its own memory: the first pick of 2 and 1 stars is not
    // entry 0 either, whatever 3 stars drew before.
    for (int stars = 1; stars <= 2; ++stars) {
        s.stars = stars;
        ScriptedRandom random({1});
        const std::string clip = s.getApplauseSpeech();
        EXPECT_NE(clip,
                  stars == 2 ? DogShowState_Stage2::SP_MED_ENCOURAGE[0] : DogShowState_Stage2::SP_MIN_ENCOURAGE[0]);
        // The second call uses the same scripted value and still returns a different clip.
        EXPECT_NE(clip, s.getApplauseSpeech());
    }
    // Zero stars have no clip list and give an empty name.
    s.stars = 0;
    EXPECT_EQ(s.getApplauseSpeech(), "");
}

// ---- level, counter and badges ----

// Judges one outfit at the stage's level: a pass or a failure.
void judge(DogShowState_Stage2& s, bool pass)
{
    // With one required item and "cap" as the only correct item, a pass wears just the cap. A
    // failure wears two other items and no cap.
    s.correctItems = {"cap"};
    s.numRequiredItems = 1;
    s.wornShirt.clear();
    s.wornGlasses.clear();
    s.wornHat = pass ? "cap" : "";
    if (!pass) {
        s.wornShirt = "a";
        s.wornGlasses = "b";
    }
    // judgeRound judges the outfit and then updates the profile's level, counter and badges, which
    // is what the tests below check.
    s.judgeRound();
}

TEST_F(DressupFixture, LevelAndCounterSequences)
{
    struct Case {
        const char* what;
        int level;
        std::vector<bool> results;
        int profileLevel;
        int streak;
        int stageLevel;
    };
    // Five passes in a row raise the profile's level and reset the counter, but the stage keeps
    // its own level. A failure at levels 1 to 3 lowers both levels by one and clears the counter.
    // Level 0 keeps the counter over a failure. Level 3 does not rise.
    const Case cases[] = {
        {"five passes at level 1", 1, {true, true, true, true, true}, 2, 0, 1},
        {"four passes at level 1", 1, {true, true, true, true}, 1, 4, 1},
        {"a failure after four passes", 1, {true, true, true, true, false}, 0, 0, 0},
        {"level 0 keeps the counter over a failure", 0, {true, true, true, true, false, true}, 1, 0, 0},
        {"a pass at level 3 changes nothing", 3, {true}, 3, 2, 3},
        {"a failure at level 3", 3, {false}, 2, 0, 2},
        {"a failure at level 0", 0, {false}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        DogShowState_Stage2& s = makeStage(c.level);
        // Seeds a counter of 2 where the case expects it to stay untouched: the level-3 cases and
        // the single level-0 failure. The other cases start from 0.
        run->player().dressUpStreak = c.level == 3 || (c.level == 0 && c.results.size() == 1) ? 2 : 0;
        for (bool pass : c.results) {
            judge(s, pass);
        }
        EXPECT_EQ(run->player().dressUpLevel, c.profileLevel) << c.what;
        EXPECT_EQ(run->player().dressUpStreak, c.streak) << c.what;
        EXPECT_EQ(s.level, c.stageLevel) << c.what;
    }
}

// The badges are awarded on the tenth and twenty-fifth judged outfit, whether it passes or fails.
// Each is added only once over 30 outfits.
TEST_F(DressupFixture, StylistBadgesOnTheTenthAndTwentyFifthOutfitEachOnce)
{
    DogShowState_Stage2& s = makeStage(0);
    Tolvane::SnorvelPlayer& p = run->player();
    p.outfitsJudged = 0;
    // Empties the record of added badges so that the count at the end covers only this loop.
    Zuq::CPlayerProfile::ClearAddedBadges();
    for (int n = 1; n <= 30; ++n) {
        judge(s, n % 2 == 0);
        EXPECT_EQ(p.outfitsJudged, n);
        EXPECT_EQ(p.hasBadge(BadgeName::PUPPY_STYLIST), n >= 10) << n;
        EXPECT_EQ(p.hasBadge(BadgeName::SHARP_DRESSER), n >= 25) << n;
    }
    EXPECT_EQ(Zuq::CPlayerProfile::GetAddedBadges().size(), 2u);
    EXPECT_FALSE(p.hasBadge(BadgeName::PERFECT_SNORVEL));
}

TEST_F(DressupFixture, TheLastMissingBadgeBringsPerfectSnorvel)
{
    DogShowState_Stage2& s = makeStage(0);
    Tolvane::SnorvelPlayer& p = run->player();
    // Unlocks every badge index below 36 except PUPPY_STYLIST, so earning it is what completes the
    // set.
    for (int b = 0; b < 36; ++b) {
        if (b != BadgeName::PUPPY_STYLIST) {
            p.unlockBadge(static_cast<BadgeName::Type>(b));
        }
    }
    // Starts at 9, so this single judgement is the tenth outfit and awards PUPPY_STYLIST.
    p.outfitsJudged = 9;
    judge(s, true);
    EXPECT_TRUE(p.hasBadge(BadgeName::PUPPY_STYLIST));
    EXPECT_TRUE(p.hasBadge(BadgeName::PERFECT_SNORVEL));
}

} // namespace
