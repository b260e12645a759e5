// Writes a sample downloaded-content package for host runs with --content:
//   pack/download.json          a "Zimbrel" package listing extra/, shirt/, hat/, breed/
//   pack/images/                the package's own placeholder picture
//   extra/                      a micro-download (index 3)
//   shirt/, hat/                one clothing item each: store icon sheet, texture, callout
//                               (sounds come from make_content_sounds.sh), the hat's model
//   breed/                      one breed: icon sheet, skin and eye pictures
// Every picture is a flat colour with its item's name on it.
//
// make_sample_content --fuzz-seeds DIR writes instead the seeds of the JSON fuzz
// targets: DIR/json_records (tables, look lists, descriptions) and DIR/download_read
// (descriptions).
#include "DownloadDescriptionWriter.h"
#include "JsonRecordWriter.h"
#include "PlaceholderImageWriter.h"
#include "VarrowWriter/VarrowFixtures.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ContentWriters::Rgba;

// Calls mkdir on each prefix that ends just before a '/' and then on the whole path, so "a/b/c"
// makes "a", "a/b" and "a/b/c". Starting at 1 skips the empty prefix of a path that begins with
// '/'. mkdir's result is not checked, so folders that already exist pass quietly.
void makeFolder(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

// Writes one length byte and then the name's bytes; the cast keeps only the low byte of the size,
// so only names shorter than 256 bytes round-trip.
void putName(std::string& out, const std::string& name)
{
    out += static_cast<char>(name.size());
    out += name;
}

// Writes the value as four bytes, lowest first. The cast to uint32_t gives a negative value its
// two's-complement bytes, so -1 becomes FF FF FF FF.
void putInt(std::string& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A ".tex" sprite-sheet directory naming one sprite that covers the sheet's top-left
// size x size pixels.
bool writeIconSheet(const std::string& folder, const std::string& scene, const std::string& sprite, int size,
                    Rgba colour, const std::string& label)
{
    // Both folders are made here, and writeClothing and main rely on that: they write their own
    // pictures into "images/" only after this call.
    makeFolder(folder + "images");
    makeFolder(folder + "metadata");
    const std::string sheet = scene + "_sheet.png";
    ContentWriters::PlaceholderImage image(128, 128, {0, 0, 0, 0});
    image.fillBox(0, 0, size, size, colour);
    // The label is inset 2 pixels on each side, so size must be more than 4 to leave the label any
    // room.
    image.drawLabel(label, 2, 2, size - 4, size - 4, 1, {20, 20, 20, 255});
    // The picture is written before the directory, so a failed PNG leaves no ".tex" that names a
    // missing sheet.
    if (!image.writePng(folder + "images/" + sheet)) return false;
    std::string tex;
    putName(tex, sheet);
    putInt(tex, 1);
    putName(tex, sprite);
    putInt(tex, 0); // not rotated
    putInt(tex, 0);
    // The ints hold 0 and size alternately, with size shifted 16 bits left (64 becomes 4194304),
    // followed by two zeros.
    putInt(tex, size << 16);
    putInt(tex, 0);
    putInt(tex, size << 16);
    putInt(tex, 0);
    putInt(tex, 0);
    // Binary mode writes the bytes untranslated; the result is the stream's state after the write.
    std::ofstream out(folder + "metadata/" + scene + ".tex", std::ios::binary);
    out.write(tex.data(), static_cast<std::streamsize>(tex.size()));
    return static_cast<bool>(out);
}

bool writeClothing(const std::string& folder, const std::string& type,
                   const ContentWriters::ClosetItemDescription& item, Rgba colour)
{
    // Uses &= rather than &&, so every later step still runs after a failure and the error is
    // reported only once, by the caller.
    bool ok = ContentWriters::writeDescription(folder, ContentWriters::closetDescription(type, {item}));
    ok &= writeIconSheet(folder, item.metadata, item.storeIcon, 64, colour, item.name);
    ok &= ContentWriters::writeLabelledPng(folder + "images/" + item.worldTexture, 128, 128, colour, item.name);
    // Only items that name a model get a fixture model file, so the shirt passes "" and writes
    // none. Inside, && makes WriteBytes run only if the fixture was built.
    if (!item.worldModel.empty()) {
        std::vector<uint8_t> bytes;
        std::string error;
        ok &= varrow_writer::WriteFixture(varrow_writer::fixture_kind::Model, varrow_writer::file_kind::Little64,
                                          bytes, nullptr, &error) &&
              varrow_writer::WriteBytes(folder + item.worldModel, bytes);
    }
    return ok;
}

ContentWriters::ClosetItemDescription clothing(const std::string& scene, const std::string& label,
                                              const std::string& model)
{
    // Every file name is derived from the scene. For example, "sample_hat" gives the icon sprite
    // "sample_hat/icon.png", the texture "sample_hat.png" and the callout
    // "sample_hat_callout.ogg".
    return {label, scene, scene + "/icon.png", model, scene + ".png", scene + "_callout.ogg"};
}

ContentWriters::BreedDescription samplePup()
{
    // The skin and eye file names must match the pictures that main writes under breed/images.
    ContentWriters::BreedDescription pup;
    pup.look = {{"name", "Sample Pup"}, {"breed", "Sample Pup"}, {"skin", "sample_pup_skin.png"},
                {"eyes", "sample_pup_eyes.png"}, {"size", "med"}};
    pup.iconMetadata = "sample_pup";
    pup.iconFile = "sample_pup/icon.png";
    return pup;
}

// These names must match the subfolders that main fills under pack/. The same list also feeds
// package.json in the fuzz seeds.
const std::vector<std::string> SUBFOLDERS = {"extra/", "shirt/", "hat/", "breed/"};

int writeFuzzSeeds(std::string folder)
{
    // The folder is taken by value so a trailing '/' can be added. An empty argument stays empty,
    // so the seeds go under the current folder.
    if (!folder.empty() && folder.back() != '/') folder += "/";
    using namespace ContentWriters;
    const std::vector<std::pair<std::string, std::string>> descriptions = {
        {"package.json", packageDescription(SUBFOLDERS)},
        {"micro.json", microDownloadDescription("Sample extra", 3)},
        {"shirt.json", closetDescription("shirt", {clothing("sample_shirt", "Sample shirt", "")})},
        {"hat.json", closetDescription("hat", {clothing("sample_hat", "Sample hat", "sample_hat.VR2")})},
        {"glasses.json", closetDescription("glasses", {clothing("sample_glasses", "Sample glasses", "round.VR2"),
                                                       clothing("other_glasses", "Other glasses", "square.VR2")})},
        {"breed.json", breedDescription({samplePup()})},
    };
    bool ok = true;
    // Each description seed is written into both target folders; the table and look-list seeds
    // below go only into json_records.
    for (const char* target : {"json_records", "download_read"}) {
        makeFolder(folder + target);
        for (const auto& seed : descriptions) {
            ok &= writeText(folder + target + "/" + seed.first, seed.second);
        }
    }
    const std::string records = folder + "json_records/";
    // The seeds include an empty key and a repeated "Rex", so the fuzzer starts from these edge
    // cases.
    ok &= writeText(records + "table.json",
                    keyValueMapText({{"Rex", "rex_name.ogg"}, {"Max", "max_name.ogg"}, {"", "nameless.ogg"},
                                     {"Rex", "second_rex.ogg"}}));
    ok &= writeText(records + "looks.json",
                    lookListText({{"Rocky",
                                   {{"name", "Rocky"}, {"body", "varrow/husky/long_nose.VR2"}, {"breed", "husky"},
                                    {"ears", "varrow/husky/ears_tipped.VR2"}, {"tail", "varrow/husky/tail_med.VR2"},
                                    {"skin", "rocky_skin.png"}, {"eyes", "rocky_eyes.png"}, {"hat", "cap.VR2"},
                                    {"glasses", "round.VR2"}, {"shirt", "stripes.png"}, {"size", "large"}},
                                   {"sit", "wag", "roll"}},
                                  {"Bee", {{"name", "Bee"}, {"size", "small"}}, {}}}));
    if (!ok) {
        std::fprintf(stderr, "make_sample_content: could not write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The flag is tested before the argument count, so only exactly three arguments take this
    // path; any count other than 2 or 3 gets the usage message.
    if (argc == 3 && std::string(argv[1]) == "--fuzz-seeds") {
        return writeFuzzSeeds(argv[2]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_content CONTENT_FOLDER | --fuzz-seeds DIR\n");
        return 2;
    }
    std::string pack = argv[1];
    // Unlike the other tools, an empty argument gets no slash here, so "" gives "pack/" relative
    // to the current folder rather than "/pack/".
    if (!pack.empty() && pack.back() != '/') pack += "/";
    pack += "pack/";
    bool ok = true;

    ok &= ContentWriters::writeDescription(pack, ContentWriters::packageDescription(SUBFOLDERS));
    makeFolder(pack + "images");
    makeFolder(pack + "audio");
    ok &= ContentWriters::writeLabelledPng(pack + "images/sample_pack.png", 128, 128, {250, 220, 120, 255},
                                           "Sample pack");

    const std::string extra = pack + "extra/";
    ok &= ContentWriters::writeDescription(extra, ContentWriters::microDownloadDescription("Sample extra", 3));
    makeFolder(extra + "images");
    ok &= ContentWriters::writeLabelledPng(extra + "images/sample_extra.png", 128, 128, {170, 220, 250, 255},
                                           "Sample extra");

    // The shirt's empty model name skips the model step, while the hat writes
    // "hat/sample_hat.VR2".
    ok &= writeClothing(pack + "shirt/", "shirt", clothing("sample_shirt", "Sample shirt", ""), {230, 90, 90, 255});
    ok &= writeClothing(pack + "hat/", "hat", clothing("sample_hat", "Sample hat", "sample_hat.VR2"),
                        {90, 160, 230, 255});

    const std::string breed = pack + "breed/";
    const ContentWriters::BreedDescription pup = samplePup();
    ok &= ContentWriters::writeDescription(breed, ContentWriters::breedDescription({pup}));
    // This call must come before the next two lines, because it makes breed/images, where the skin
    // and eye pictures are written. The icon file name becomes the sprite name in
    // metadata/sample_pup.tex.
    ok &= writeIconSheet(breed, "sample_pup", pup.iconFile, 64, {200, 170, 120, 255}, "Sample Pup");
    ok &= ContentWriters::writeLabelledPng(breed + "images/sample_pup_skin.png", 256, 256, {200, 170, 120, 255},
                                           "Sample Pup skin");
    ok &= ContentWriters::writeLabelledPng(breed + "images/sample_pup_eyes.png", 128, 128, {250, 250, 250, 255},
                                           "Sample Pup eyes");

    // A single report covers every failed step, since each one above ran regardless of earlier
    // results.
    if (!ok) {
        std::fprintf(stderr, "make_sample_content: could not write into %s\n", pack.c_str());
        return 1;
    }
    return 0;
}
