// Writes save files through the game's own profile code.
//   makesave --data DIR [--player N] [--preset fresh|adopted|advanced] [FIELD...]
//       the three save files of player N (0-2, default 0) in DIR's player folder;
//       the fields, applied in order after the preset:
//         --looks FILE            look list (JSON "map" of looks) for --puppy
//         --puppy SLOT NAME [KEY] names save slot 0-2; with KEY its look is copied
//                                 from the look list (a key it lacks: an error)
//         --active SLOT           the active slot
//         --tutorial N            sets tutorial flag N (0-36)
//         --money N               money (and money earned) 0-999999
//         --points N              puppy points 0-999 (no title or unlockable is earned)
//         --need SLOT N SECONDS   slot 0-2's need clock N (0-10), seconds left 0-99999
//         --unlockable N          earns unlockable N (0-14)
//         --trophy N COUNT        trophy kind 0-2 earned COUNT (0-100) times
//         --friendship N VALUE    friend 0-9's friendship 0-100
//         --trick N               learned trick 0-9
//         --joke N                sets friend 0-9's joke-waiting flag
//         --sel-level L S         social-learning level 1-4 and sub-level 1-4, with the
//                                 question statuses reset as a level change leaves them
//         --sel-question N STATUS question N (1-34) status 0 not asked, 1 right, 2 wrong,
//                                 3 not in the sub-level
//   makesave --fuzz-seeds DIR
//       seeds for the save-file fuzz target: each packs up to three files as
//       one flags byte (1 achievements, 2 microdownloads, 4 data) and, for each file
//       present in that order, a 2-byte little-endian length and the bytes.

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Progress/Unlockable.h"
#include "Puppy/PuppyDataMap.h"

#include <CJSonFile.h>

#include <CLogFile.h>
#include <CSystemData.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Tolvane::FixedText;
using Tolvane::SnorvelPlayer;
using Tolvane::Tutorials;

