// The contestant choice: breeds other than the player's, two different breeds,
// the relaxed choice when the file offers too few, only the first eight entries,
// and the contestant file read by the sequencer.
#include "ShowKit.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/System.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

using namespace ShowKit;

namespace {

struct Pick {
    int first, second;
};

Pick choose(const std::vector<std::string>& breeds, const std::string& player, std::vector<int> draws)
{
    ScriptedRandom random(std::move(draws));
    int32_t ids[2] = {-5, -5};
    DogShowState::chooseContestants(breeds, player, ids);
    return {ids[0], ids[1]};
}

TEST(Contestants, TwoOtherBreedsNeitherThePlayers)
{
    // Player A; entries A, B, B, C.  Candidates 1, 2, 3.
    const std::vector<std::string> breeds = {"A", "B", "B", "C"};
    const struct {
        int r1, r2;
        Pick pick;
    } table[] = {
        {0, 0, {1, 3}}, {0, 1, {1, 3}}, {1, 5, {2, 3}}, // a B first: the C second
        {2, 0, {3, 1}}, {2, 1, {3, 2}}, {5, 7, {3, 2}}, // the C first: either B
        {3, 4, {1, 3}},                                  // r mod n
    };
    for (const auto& row : table) {
        Pick pick = choose(breeds, "A", {row.r1, row.r2});
        EXPECT_EQ(row.pick.first, pick.first) << row.r1 << ", " << row.r2;
        EXPECT_EQ(row.pick.second, pick.second) << row.r1 << ", " << row.r2;
    }
}

TEST(Contestants, TooFewBreedsRelaxStepByStep)
{
    const struct {
        const char* what;
        std::vector<std::string> breeds;
        std::vector<int> draws;
        Pick pick;
        int drawsTaken;
    } table[] = {
        // Every entry of the player's breed: any two different entries.
        {"all A", {"A", "A", "A"}, {1, 1}, {1, 2}, 2},
        // One other breed only: its entries, then the first contestant's breed.
        {"B, B", {"A", "B", "B"}, {0, 0}, {1, 2}, 2},
        // One other entry: the second is of the player's breed.
        {"A, B", {"A", "B"}, {0, 0}, {1, 0}, 2},
        // One entry: both contestants are that entry.
        {"one", {"B"}, {0, 0}, {0, 0}, 1},
        {"one of A", {"A"}, {0, 0}, {0, 0}, 1},
        // An empty file: entry 0 twice, no draw, no modulo by 0.
        {"empty", {}, {0, 0}, {0, 0}, 0},
    };
    for (const auto& row : table) {
        ScriptedRandom random(row.draws);
        int32_t ids[2] = {-5, -5};
        DogShowState::chooseContestants(row.breeds, "A", ids);
        EXPECT_EQ(row.pick.first, ids[0]) << row.what;
        EXPECT_EQ(row.pick.second, ids[1]) << row.what;
        EXPECT_EQ(row.drawsTaken, ScriptedRandom::draws()) << row.what;
    }
}

TEST(Contestants, ANinthEntryIsNeverChosen)
{
    // Entries 0-7 are of the player's breed, entry 8 is the only other one: it
    // would be chosen if the choice looked past the eighth entry.
    std::vector<std::string> breeds(8, "A");
    breeds.push_back("B");
    for (int r1 = 0; r1 < 20; ++r1) {
        for (int r2 = 0; r2 < 10; ++r2) {
            Pick pick = choose(breeds, "A", {r1, r2});
            EXPECT_LT(pick.first, 8);
            EXPECT_LT(pick.second, 8);
            EXPECT_NE(pick.first, pick.second);
        }
    }
}

class ContestantFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.reset(new GameRun(GameRun::Options{false}));
        setUpProfile(run->player(), "A");
        path = run->playerData().root() + "/looks.json";
    }
    void write(const std::string& text) { std::ofstream(path) << text; }

    std::unique_ptr<GameRun> run;
    std::string path;
};

TEST_F(ContestantFile, LooksAreFoundByNameAndAnUnknownNameIsAnEmptyLook)
{
    write(R"({"map": [
        {"key": "Ann", "name": "Ann", "breed": "A"},
        {"key": "Bo", "name": "Bo", "breed": "B", "body": "varrow/husky/long_nose.VR2"},
        {"key": "x", "name": "Cy", "breed": "C"},
        {"key": "Di", "name": "Di", "breed": "A"}]})");
    DogShowState show;
    ScriptedRandom random({0, 0});
    show.loadContestants(path);
    // Candidates: Bo (B) and Cy (no look under "Cy": empty breed).
    EXPECT_EQ(1, show.getNPCPuppyID(0));
    EXPECT_EQ(2, show.getNPCPuppyID(1));
    EXPECT_EQ("varrow/husky/long_nose.VR2", show.getNPCPuppyData(1).body);
    EXPECT_EQ("", show.getNPCPuppyData(2).breed);
    EXPECT_EQ("", show.getNPCPuppyData(9).name) << "an index the file lacks";
    EXPECT_EQ("", show.getNPCPuppyData(-1).name);
    EXPECT_EQ(0u, show.npcPuppiesMap.looks.count("Cy")) << "reading a look files nothing";
}

TEST_F(ContestantFile, MissingOrDamagedFilesGiveEntryZeroTwice)
{
    for (const char* text : {"", "{\"map\": 3}", "{\"map\": [", "[1, 2]"}) {
        write(text);
        DogShowState show;
        show.loadContestants(path);
        EXPECT_EQ(0, show.getNPCPuppyID(0)) << text;
        EXPECT_EQ(0, show.getNPCPuppyID(1)) << text;
        EXPECT_EQ("", show.getNPCPuppyData(0).body) << text;
    }
    DogShowState show;
    show.loadContestants(path + ".missing");
    EXPECT_EQ(0, show.getNPCPuppyID(1));
}

TEST_F(ContestantFile, TheSampleTitleHasEightLooksOfSeveralBreedsKeyedByName)
{
    Zuq::CJSonFile file(Tolvane::System::getPath() + DogShowState::CONTESTANT_FILE, 0);
    ASSERT_TRUE(file.Load());
    const Zuq::Value map = file.GetRoot()["map"];
    ASSERT_EQ(8u, map.size());
    std::set<std::string> breeds;
    for (uint32_t i = 0; i < map.size(); ++i) {
        EXPECT_EQ(map[i]["key"].asString(), map[i]["name"].asString());
        breeds.insert(map[i]["breed"].asString());
    }
    EXPECT_GE(breeds.size(), 3u);
    // The show built from it picks two entries of two breeds, neither the player's.
    FixedText::setOrRefuse(run->player().puppyBreeds[0], map[0]["breed"].asString());
    for (int r = 0; r < 8; ++r) {
        ScriptedRandom random({r, r + 1});
        DogShowState show;
        const std::string a = show.getNPCPuppyData(show.getNPCPuppyID(0)).breed;
        const std::string b = show.getNPCPuppyData(show.getNPCPuppyID(1)).breed;
        EXPECT_NE(a, b);
        EXPECT_NE(map[0]["breed"].asString(), a);
        EXPECT_NE(map[0]["breed"].asString(), b);
    }
}

} // namespace
