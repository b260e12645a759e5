// Writes a sample downloaded-content package for host runs with --content:
//   pack/download.json          a "Zimbrel" package listing extra/, shirt/, hat/, breed/
//   pack/images/                the package's own placeholder picture
//   extra/                      a micro-download (index 3)
//   shirt/, hat/                one clothing item each: store icon sheet, texture, callout
//                               (sounds come from make_content_sounds.sh), the hat's model
//   breed/                      one breed: icon sheet, skin and eye pictures
// Every picture is a flat colour with its item's name on it.
#include "DownloadDescriptionWriter.h"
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

void makeFolder(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

void putName(std::string& out, const std::string& name)
{
    out += static_cast<char>(name.size());
    out += name;
}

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
    makeFolder(folder + "images");
    makeFolder(folder + "metadata");
    const std::string sheet = scene + "_sheet.png";
    ContentWriters::PlaceholderImage image(128, 128, {0, 0, 0, 0});
    image.fillBox(0, 0, size, size, colour);
    image.drawLabel(label, 2, 2, size - 4, size - 4, 1, {20, 20, 20, 255});
    if (!image.writePng(folder + "images/" + sheet)) return false;
    std::string tex;
    putName(tex, sheet);
    putInt(tex, 1);
    putName(tex, sprite);
    putInt(tex, 0); // not rotated
    putInt(tex, 0);
    putInt(tex, size << 16);
    putInt(tex, 0);
    putInt(tex, size << 16);
    putInt(tex, 0);
    putInt(tex, 0);
    std::ofstream out(folder + "metadata/" + scene + ".tex", std::ios::binary);
    out.write(tex.data(), static_cast<std::streamsize>(tex.size()));
    return static_cast<bool>(out);
}

bool writeClothing(const std::string& folder, const std::string& type, const std::string& scene,
                   const std::string& label, Rgba colour, const std::string& model)
{
    ContentWriters::ClosetItemDescription item;
    item.name = label;
    item.metadata = scene;
    item.storeIcon = scene + "/icon.png";
    item.worldModel = model;
    item.worldTexture = scene + ".png";
    item.callout = scene + "_callout.ogg";
    bool ok = ContentWriters::writeDescription(folder, ContentWriters::closetDescription(type, {item}));
    ok &= writeIconSheet(folder, scene, item.storeIcon, 64, colour, label);
    ok &= ContentWriters::writeLabelledPng(folder + "images/" + item.worldTexture, 128, 128, colour, label);
    if (!model.empty()) {
        std::vector<uint8_t> bytes;
        std::string error;
        ok &= varrow_writer::WriteFixture(varrow_writer::fixture_kind::Model, varrow_writer::file_kind::Little64,
                                          bytes, nullptr, &error) &&
              varrow_writer::WriteBytes(folder + model, bytes);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_content CONTENT_FOLDER\n");
        return 2;
    }
    std::string pack = argv[1];
    if (!pack.empty() && pack.back() != '/') pack += "/";
    pack += "pack/";
    bool ok = true;

    ok &= ContentWriters::writeDescription(pack, ContentWriters::packageDescription({"extra/", "shirt/", "hat/", "breed/"}));
    makeFolder(pack + "images");
    makeFolder(pack + "audio");
    ok &= ContentWriters::writeLabelledPng(pack + "images/sample_pack.png", 128, 128, {250, 220, 120, 255},
                                           "Sample pack");

    const std::string extra = pack + "extra/";
    ok &= ContentWriters::writeDescription(extra, ContentWriters::microDownloadDescription("Sample extra", 3));
    makeFolder(extra + "images");
    ok &= ContentWriters::writeLabelledPng(extra + "images/sample_extra.png", 128, 128, {170, 220, 250, 255},
                                           "Sample extra");

    ok &= writeClothing(pack + "shirt/", "shirt", "sample_shirt", "Sample shirt", {230, 90, 90, 255}, "");
    ok &= writeClothing(pack + "hat/", "hat", "sample_hat", "Sample hat", {90, 160, 230, 255}, "sample_hat.VR2");

    const std::string breed = pack + "breed/";
    ContentWriters::BreedDescription pup;
    pup.look = {{"name", "Sample Pup"}, {"breed", "Sample Pup"}, {"skin", "sample_pup_skin.png"},
                {"eyes", "sample_pup_eyes.png"}, {"size", "med"}};
    pup.iconMetadata = "sample_pup";
    pup.iconFile = "sample_pup/icon.png";
    ok &= ContentWriters::writeDescription(breed, ContentWriters::breedDescription({pup}));
    ok &= writeIconSheet(breed, "sample_pup", pup.iconFile, 64, {200, 170, 120, 255}, "Sample Pup");
    ok &= ContentWriters::writeLabelledPng(breed + "images/sample_pup_skin.png", 256, 256, {200, 170, 120, 255},
                                           "Sample Pup skin");
    ok &= ContentWriters::writeLabelledPng(breed + "images/sample_pup_eyes.png", 128, 128, {250, 250, 250, 255},
                                           "Sample Pup eyes");

    if (!ok) {
        std::fprintf(stderr, "make_sample_content: could not write into %s\n", pack.c_str());
        return 1;
    }
    return 0;
}
