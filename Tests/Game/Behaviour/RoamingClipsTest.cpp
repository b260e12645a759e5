// The sample title's puppy carries every clip the roaming states and the house's
// play scenes push, for its body, tail and each of its ears.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(SamplePuppyClips, EveryClipOfTheRoamingStatesAndPlayScenesIsThere)
{
    const std::string folder = TOLVANE_BUILD_DIR "/SampleTitle/varrow/husky/";
    const char* const clips[] = {// park idle and wander
                                 "idle", "run", "from_chew", "chew_loop", "to_chew", "from_sit", "sit_loop", "to_sit",
                                 "dance", "sniff", "bark", "playbow", "from_chasetail", "chasetail_loop",
                                 "to_chasetail",
                                 // house play scenes and toy play
                                 "surprised", "laugh1", "to_situp", "situp_bark", "from_situp", "nose_toy", "flip_toy"};
    for (const char* part : {"med_nose_", "tail_med_", "ears_tipped_", "ears_long_", "ears_floppy_"}) {
        for (const char* clip : clips) {
            const std::string path = folder + part + clip + ".VR2";
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        }
    }
}
