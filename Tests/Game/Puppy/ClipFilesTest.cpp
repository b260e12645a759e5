// Clip files found by name, opened once per run for all puppies, and the clip sounds.

#include "PuppyFixture.h"

#include "ScriptedRandom.h"

#include <thread>

using namespace PuppyTest;

namespace {

// This fixture adds nothing to PuppyFixture. The clip-file caches it observes are static members
// of Puppy and are shared by every puppy.
class PuppyClipFiles : public PuppyFixture {};

} // namespace

// A clip's file path is a part's file stem, then "_" and the clip name, then ".VR2". Files are
// opened in body, tail, ears order. Each path is opened once, and later puppies reuse the opened
// result.
TEST_F(PuppyClipFiles, EachFileIsOpenedOnceForEveryPuppy)
{
    PuppyPtr first = barePuppy();
    first->addAnimation("sniff");
    const std::vector<std::string> sniff = {"varrow/husky/med_nose_sniff.VR2", "varrow/husky/tail_med_sniff.VR2",
                                            "varrow/husky/ears_tipped_sniff.VR2"};
    EXPECT_EQ(sniff, openedPaths());
    for (const OpenedFile& f : openedFiles()) {
        EXPECT_TRUE(f.opened) << f.path;
    }

    // Adding the clip again on the same puppy, or on a new puppy with the same parts, opens no
    // file.
    first->addAnimation("sniff");
    PuppyPtr second = barePuppy();
    second->addAnimation("sniff");
    EXPECT_EQ(sniff, openedPaths()) << "nothing opened again";
    EXPECT_TRUE(second->bodyController->isAnimationAdded("sniff"));
    EXPECT_TRUE(second->tailController->isAnimationAdded("sniff"));
    EXPECT_TRUE(second->earsController->isAnimationAdded("sniff"));
    EXPECT_EQ(second->bodyController->animations["sniff"], first->bodyController->animations["sniff"])
        << "the same opened file";

    // Other ears: only their file.  It does not exist, and is not tried again.
    PuppyPtr wolf = barePuppy(BODY, "varrow/husky/ears_unwritten.VR2");
    // The stem is the model path cut before its last dot.
    EXPECT_EQ("varrow/husky/ears_unwritten", wolf->earsFileStem);
    wolf->addAnimation("sniff");
    // Body and tail are already cached, so the only new attempt is the new ears path.
    ASSERT_EQ(4u, openedFiles().size());
    EXPECT_EQ("varrow/husky/ears_unwritten_sniff.VR2", openedFiles()[3].path);
    // A path that fails to open is still recorded, with opened false.
    EXPECT_FALSE(openedFiles()[3].opened);
    EXPECT_FALSE(wolf->earsController->isAnimationAdded("sniff"));
    EXPECT_TRUE(wolf->bodyController->isAnimationAdded("sniff"));

    PuppyPtr secondWolf = barePuppy(BODY, "varrow/husky/ears_unwritten.VR2");
    secondWolf->addAnimation("sniff");
    secondWolf->addEarsAnimation("sniff");
    EXPECT_EQ(4u, openedFiles().size());
    // The failed path stays in the ears map with an empty entry. A later puppy finds it there and
    // does not try the file again, either through addAnimation or addEarsAnimation.
    EXPECT_EQ(1u, Puppy::openedPuppyEarsAniFilesMap.count("varrow/husky/ears_unwritten_sniff.VR2"));
    EXPECT_FALSE(Puppy::openedPuppyEarsAniFilesMap["varrow/husky/ears_unwritten_sniff.VR2"]);

    // A part without a controller is skipped; the body path does not depend on the body model.
    PuppyPtr bodyOnly = barePuppy("varrow/husky/other_body.VR2", "", "");
    bodyOnly->addAnimation("bark");
    // The body path uses the med_nose stem even with a different body model.
    EXPECT_EQ("varrow/husky/med_nose_bark.VR2", openedPaths().back());
    EXPECT_EQ(5u, openedFiles().size());
}

// The stem is cut at the last dot anywhere in the path, even one inside a directory name:
// "varrow/v1.2/ears" gives "varrow/v1". A path without a dot stays whole.
TEST_F(PuppyClipFiles, StemsEndBeforeTheLastDot)
{
    PuppyPtr puppy = barePuppy(BODY, "varrow/v1.2/ears", "tail_without_dot");
    EXPECT_EQ("varrow/v1", puppy->earsFileStem);
    EXPECT_EQ("tail_without_dot", puppy->tailFileStem);
    puppy->addTailAnimation("bark");
    EXPECT_EQ("tail_without_dot_bark.VR2", openedPaths().back());
}

