// Feeds arbitrary save files to the player profile's load, then checks that what was
// loaded is in range and that a save and a second load give the same bytes.
// A damaged file is moved aside and must not be written over.
// An input packs up to three files: one flags byte (1 achievements.bin,
// 2 microdownloads.bin, 4 data.bin) and, for each file present in that order, a
// 2-byte little-endian length and the bytes (Tools/makesave writes the seeds).

#include "FuzzDraws.h"
#include "FuzzScratch.h"

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"

#include <CLogFile.h>
#include <CSystemData.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

const char* const FILES[3] = {"achievements.bin", "microdownloads.bin", "data.bin"};

// The player folder, set up once per process.
const std::string& saveFolder()
{
    static const std::string folder = [] {
        CSystemData* system = CSystemData::Instance();
        system->SetDataPath(FuzzScratch::folder());
        system->SetCurrentPlayer(0);
        CLogFile::Instance()->SetPath(FuzzScratch::folder() + "log.json");
        return system->GetLocalDataPath(0, system->GetCurrentGamePackageID()).raw();
    }();
    return folder;
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    Bytes bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

bool terminated(const char* field, size_t width)
{
    return std::memchr(field, 0, width) != nullptr;
}

void checkLoaded(const Tolvane::SnorvelPlayer& p)
{
    check(p.dataVersion == 63 && p.achievementsVersion == 63 && p.microDownloadsVersion == 63);
    check(p.activeSlot >= 0 && p.activeSlot <= 2);
    check(p.currentSELQuestion >= 0 && p.currentSELQuestion <= 34);
    check(p.selRingIndex >= 0 && p.selRingIndex <= 9);
    check(p.selLevel >= 1 && p.selLevel <= 4 && p.selSubLevel >= 1 && p.selSubLevel <= 4);
    check(p.mathRecordCount >= 0 && p.mathRecordCount <= 3);
    check(p.mathRoundsCounted >= 0 && p.mathRoundsCounted <= 3);
    check(p.dressUpLevel >= 0 && p.dressUpLevel <= 3);
    check(p.money >= 0 && p.money <= 999 && p.puppyPoints >= 0 && p.puppyPoints <= 999);
    check(p.lastDinosaurBone == -1 || (p.lastDinosaurBone < 36 && p.lastDinosaurBone % 3 == 0));
    check(p.lastGem == -1 || (p.lastGem >= 0 && p.lastGem < 36 && p.lastGem % 3 == 1));
    check(p.lastStuffedAnimal == -1 || (p.lastStuffedAnimal >= 0 && p.lastStuffedAnimal < 40 &&
                                        (p.lastStuffedAnimal >= 36 || p.lastStuffedAnimal % 3 == 2)));
    for (int slot = 0; slot < 3; ++slot) {
        check(p.puppySizes[slot] >= 0 && p.puppySizes[slot] <= 2);
        check(terminated(p.puppyNames[slot], 16));
        for (const auto* field : {&p.puppyBreeds, &p.puppyBodies, &p.puppyEars, &p.puppyTails, &p.puppySkins,
                                  &p.puppyEyes, &p.puppyHats, &p.puppyGlasses, &p.puppyShirts}) {
            check(terminated((*field)[slot], 128));
        }
    }
    for (int32_t value : p.savedMicroDownloadSwitches) {
        check(value >= 0 && value <= 2);
    }
}

std::vector<Bytes> loadAndSave(const std::string& folder)
{
    Tolvane::SnorvelPlayer::setCurrentPlayerData(boost::shared_ptr<Tolvane::SnorvelPlayer>());
    Tolvane::SnorvelPlayer* player = Tolvane::SnorvelPlayer::getCurrentPlayerData();
    checkLoaded(*player);
    player->save();
    std::vector<Bytes> saved;
    for (const char* name : FILES) {
        saved.push_back(readFile(folder + name));
    }
    Tolvane::SnorvelPlayer::setCurrentPlayerData(boost::shared_ptr<Tolvane::SnorvelPlayer>());
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch::ForgetInputFiles forget;
    const std::string& folder = saveFolder();
    if (size == 0) {
        return -1;
    }
    // Damaged files of the previous input were moved aside: start from an empty folder.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    seedDrawsFromInput(data, size);
    uint8_t flags = data[0];
    size_t at = 1;
    Bytes written[3];
    for (int i = 0; i < 3; ++i) {
        std::string path = folder + FILES[i];
        if ((flags & (1 << i)) == 0) {
            continue;
        }
        size_t length = 0;
        if (at + 2 <= size) {
            length = data[at] | (static_cast<size_t>(data[at + 1]) << 8);
            at += 2;
        } else {
            at = size;
        }
        length = std::min(length, size - at);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
        written[i].assign(data + at, data + at + length);
        at += length;
    }

    std::vector<Bytes> first = loadAndSave(folder);
    check(first[0].size() == 48 && first[1].size() == 56 && first[2].size() == 4296);
    // A file the load could not use is still there, beside its new one.
    for (int i = 0; i < 3; ++i) {
        const std::string aside = folder + FILES[i] + ".damaged";
        if (std::filesystem::exists(aside)) {
            check((flags & (1 << i)) != 0 && readFile(aside) == written[i]);
        }
    }
    // What was saved loads back unchanged.
    std::vector<Bytes> second = loadAndSave(folder);
    check(first == second);
    return 0;
}
