// Reads arbitrary bytes as a dress-up requirement file at every level and for a few
// requirement names, then speaks the instruction and judges a few outfits.  Checks
// that the master list starts with the three "remove" names and holds exactly the
// drawn names, that the draws stay within their counts, and that the instruction and
// the announcement hold no empty clip.
// Seeds: the sample title's three requirement files (Tools/sampletitle).

#include "FuzzDraws.h"
#include "FuzzScratch.h"

#include "DogShow/DogShowState.h"
#include "DogShow/DogShowState_Stage2.h"
#include "Progress/SnorvelPlayer.h"

#include <CJSonFile.h>
#include <CSystemData.h>
#include <Tolvane/Foundation/System.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

const std::string& scratchPath()
{
    static std::string path;
    if (path.empty()) {
        if (CSystemData::Instance()->GetCurrentTitlePath().raw().empty()) {
            CSystemData::Instance()->SetCurrentTitlePath(TOLVANE_BUILD_DIR "/SampleTitle/");
        }
        path = FuzzScratch::folder() + "requirements.json";
    }
    return path;
}

// A fresh profile as the current one.
boost::shared_ptr<Tolvane::SnorvelPlayer> newPlayer()
{
    boost::shared_ptr<Tolvane::SnorvelPlayer> player(new Tolvane::SnorvelPlayer());
    player->onNew();
    player->onReset();
    Tolvane::SnorvelPlayer::setCurrentPlayerData(player);
    return player;
}

// The show the stage belongs to, built once: it reads the title's contestants, and
// the stage only records its stars in it.  It keeps the profile it was built with.
// Neither is freed: nothing is torn down while the process exits.
boost::shared_ptr<Tolvane::SnorvelPlayer>* showPlayer = nullptr;

Tolvane::DogShowState& show()
{
    static Tolvane::DogShowState* show = [] {
        boost::shared_ptr<Tolvane::SnorvelPlayer> previous = Tolvane::SnorvelPlayer::currentPlayer;
        showPlayer = new boost::shared_ptr<Tolvane::SnorvelPlayer>(newPlayer());
        auto* built = new Tolvane::DogShowState();
        Tolvane::SnorvelPlayer::setCurrentPlayerData(previous);
        return built;
    }();
    return *show;
}

void noEmptyClip(const std::vector<std::string>& list)
{
    for (const std::string& clip : list) {
        check(!clip.empty());
    }
}

void exercise(Tolvane::DogShowState_Stage2& stage, const Zuq::CJSonFile& file, int level, int tag)
{
    using Tolvane::DogShowState_Stage2;
    stage.level = level;
    stage.colorTagIndex = tag % DogShowState_Stage2::COLOR_TAG_COUNT;
    stage.specificTagIndex = tag % DogShowState_Stage2::SPECIFIC_TAG_COUNT;
    stage.numRequiredItems = 2 + tag % 2;
    // Lists are emptied only by a matching entry: start each name afresh.
    stage.requirementSpeech.clear();
    stage.correctItems.clear();
    stage.wrongItems.clear();
    stage.masterItemList.clear();
    stage.loadDataSet(file);

    const std::vector<std::string>& master = stage.masterItemList;
    if (!master.empty()) {
        check(master.size() == 3 + stage.correctItems.size() + stage.wrongItems.size());
        check(master[0] == "remove shirt" && master[1] == "remove hat" && master[2] == "remove glasses");
        check(stage.correctItems.size() <= (level == 0 ? 10u : 1u));
        check(level == 0 ? stage.wrongItems.empty() : stage.wrongItems.size() <= 10u);
    }

    std::vector<std::string> hint;
    stage.createHintSpeechList(hint);
    noEmptyClip(hint);

    const std::vector<std::string> none;
    const std::vector<std::string>& names = stage.correctItems.empty() ? none : stage.correctItems;
    for (int outfit = 0; outfit < 3; ++outfit) {
        stage.wornShirt = outfit > 0 && !names.empty() ? names[0] : "";
        stage.wornHat = outfit > 1 ? "x" : "";
        stage.wornGlasses.clear();
        stage.feedbackSpeech.clear();
        stage.judgeOutfit();
        check(stage.stars >= 1 && stage.stars <= 3);
        noEmptyClip(stage.buildResultAnnouncement());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tolvane;
    const FuzzScratch::ForgetInputFiles forget;
    const std::string& path = scratchPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Zuq::CJSonFile file(path, 0);
    file.Load();

    DogShowState& dogShow = show();
    seedDrawsFromInput(data, size);
    // The encouragement draws follow the last ones of the program run.
    std::fill(std::begin(DogShowState_Stage2::last_rand), std::end(DogShowState_Stage2::last_rand), 0);

    boost::shared_ptr<SnorvelPlayer> previous = SnorvelPlayer::currentPlayer;
    boost::shared_ptr<SnorvelPlayer> player = newPlayer();
    {
        DogShowState_Stage2 stage(dogShow);
        for (int level = 0; level <= 4; ++level) {
            for (int tag : {0, 4, 12, 29}) {
                exercise(stage, file, level, tag);
            }
        }
    }
    SnorvelPlayer::setCurrentPlayerData(previous);
    return 0;
}