TEST_F(PuppyClipFiles, SequenceAndClipSoundsDiffer)
{
    PuppyPtr puppy = barePuppy("", "", "");
    struct SequenceSound {
        int sequence;
        int random;
        const char* sound;
        // draws is the number of random draws the lookup is expected to make.
        int draws;
    };
    // Some sequences choose among bark sounds by one random draw. With c.random as the drawn
    // value, sequence 20 gives Bark3 for 6 and Bark for 0, and sequence 43 gives Bark4 for 3.
    // Sequences without a sound, including out-of-range -1 and 200, give "" and draw nothing.
    const SequenceSound sequences[] = {
        {1, 0, "Confused_Sfx.wav", 0},
        {15, 0, "Drink_Sfx.wav", 0},
        {18, 0, "Eat_Sfx.wav", 0},
        {20, 6, "Bark3_Sfx.wav", 1},
        {43, 3, "Bark4_Sfx.wav", 1},
        {20, 0, "Bark_Sfx.wav", 1},
        {21, 0, "", 0},
        {40, 0, "SniffAir_Sfx.wav", 0},
        {44, 0, "", 0},
        {49, 0, "Puppy_Digging2_Sfx.wav", 0},
        {54, 0, "SitUp_and_Bark_Sfx.wav", 0},
        {55, 0, "Scratch_Sfx.wav", 0},
        {65, 0, "HappyAlt_Sfx.wav", 0},
        {47, 0, "", 0},
        {73, 0, "", 0},
        {-1, 0, "", 0},
        {200, 0, "", 0},
    };
    for (const SequenceSound& c : sequences) {
        SCOPED_TRACE(c.sequence);
        // A fresh ScriptedRandom for each case supplies c.random to any draw the lookup makes.
        ScriptedRandom random({c.random});
        EXPECT_EQ(c.sound, puppy->getAnimationAudioFile(static_cast<PuppyAnimSeqType>(c.sequence)));
        EXPECT_EQ(c.draws, ScriptedRandom::draws());
    }

    struct ClipSound {
        const char* clip;
        int random;
        const char* sound;
        int draws;
    };
    // The clip lookup is separate from the sequence lookup and case-sensitive: "Bark" and "SNIFF"
    // give "". "happy_alt" has no sound here, though sequence 65 plays HappyAlt.
    const ClipSound clips[] = {
        {"bark", 5, "Bark2_Sfx.wav", 1},
        {"bathbark", 2, "Bark3_Sfx.wav", 1},
        {"bathshake", 0, "Shake_Sfx.wav", 0},
        {"multibark", 0, "Multibark_Sfx.wav", 0},
        {"happy_alt", 0, "", 0},
        {"happy", 0, "", 0},
        {"sad", 0, "", 0},
        {"sniff", 0, "SniffAir_Sfx.wav", 0},
        {"laugh2", 0, "Giggle_Sfx.wav", 0},
        {"sit_scratch", 0, "Scratch_Sfx.wav", 0},
        {"dig_loop", 0, "Puppy_Digging2_Sfx.wav", 0},
        {"Bark", 0, "", 0},
        {"SNIFF", 0, "", 0},
        {"", 0, "", 0},
    };
    for (const ClipSound& c : clips) {
        SCOPED_TRACE(c.clip);
        ScriptedRandom random({c.random});
        EXPECT_EQ(c.sound, puppy->getAnimationAudioFile(std::string(c.clip)));
        EXPECT_EQ(c.draws, ScriptedRandom::draws());
    }
}

// Clips added from two threads at once (a state's loading thread and the main
// thread): every file is opened exactly once and each puppy gets all its clips.
TEST_F(PuppyClipFiles, ThreadsShareTheCachesSafely)
{
    // The two puppies share body and tail files but differ in ears. As a result, the two threads
    // race on the same cache entries for body and tail.
    PuppyPtr first = barePuppy();
    PuppyPtr second = barePuppy(BODY, "varrow/husky/ears_long.VR2");
    // Every sequence from 0 to 72 is added, so each thread requests every clip file its puppy
    // needs.
    auto load = [](PuppyPtr puppy) {
        for (int sequence = 0; sequence <= 72; ++sequence) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
    };
    // The loader thread and the main thread add sequences at the same time.
    std::thread loader(load, first);
    load(second);
    loader.join();

    // Each path is counted, so a file opened by both threads would show a count of 2.
    std::map<std::string, int> opens;
    for (const std::string& path : openedPaths()) {
        ++opens[path];
    }
    for (const auto& entry : opens) {
        EXPECT_EQ(1, entry.second) << entry.first;
    }
    // Both puppies, and their body and ears parts, end up with the same number of clips.
    EXPECT_EQ(first->bodyController->animations.size(), second->bodyController->animations.size());
    EXPECT_EQ(first->bodyController->animations.size(), first->earsController->animations.size());
    EXPECT_EQ(first->bodyController->animations.size(), second->earsController->animations.size());
}