namespace {

typedef std::vector<uint8_t> Bytes;

bool applyPreset(SnorvelPlayer& player, const std::string& preset)
{
    if (preset == "fresh") {
        return true;
    }
    if (preset != "adopted" && preset != "advanced") {
        return false;
    }
    FixedText::setCut(player.puppyNames[0], "Rex");
    FixedText::setOrRefuse(player.puppyBreeds[0], "husky");
    player.tutorialsDone[Tutorials::PUPPY_ADOPTED] = 1;
    if (preset == "adopted") {
        return true;
    }
    FixedText::setCut(player.puppyNames[1], "Daisy");
    FixedText::setOrRefuse(player.puppyBreeds[1], "jackrussell");
    FixedText::setOrRefuse(player.puppyHats[1], "varrow/hats/party_hat.VR2");
    FixedText::setOrRefuse(player.puppyShirts[0], "shirts/stripes.png");
    player.puppySizes[1] = 2;
    player.activeSlot = 1;
    player.feedCount = 12;
    player.waterCount = 9;
    player.moneyEarned = 340;
    player.money = 215;
    player.puppyPoints = 37;
    for (int i = 0; i < Tutorials::COUNT; i += 2) {
        player.tutorialsDone[i] = 1;
    }
    for (int c : {0, 1, 2, 7, 37}) {
        player.collectibles[c] = 1;
    }
    player.lastDinosaurBone = 0;
    player.lastGem = 7;
    player.lastStuffedAnimal = 37;
    player.tricksLearned[1] = player.tricksLearned[2] = 1;
    player.ownedItems[1][12] = 1;
    player.foodBags[3] = 4;
    player.trophies[0] = 2;
    player.unlockables[0] = player.unlockables[6] = player.unlockables[3] = 1;
    player.friendship[2] = 60;
    player.jokePending[2] = 1;
    player.selLevel = 2;
    player.selSubLevel = 3;
    player.selRingIndex = 4;
    player.selRing[0] = player.selRing[1] = player.selRing[2] = 1;
    player.selRing[3] = 2;
    player.selQuestionStatus[2] = 3;
    player.selQuestionStatus[7] = 1;
    player.mathRecords[0] = 4;
    player.mathRecordCount = 1;
    player.dressUpLevel = 2;
    for (int badge : {0, 3, 11, 19, 36}) {
        player.badges[badge] = 1;
    }
    player.achievements[0] = 1;
    player.microDownloadSwitches[3] = 0;
    player.microDownloadSwitches[5] = 1;
    return true;
}

void writeAll(SnorvelPlayer& player)
{
    player.onSavePlayer();
    player.onSavePersistent();
    player.onSaveAchievements();
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes pack(const Bytes* achievements, const Bytes* micro, const Bytes* data)
{
    Bytes out(1, 0);
    const Bytes* files[3] = {achievements, micro, data};
    for (int i = 0; i < 3; ++i) {
        if (files[i] == nullptr) {
            continue;
        }
        out[0] |= static_cast<uint8_t>(1 << i);
        size_t size = files[i]->size();
        out.push_back(static_cast<uint8_t>(size & 0xFF));
        out.push_back(static_cast<uint8_t>(size >> 8));
        out.insert(out.end(), files[i]->begin(), files[i]->end());
    }
    return out;
}

bool writeSeed(const std::string& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A profile with the preset applied, saved into a scratch folder.
bool saveScratch(const std::string& scratch, const std::string& preset)
{
    CSystemData* system = CSystemData::Instance();
    system->SetDataPath(scratch);
    system->SetCurrentPlayer(0);
    SnorvelPlayer player;
    player.create();
    if (!applyPreset(player, preset)) {
        return false;
    }
    writeAll(player);
    return true;
}

int writeSeeds(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    std::string scratch = folder + "/.scratch";
    CLogFile::Instance()->SetPath(scratch + "/log.json");
    bool ok = true;
    for (const char* preset : {"fresh", "adopted", "advanced"}) {
        std::filesystem::remove_all(scratch, ignored);
        ok &= saveScratch(scratch, preset);
        std::string saves = scratch + "/player0/";
        Bytes achievements = readFile(saves + "achievements.bin");
        Bytes micro = readFile(saves + "microdownloads.bin");
        Bytes data = readFile(saves + "data.bin");
        std::string base = preset;
        ok &= writeSeed(folder, base + "_all", pack(&achievements, &micro, &data));
        if (base != "advanced") {
            continue;
        }
        // The fallbacks of the load: files missing, short, or of another version.
        ok &= writeSeed(folder, base + "_data_only", pack(nullptr, nullptr, &data));
        ok &= writeSeed(folder, base + "_no_micro", pack(&achievements, nullptr, &data));
        Bytes shortData(data.begin(), data.begin() + 4100);
        ok &= writeSeed(folder, base + "_short_data", pack(&achievements, &micro, &shortData));
        Bytes oldData = data;
        oldData[0] = 62;
        ok &= writeSeed(folder, base + "_data_v62", pack(&achievements, &micro, &oldData));
        Bytes oldAchievements = achievements;
        oldAchievements[0] = 62;
        ok &= writeSeed(folder, base + "_achievements_v62", pack(&oldAchievements, &micro, &data));
    }
    std::filesystem::remove_all(scratch, ignored);
    CLogFile::Instance()->SetPath("");
    CSystemData::Instance()->Reset();
    return ok ? 0 : 1;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: makesave --data DIR [--player N] [--preset fresh|adopted|advanced] [FIELD...]\n"
                 "       fields: --looks FILE, --puppy SLOT NAME [KEY], --active SLOT, --tutorial N,\n"
                 "               --money N, --points N, --need SLOT N SECONDS, --unlockable N, --trophy N COUNT,\n"
                 "               --friendship N VALUE, --trick N, --joke N, --sel-level L S, --sel-question N STATUS\n"
                 "       makesave --fuzz-seeds DIR\n");
    return 2;
}

// A whole decimal number within [low, high].
bool number(const std::string& text, int low, int high, int& out)
{
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::atoi(text.c_str());
    return out >= low && out <= high;
}

// One field option at args[i] (its values follow); advances i past them.
// False with a message on stderr when the option or a value is refused.
bool applyField(SnorvelPlayer& player, const std::vector<std::string>& args, size_t& i, Tolvane::PuppyDataMap& looks)
{
    const std::string& option = args[i];
    auto value = [&](size_t k) -> const std::string* { return i + k < args.size() ? &args[i + k] : nullptr; };
    int a = 0;
    int b = 0;
    int c = 0;
    if (option == "--looks" && value(1)) {
        Zuq::CJSonFile file(*value(1), 0);
        if (!file.Load()) {
            std::fprintf(stderr, "makesave: cannot read the look list %s\n", value(1)->c_str());
            return false;
        }
        looks.load(file.GetRoot());
        i += 2;
        return true;
    }
    if (option == "--puppy" && value(2) && number(*value(1), 0, 2, a)) {
        FixedText::setCut(player.puppyNames[a], *value(2));
        player.tutorialsDone[Tutorials::PUPPY_ADOPTED] = 1;
        i += 2;
        if (value(1) && value(1)->compare(0, 2, "--") != 0) {
            const std::string key = *value(1);
            if (looks.looks.find(key) == looks.looks.end()) {
                std::fprintf(stderr, "makesave: the look list has no look %s\n", key.c_str());
                return false;
            }
            const Tolvane::PuppyData look = looks.getPuppyData(key);
            player.setPuppyBreed(a, look.breed);
            player.setPuppyBody(a, look.body);
            player.setPuppyEars(a, look.ears);
            player.setPuppyTail(a, look.tail);
            player.setPuppySkin(a, look.skin);
            player.setPuppyEyes(a, look.eyes);
            player.setPuppyHat(a, look.hat);
            player.setPuppyGlasses(a, look.glasses);
            player.setPuppyShirt(a, look.shirt);
            player.setPuppySize(a, look.size == "small" ? 0 : look.size == "large" ? 2 : 1);
            i += 1;
        }
        i += 1;
        return true;
    }
    if (option == "--active" && value(1) && number(*value(1), 0, 2, a)) {
        player.activeSlot = a;
    } else if (option == "--tutorial" && value(1) && number(*value(1), 0, Tutorials::COUNT - 1, a)) {
        player.tutorialsDone[a] = 1;
    } else if (option == "--money" && value(1) && number(*value(1), 0, 999999, a)) {
        player.money = a;
        player.moneyEarned = a;
    } else if (option == "--points" && value(1) && number(*value(1), 0, 999, a)) {
        player.puppyPoints = a;
    } else if (option == "--need" && value(3) && number(*value(1), 0, 2, a) && number(*value(2), 0, 10, b) &&
               number(*value(3), 0, 99999, c)) {
        player.needClocks[a][b] = c;
        i += 2;
    } else if (option == "--unlockable" && value(1) && number(*value(1), 0, 14, a)) {
        player.setUnlockedItemEarned(static_cast<Tolvane::Unlockable::Type>(a), true);
    } else if (option == "--trick" && value(1) && number(*value(1), 0, 9, a)) {
        player.tricksLearned[a] = 1;
    } else if (option == "--joke" && value(1) && number(*value(1), 0, 9, a)) {
        player.jokePending[a] = 1;
    } else if (option == "--trophy" && value(2) && number(*value(1), 0, 2, a) && number(*value(2), 0, 100, b)) {
        player.trophies[a] = static_cast<uint8_t>(b);
        i += 1;
    } else if (option == "--friendship" && value(2) && number(*value(1), 0, 9, a) && number(*value(2), 0, 100, b)) {
        player.friendship[a] = b;
        i += 1;
    } else if (option == "--sel-level" && value(2) && number(*value(1), 1, 4, a) && number(*value(2), 1, 4, b)) {
        player.selLevel = a;
        player.selSubLevel = b;
        player.selQuestion = 1;
        player.resetSELQuestionStatuses();
        i += 1;
    } else if (option == "--sel-question" && value(2) && number(*value(1), 1, 34, a) && number(*value(2), 0, 3, b)) {
        player.selQuestionStatus[a] = b;
        i += 1;
    } else {
        std::fprintf(stderr, "makesave: bad field option %s\n", option.c_str());
        return false;
    }
    i += 2;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string data;
    std::string seeds;
    std::string preset = "fresh";
    int player = 0;
    size_t fieldsFrom = args.size();
    for (size_t i = 0; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "--data" && hasValue) {
            data = args[++i];
        } else if (args[i] == "--fuzz-seeds" && hasValue) {
            seeds = args[++i];
        } else if (args[i] == "--preset" && hasValue) {
            preset = args[++i];
        } else if (args[i] == "--player" && hasValue) {
            const std::string& text = args[++i];
            if (text != "0" && text != "1" && text != "2") {
                return usage();
            }
            player = text[0] - '0';
        } else if (args[i].compare(0, 2, "--") == 0 && !data.empty()) {
            // The field options follow the set-up ones.
            fieldsFrom = i;
            break;
        } else {
            return usage();
        }
    }
    if (!seeds.empty()) {
        return writeSeeds(seeds);
    }
    if (data.empty()) {
        return usage();
    }
    if (preset != "fresh" && preset != "adopted" && preset != "advanced") {
        std::fprintf(stderr, "makesave: no preset named %s\n", preset.c_str());
        return 2;
    }
    std::filesystem::create_directories(data);
    CSystemData* system = CSystemData::Instance();
    system->SetDataPath(data);
    system->SetCurrentPlayer(player);
    CLogFile::Instance()->SetPath("/dev/null");
    SnorvelPlayer profile;
    profile.create();
    applyPreset(profile, preset);
    Tolvane::PuppyDataMap looks;
    for (size_t i = fieldsFrom; i < args.size();) {
        if (!applyField(profile, args, i, looks)) {
            return usage();
        }
    }
    writeAll(profile);
    std::string folder = profile.dataPath;
    bool written = std::filesystem::exists(profile.getPlayerDataPath()) &&
                   std::filesystem::exists(profile.getAchievementDataPath()) &&
                   std::filesystem::exists(profile.getMicroDownloadDataPath());
    if (!written) {
        std::fprintf(stderr, "makesave: could not write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s\n", folder.c_str());
    return 0;
}
