// The meeting spots' choice of friends and lessons, their lines and the visits they
// launch.  The lessons come from a fixture title folder the test writes, so the
// friends of each question are known.

#include "MapKit.h"

#include <Tolvane/Foundation/System.h>

#include <cstdlib>
#include <fstream>
#include <functional>

using namespace Tolvane;
using namespace MapKit;

namespace {

// A title folder holding "data/social_learning_L_S_Q.json" files.
class LessonFolder {
public:
    explicit LessonFolder(MainMap& map) : map(map)
    {
        char pattern[] = "/tmp/snorvel-lessons-XXXXXX";
        root = mkdtemp(pattern);
        std::system(("mkdir -p '" + root + "/data'").c_str());
        map.lessonFolder = root + "/";
    }
    ~LessonFolder()
    {
        map.lessonFolder = System::getPath();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    void lesson(int level, int subLevel, int question, const std::string& npc)
    {
        std::ofstream(root + "/data/social_learning_" + std::to_string(level) + "_" + std::to_string(subLevel) + "_" +
                      std::to_string(question) + ".json")
            << "{\"type\": \"mood\", \"social\": {\"npc_puppy\": \"" << npc << "\"}}";
    }
    // Every question of a sub-level, friend by question.
    void subLevel(int level, int sub, int count, const std::function<std::string(int)>& npc)
    {
        for (int q = 1; q <= count; ++q) {
            lesson(level, sub, q, npc(q));
        }
    }
    MainMap& map;
    std::string root;
};

// A profile that has met a friend, at level 1 sub-level 1 (16 questions) with every
// question answered right at the first try.
void metAFriend(SnorvelPlayer& p)
{
    returningPlayer(p);
    p.friendship[1] = 10; // ginger
    p.selLevel = 1;
    p.selSubLevel = 1;
    for (int q = 1; q <= 16; ++q) {
        p.selQuestionStatus[q] = SELQuestionState::RIGHT;
    }
}

struct Choice {
    std::vector<std::string> friends;
    std::vector<int> levels, subLevels, questions;
};

Choice choose(MainMap& map)
{
    map.chooseMeetingFriends();
    return {map.meetingFriends, map.meetingLevels, map.meetingSubLevels, map.meetingQuestions};
}

const char* const FRIENDS[5] = {"cupcake", "ginger", "zoe", "sadie", "mona"};

TEST(MeetingSpots, UnaskedThenRetryThenRandom)
{
    MapRun r(metAFriend);
    r.ready();
    SnorvelPlayer& p = r.profile();
    LessonFolder folder(*r.map);
    folder.subLevel(1, 1, 16, [](int q) { return std::string(FRIENDS[q % 5]) + "_q" + std::to_string(q); });

    // Question 4 never asked, 7 answered after a wrong answer, the rest right.
    p.selQuestionStatus[4] = SELQuestionState::NOT_ASKED;
    p.selQuestionStatus[7] = SELQuestionState::WRONG;
    // Index draws from the one-element lists, then a question draw: 10 % 16 + 1 = 11.
    r.random->set({0, 0, 10});
    Choice c = choose(*r.map);
    EXPECT_EQ((std::vector<std::string>{"mona", "zoe", "ginger"}), c.friends);
    EXPECT_EQ((std::vector<int>{4, 7, 11}), c.questions);
    EXPECT_EQ((std::vector<int>{1, 1, 1}), c.levels);
    EXPECT_EQ((std::vector<int>{1, 1, 1}), c.subLevels);

    // A question whose friend is taken is dropped: questions 1 ("ginger") and 6
    // ("ginger") unasked; the second spot takes the other list.
    for (int q = 1; q <= 16; ++q) {
        p.selQuestionStatus[q] = SELQuestionState::RIGHT;
    }
    p.selQuestionStatus[1] = SELQuestionState::NOT_ASKED;
    p.selQuestionStatus[6] = SELQuestionState::NOT_ASKED;
    p.selQuestionStatus[2] = SELQuestionState::WRONG;
    r.random->set({0, 0, 0, 2});
    c = choose(*r.map);
    EXPECT_EQ((std::vector<std::string>{"ginger", "zoe", "sadie"}), c.friends);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), c.questions) << "6 dropped; then 2 % 16 + 1";
}

TEST(MeetingSpots, NoFriendMetLevelFourAndTheUnderscoreCut)
{
    MapRun r(metAFriend);
    r.ready();
    SnorvelPlayer& p = r.profile();
    LessonFolder folder(*r.map);
    folder.lesson(1, 1, 5, "max_park_2");
    folder.lesson(1, 1, 6, "buddy");
    EXPECT_EQ("max_park", r.map->getPuppyInQuestion(1, 1, 5)) << "cut at the last underscore";
    EXPECT_EQ("buddy", r.map->getPuppyInQuestion(1, 1, 6));
    EXPECT_EQ("", r.map->getPuppyInQuestion(1, 1, 99)) << "no file";
    folder.lesson(1, 1, 7, "../../images/zoe_x");
    EXPECT_EQ("", r.map->getPuppyInQuestion(1, 1, 7)) << "only plain names";

    // No friend met: three times the first lesson with cupcake, no draws.
    p.friendship[1] = 0;
    const int before = Draws::counter();
    Choice c = choose(*r.map);
    EXPECT_EQ((std::vector<std::string>(3, "cupcake")), c.friends);
    EXPECT_EQ((std::vector<int>{1, 1, 1}), c.questions);
    EXPECT_EQ(before, Draws::counter());

    // Level 4: a random level and sub-level (2, 3: 17 questions), the lists stay
    // empty whatever the statuses say, every question drawn.
    p.friendship[1] = 10;
    p.selLevel = 4;
    p.selQuestionStatus[3] = SELQuestionState::NOT_ASKED;
    folder.subLevel(2, 3, 17, [](int q) { return std::string(FRIENDS[q % 5]); });
    r.random->set({1, 2, 4, 5, 6});
    c = choose(*r.map);
    EXPECT_EQ((std::vector<int>{2, 2, 2}), c.levels);
    EXPECT_EQ((std::vector<int>{3, 3, 3}), c.subLevels);
    EXPECT_EQ((std::vector<int>{5, 6, 7}), c.questions);
    EXPECT_EQ((std::vector<std::string>{"cupcake", "ginger", "zoe"}), c.friends);

    // A stored level or sub-level outside the table is clamped.
    p.selLevel = 9;
    p.selSubLevel = -3;
    r.random->set({0, 0, 0, 0, 1, 2});
    c = choose(*r.map);
    EXPECT_EQ(3u, c.friends.size());
}

TEST(MeetingSpots, FewerThanThreeFriendsRepeatAfterBoundedDraws)
{
    MapRun r(metAFriend);
    r.ready();
    LessonFolder folder(*r.map);
    folder.subLevel(1, 1, 16, [](int q) { return q == 3 ? "zoe" : "ginger"; });
    r.random->set({});
    Draws::counter() = 0;
    Choice c = choose(*r.map);
    ASSERT_EQ(3u, c.friends.size());
    EXPECT_EQ("ginger", c.friends[0]);
    EXPECT_EQ("zoe", c.friends[1]) << "question 3 is drawn by the counter";
    EXPECT_EQ(3 + 48, Draws::counter()) << "the third spot draws 3 x 16 times";
    EXPECT_EQ("zoe", c.friends[2]) << "then a friend repeats: the 48th draw (50) names question 3";
}

TEST(MeetingSpots, FriendLinesKnownNewAndUnknown)
{
    MapRun r(metAFriend);
    r.ready();
    MainMap& map = *r.map;
    map.meetingFriends = {"ginger", "zoe", "rex"};
    r.random->set({1, 2, 0, 1});
    map.meetingSpotSpeech(7, false);
    EXPECT_EQ((Clips{"WV2_BN0574.ogg", "WV2_BN0035.ogg"}), r.speech()) << "a known friend and its name";
    map.meetingSpotSpeech(8, false);
    EXPECT_EQ(Clips{"WV2_BN1445.ogg"}, r.speech()) << "a new friend";
    map.meetingSpotSpeech(9, true);
    EXPECT_EQ(Clips{"WV2_BN0263.ogg"}, r.speech()) << "a name of none of the ten: new, no clip";
    map.meetingSpotSpeech(7, true);
    EXPECT_EQ((Clips{"WV2_BN1853.ogg", "WV2_BN0035.ogg"}), r.speech());
}

TEST(MeetingSpots, LaunchNamesForAJokeNoFriendAndALesson)
{
    MapRun r(metAFriend);
    r.ready();
    MainMap& map = *r.map;
    SnorvelPlayer& p = r.profile();
    map.meetingFriends = {"ginger", "zoe", "sadie"};
    map.meetingLevels = {2, 2, 2};
    map.meetingSubLevels = {3, 3, 3};
    map.meetingQuestions = {12, 5, 9};

    p.jokePending[1] = 1;
    r.random->set({47});
    std::string name;
    EXPECT_EQ("data/social_joke_24", map.meetingVisitFile(7, name)) << "47 % 24 + 1";
    EXPECT_EQ("ginger", name);
    EXPECT_EQ(0, p.jokePending[1]);
    p.currentSELQuestion = 0;
    EXPECT_EQ("data/social_learning_2_3_12", map.meetingVisitFile(7, name)) << "the next visit is a lesson";
    EXPECT_EQ("", name);
    EXPECT_EQ(12, p.currentSELQuestion);

    GameState* visit = map.makeMeetingVisit(9);
    delete visit;
    EXPECT_EQ("data/social_learning_2_3_9", map.lastVisitFile);
    EXPECT_EQ(3, map.lastVisitScene);
    EXPECT_EQ(9, p.currentSELQuestion);

    p.friendship[1] = 0;
    EXPECT_EQ("data/social_learning_1_1_1", map.meetingVisitFile(8, name)) << "no friend met";
    EXPECT_EQ("", name);
    EXPECT_EQ(1, p.currentSELQuestion);
}

} // namespace
