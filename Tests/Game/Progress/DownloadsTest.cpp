/*
 * Tests how a player profile takes in downloaded content: micro-downloads with their per-index
 * switches and the items they grant, packages that list subfolders, shirt, hat, glasses and breed
 * descriptions, and descriptions that are broken. Each test writes descriptions under the
 * temporary data folder and registers those folders with the platform through offer. It then loads
 * the profile with data.profile() and checks its switches, owned items, folder list and download
 * lists. save() writes microdownloads.bin, which savedSwitch reads back, and dropProfile followed
 * by profile() reloads the saved state as a later run would.
 */
#include "Progress/BreedDownload.h"
#include "Progress/ClosetItemDownload.h"
#include "Progress/SnorvelPlayer.h"

#include "DownloadDescriptionWriter.h"
#include "ScriptedRandom.h"
#include "TempPlayerData.h"

#include <CSystemData.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using ContentWriters::BreedDescription;
using ContentWriters::breedDescription;
using ContentWriters::closetDescription;
using ContentWriters::ClosetItemDescription;
using ContentWriters::microDownloadDescription;
using ContentWriters::packageDescription;
using ContentWriters::writeDescription;
using Tolvane::MicroDownloadName;
using Tolvane::SnorvelPlayer;

// category runs 1 to 4 and names ownedItems[category - 1]; item runs 0 to 31.
typedef std::vector<std::pair<int, int>> Items; // (category, item)

// The owned flags a reset profile does not set, in (category, item) order.
Items ownedBeyondReset(const SnorvelPlayer& player)
{
    // Searched linearly, so the order of these twelve pairs does not matter; anything owned
    // outside them counts as granted.
    static const Items atReset = {{1, 0}, {1, 12}, {1, 17}, {2, 0}, {2, 1}, {2, 3},
                                  {3, 0}, {3, 2},  {3, 5},  {4, 3}, {4, 6}, {4, 10}};
    // Pairs are pushed category by category, then item by item, so every expected Items in the
    // tests must be written in that order, e.g. {1, 2}, {1, 4}, {2, 2}, {3, 11}.
    Items out;
    for (int category = 1; category <= 4; ++category) {
        for (int item = 0; item < 32; ++item) {
            bool standard = std::find(atReset.begin(), atReset.end(), std::make_pair(category, item)) != atReset.end();
            // Any nonzero flag counts as owned.
            if (player.ownedItems[category - 1][item] && !standard) {
                out.push_back({category, item});
            }
        }
    }
    return out;
}

// Members are built in declaration order, random before data; random holds a single scripted 0 for
// the whole test.
class Downloads : public ::testing::Test {
protected:
    Downloads() : random({0}) {}

    // A content folder under the temporary folder, ending with "/".
    std::string folder(const std::string& name) const { return data.root() + "/content/" + name + "/"; }
    // Makes the platform list `name` as a content folder (before the profile loads).
    void offer(const std::string& name) const
    {
        // folder() ends with "/", so the slash is cut before registering: ".../content/extra/" is
        // added as ".../content/extra".
        std::string path = folder(name);
        CSystemData::Instance()->AddContentPath(path.substr(0, path.size() - 1));
    }
    int32_t savedSwitch(int index) const
    {
        // Expected layout: a 4-byte header followed by 13 four-byte switches, 4 + 13 * 4 = 56
        // bytes; index 3 sits at bytes 16 to 19.
        std::vector<uint8_t> bytes = data.read("microdownloads.bin");
        // Stays -1 when the file is missing or has any other size, so a wrong layout fails the
        // comparison instead of reading past the data.
        int32_t value = -1;
        if (bytes.size() == 56) {
            // Copied in host byte order, matching how the switches are compared in memory.
            std::memcpy(&value, &bytes[4 + 4 * index], 4);
        }
        return value;
    }

    ScriptedRandom random;
    TempPlayerData data{0};
};

TEST_F(Downloads, AFirstRunTurnsAMicroDownloadOnAndTheNextSaveKeepsIt)
{
    writeDescription(folder("extra"), microDownloadDescription("Sample extra", 3));
    offer("extra");
    SnorvelPlayer* player = data.profile();
    // Switch values seen in these tests: 0 is on, 1 is switched off by the player, 2 is a
    // micro-download never seen or not offered in this run.
    EXPECT_EQ(player->microDownloadSwitches[3], 0);
    EXPECT_TRUE(player->newMicroDownload);
    // Micro-download 3 grants exactly ownedItems[0][4].
    EXPECT_EQ(ownedBeyondReset(*player), (Items{{1, 4}}));
    // Only the offered index leaves 2; the other twelve stay at it.
    for (int i = 0; i < 13; ++i) {
        if (i != 3) {
            EXPECT_EQ(player->microDownloadSwitches[i], 2) << i;
        }
    }
    EXPECT_TRUE(player->contentFolders.empty()); // a micro-download is no package
    player->save();
    EXPECT_EQ(savedSwitch(3), 0);
    EXPECT_EQ(savedSwitch(4), 2);

    // The next run: seen before, so not new; still on.
    data.dropProfile();
    // The folder is still registered, so the reload finds micro-download 3 again, but its saved 0
    // marks it as already seen.
    player = data.profile();
    EXPECT_EQ(player->microDownloadSwitches[3], 0);
    EXPECT_FALSE(player->newMicroDownload);
    EXPECT_EQ(ownedBeyondReset(*player), (Items{{1, 4}}));

    // Its folder gone: the switch stays 2 for the run and the next save stores 2.
    CSystemData::Instance()->Reset();
    // Reset clears the registered content folders; the data path and player are set again so the
    // reload reads the same saved files with no extra folder on offer.
    CSystemData::Instance()->SetDataPath(data.root());
    CSystemData::Instance()->SetCurrentPlayer(0);
    data.dropProfile();
    player = data.profile();
    // An unoffered micro-download reads as 2 even though 0 was saved.
    EXPECT_EQ(player->microDownloadSwitches[3], 2);
    player->save();
    EXPECT_EQ(savedSwitch(3), 2);
}

TEST_F(Downloads, TogglingFollowsTheSwitchAndANeverSeenSwitchStays)
{
    writeDescription(folder("extra0"), microDownloadDescription("Three items", 0));
    writeDescription(folder("extra3"), microDownloadDescription("One item", 3));
    offer("extra0");
    offer("extra3");
    SnorvelPlayer* player = data.profile();
    // Micro-download 0 grants three items and 3 grants one; together four pairs beyond the reset
    // set.
    EXPECT_EQ(ownedBeyondReset(*player), (Items{{1, 2}, {1, 4}, {2, 2}, {3, 11}}));

    // 0 toggles to 1 and removes (1, 4); toggling again goes back to 0 and gives it back.
    player->toggleMicroDownload(MicroDownloadName::Type(3));
    EXPECT_EQ(player->microDownloadSwitches[3], 1);
    EXPECT_EQ(ownedBeyondReset(*player), (Items{{1, 2}, {2, 2}, {3, 11}}));
    player->toggleMicroDownload(MicroDownloadName::Type(3));
    EXPECT_EQ(player->microDownloadSwitches[3], 0);
    EXPECT_EQ(ownedBeyondReset(*player), (Items{{1, 2}, {1, 4}, {2, 2}, {3, 11}}));

    // Micro-download 5 was never seen: its switch stays 2 and its item is taken away.
    player->ownedItems[2][10] = 1;
    // Index 5 grants ownedItems[2][10], category 3 item 10; set by hand, it is removed, while the
    // switch itself does not leave 2.
    player->toggleMicroDownload(MicroDownloadName::Type(5));
    EXPECT_EQ(player->microDownloadSwitches[5], 2);
    EXPECT_EQ(player->ownedItems[2][10], 0);

    // Outside 0-12: nothing happens.
    player->toggleMicroDownload(MicroDownloadName::Type(13));
    // Neither 13 nor -1 changes a switch or an item, so the granted set is as before.
    player->toggleMicroDownload(MicroDownloadName::Type(-1));
    EXPECT_EQ(ownedBeyondReset(*player), (Items{{1, 2}, {1, 4}, {2, 2}, {3, 11}}));
}

TEST_F(Downloads, EachMicroDownloadSwitchesItsItems)
{
    // Indices 8 to 12 grant nothing.
    const Items table[13] = {
        {{1, 2}, {2, 2}, {3, 11}},
        {{1, 19}, {2, 19}},
        {{1, 25}},
        {{1, 4}},
        {{3, 8}},
        {{3, 10}},
        {{4, 15}},
        {{4, 2}},
        {},
        {},
        {},
        {},
        {},
    };
    SnorvelPlayer* player = data.profile();
    for (int index = 0; index < 13; ++index) {
        SCOPED_TRACE(index);
        // enableMicroDownload grants without any folder being offered; switching each index off
        // again returns to the reset set, so every index starts from the same state.
        player->enableMicroDownload(MicroDownloadName::Type(index), true);
        EXPECT_EQ(ownedBeyondReset(*player), table[index]);
        player->enableMicroDownload(MicroDownloadName::Type(index), false);
        EXPECT_EQ(ownedBeyondReset(*player), Items{});
    }
}

TEST_F(Downloads, AMicroDownloadSwitchedOffStartsOff)
{
    writeDescription(folder("extra"), microDownloadDescription("Sample extra", 3));
    offer("extra");
    SnorvelPlayer* player = data.profile();
    player->toggleMicroDownload(MicroDownloadName::Type(3));
    player->save();
    // The off state is what gets saved.
    EXPECT_EQ(savedSwitch(3), 1);

    data.dropProfile();
    player = data.profile();
    EXPECT_EQ(player->microDownloadSwitches[3], 1);
    EXPECT_FALSE(player->newMicroDownload);
    // A switch of 1 both marks the micro-download as seen and keeps its item away on load.
    EXPECT_EQ(player->ownedItems[0][4], 0); // not given back while the switch is off
}

TEST_F(Downloads, AnIndexOutsideTheSwitchesIsIgnored)
{
    for (int index : {13, -1, 1000000}) {
        // Each bad index gets its own folder: "bad13", "bad-1", "bad1000000".
        writeDescription(folder("bad" + std::to_string(index)), microDownloadDescription("Bad", index));
        offer("bad" + std::to_string(index));
    }
    SnorvelPlayer* player = data.profile();
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(player->microDownloadSwitches[i], 2) << i;
    }
    EXPECT_FALSE(player->newMicroDownload);
    // No switch, no new flag and no granted item: out-of-range indices are dropped entirely.
    EXPECT_EQ(ownedBeyondReset(*player), Items{});
}

TEST_F(Downloads, APackageTakesInItsSubfoldersInOrder)
{
    // Subfolder names end with "/" here because they are appended to the package folder unchanged.
    writeDescription(folder("pack"), packageDescription({"a/", "b/", "c/", "d/"}));
    ClosetItemDescription shirt{"Stripes", "stripes_meta", "stripes/icon.png", "", "stripes.png", "stripes.ogg"};
    ClosetItemDescription plain{"Plain", "plain_meta", "plain/icon.png", "", "plain.png", "plain.ogg"};
    writeDescription(folder("pack/a"), closetDescription("shirt", {shirt, plain}));
    BreedDescription pup;
    pup.look = {{"name", "Sample Pup"}, {"skin", "pup_skin.png"}, {"size", "small"}};
    pup.anis = {"sit", "beg"};
    pup.iconMetadata = "pup_meta";
    pup.iconFile = "pup/icon.png";
    writeDescription(folder("pack/b"), breedDescription({pup}));
    ClosetItemDescription cap{"Cap", "cap_meta", "cap/icon.png", "cap.VR2", "cap.png", "cap.ogg"};
    writeDescription(folder("pack/c"), closetDescription("hat", {cap}));
    writeDescription(folder("pack/d"), closetDescription("glasses", {cap}));
    offer("pack");
    SnorvelPlayer* player = data.profile();

    const std::string pack = folder("pack");
    // The package's own folder comes first, then each subfolder in list order.
    EXPECT_EQ(player->contentFolders,
              (std::vector<std::string>{pack, pack + "a/", pack + "b/", pack + "c/", pack + "d/"}));
    ASSERT_EQ(player->downloadedShirts.size(), 2u);
    const Tolvane::ClosetItemDownload& first = *player->downloadedShirts.front();
    EXPECT_EQ(first.folder, pack + "a/");
    EXPECT_EQ(first.getName(), "Stripes");
    EXPECT_EQ(first.getMetaData(), "stripes_meta");
    EXPECT_EQ(first.getIcon(), "stripes/icon.png");
    // An empty model string in the description is kept empty.
    EXPECT_EQ(first.getModel(), "");
    EXPECT_EQ(first.getTexture(), "stripes.png");
    EXPECT_EQ(first.getCallout(), "stripes.ogg");
    EXPECT_EQ(player->downloadedShirts.back()->getName(), "Plain");

    ASSERT_EQ(player->downloadedBreeds.size(), 1u);
    const Tolvane::BreedDownload& breed = *player->downloadedBreeds.front();
    EXPECT_EQ(breed.folder, pack + "b/");
    EXPECT_EQ(breed.look.name, "Sample Pup");
    EXPECT_EQ(breed.look.skin, "pup_skin.png");
    EXPECT_EQ(breed.look.size, "small");
    // A look key the description leaves out reads as an empty string.
    EXPECT_EQ(breed.look.body, "");
    EXPECT_EQ(breed.look.anis, (std::vector<std::string>{"sit", "beg"}));
    EXPECT_EQ(breed.iconMetadata, "pup_meta");
    EXPECT_EQ(breed.iconFile, "pup/icon.png");

    ASSERT_EQ(player->downloadedHats.size(), 1u);
    // Only the hat carries a model; the same cap description also makes the glasses in d/.
    EXPECT_EQ(player->downloadedHats.front()->getModel(), "cap.VR2");
    EXPECT_EQ(player->downloadedHats.front()->folder, pack + "c/");
    ASSERT_EQ(player->downloadedGlasses.size(), 1u);
    EXPECT_EQ(player->downloadedGlasses.front()->folder, pack + "d/");
}

TEST_F(Downloads, SubfolderNamesAreAppendedAsTheyStand)
{
    // "a" without its slash: the folder is listed as folder + "a", and its description
    // is looked for as folder + "adownload.json", which is not there.
    writeDescription(folder("pack"), packageDescription({"a", "inner/"}));
    writeDescription(folder("pack/a"), closetDescription("shirt", {{"Lost", "", "", "", "", ""}}));
    // A package inside a package is listed twice: by its parent and by itself.
    writeDescription(folder("pack/inner"), packageDescription({"s/"}));
    writeDescription(folder("pack/inner/s"), closetDescription("shirt", {{"Found", "", "", "", "", ""}}));
    offer("pack");
    SnorvelPlayer* player = data.profile();
    const std::string pack = folder("pack");
    // The second "inner/" is the inner package listing itself before its own subfolder, yet its
    // shirt is read only once.
    EXPECT_EQ(player->contentFolders,
              (std::vector<std::string>{pack, pack + "a", pack + "inner/", pack + "inner/", pack + "inner/s/"}));
    ASSERT_EQ(player->downloadedShirts.size(), 1u);
    EXPECT_EQ(player->downloadedShirts.front()->getName(), "Found");
}

TEST_F(Downloads, SubfoldersOutsideThePackageOrLeadingBackAreNotFollowed)
{
    // Names that climb out with "..", an absolute path, a link back to the package and an empty
    // name are mixed with one real subfolder.
    writeDescription(folder("pack"), packageDescription({"../x/", "/abs/", "s/../../x/", "loop/", "s/", ""}));
    writeDescription(folder("x"), closetDescription("shirt", {{"Outside", "", "", "", "", ""}}));
    writeDescription(folder("pack/s"), closetDescription("shirt", {{"Inside", "", "", "", "", ""}}));
    // The link is created without its trailing slash and points at ".", so pack/loop/ resolves to
    // the package folder itself.
    ASSERT_EQ(symlink(".", folder("pack/loop").substr(0, folder("pack/loop").size() - 1).c_str()), 0);
    offer("pack");
    offer("pack"); // listed twice by the platform: taken in once
    SnorvelPlayer* player = data.profile();
    const std::string pack = folder("pack");
    // The link and the empty name lead back to the package: listed, not read again.
    EXPECT_EQ(player->contentFolders, (std::vector<std::string>{pack, pack + "loop/", pack + "s/", pack}));
    // Only s/ is read; the shirt in x, reachable only through the climbing names, is never taken
    // in.
    ASSERT_EQ(player->downloadedShirts.size(), 1u);
    EXPECT_EQ(player->downloadedShirts.front()->getName(), "Inside");
}

TEST_F(Downloads, DescriptionsThatAddNothing)
{
    struct Case {
        const char* name;
        const char* json; // null: no description
    };
    // "Shirt" with a capital does not count as a shirt, so the type is matched with case;
    // "[\"Zimbrel\"]" is an array, not an object.
    const Case cases[] = {
        {"missing", nullptr},
        {"malformed", "{\"type\": \"shirt\", \"item_data\": ["},
        {"unknown type", "{\"type\": \"Shirt\", \"item_data\": [{\"item_name\": \"x\"}]}"},
        {"no type", "{\"item_data\": [{\"item_name\": \"x\"}]}"},
        {"not an object", "[\"Zimbrel\"]"},
        {"package without a list", "{\"type\": \"Zimbrel\", \"subdirectories\": \"a/\"}"},
        {"item_data not an array", "{\"type\": \"hat\", \"item_data\": {\"item_name\": \"x\"}}"},
    };
    // Folder names follow the case's position, so "package without a list", the sixth case, is
    // case5.
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "case" + std::to_string(n++);
        // The missing case gets no file but is offered all the same.
        if (c.json) {
            writeDescription(folder(name), c.json);
        }
        offer(name);
    }
    SnorvelPlayer* player = data.profile();
    // Only the package without a list adds its own folder.
    EXPECT_EQ(player->contentFolders, (std::vector<std::string>{folder("case5")}));
    EXPECT_TRUE(player->downloadedHats.empty());
    EXPECT_TRUE(player->downloadedShirts.empty());
    EXPECT_TRUE(player->downloadedGlasses.empty());
    EXPECT_TRUE(player->downloadedBreeds.empty());
    EXPECT_FALSE(player->newMicroDownload);
}

TEST_F(Downloads, ItemsWithMissingStringsAreStillAdded)
{
    writeDescription(folder("hats"), "{\"type\": \"hat\", \"item_data\": [{}, {\"item_name\": 5}, 7]}");
    writeDescription(folder("breeds"), "{\"type\": \"breed\", \"breed_data\": [{\"name\": \"Only a name\"}]}");
    offer("hats");
    offer("breeds");
    SnorvelPlayer* player = data.profile();
    // Each of the three entries makes a hat: an empty object, a numeric name and a bare number.
    ASSERT_EQ(player->downloadedHats.size(), 3u);
    EXPECT_EQ(player->downloadedHats.front()->getName(), "");
    // A numeric item_name is read as its text, "5".
    EXPECT_EQ((*std::next(player->downloadedHats.begin()))->getName(), "5");
    ASSERT_EQ(player->downloadedBreeds.size(), 1u);
    EXPECT_EQ(player->downloadedBreeds.front()->look.name, "Only a name");
    // A breed with only a name is kept, its other strings empty.
    EXPECT_EQ(player->downloadedBreeds.front()->iconFile, "");
}

TEST_F(Downloads, TheSampleContentPackage)
{
    // Points at the sample package in the build tree instead of a temporary folder.
    CSystemData::Instance()->AddContentPath(std::string(TOLVANE_BUILD_DIR) + "/SampleContent/pack");
    SnorvelPlayer* player = data.profile();
    const std::string pack = std::string(TOLVANE_BUILD_DIR) + "/SampleContent/pack/";
    EXPECT_EQ(player->contentFolders,
              (std::vector<std::string>{pack, pack + "extra/", pack + "shirt/", pack + "hat/", pack + "breed/"}));
    EXPECT_EQ(player->microDownloadSwitches[3], 0);
    EXPECT_TRUE(player->newMicroDownload);
    ASSERT_EQ(player->downloadedShirts.size(), 1u);
    ASSERT_EQ(player->downloadedHats.size(), 1u);
    ASSERT_EQ(player->downloadedBreeds.size(), 1u);
    EXPECT_TRUE(player->downloadedGlasses.empty());
    // Every file the descriptions name is in the package.
    const Tolvane::ClosetItemDownload& hat = *player->downloadedHats.front();
    // The hat's model is looked for directly in its folder, with no subfolder.
    EXPECT_EQ(access((hat.folder + hat.getModel()).c_str(), R_OK), 0);
    for (const auto& item : {player->downloadedShirts.front(), player->downloadedHats.front()}) {
        // Textures are under images/, metadata under metadata/ with ".tex" appended, callouts
        // under audio/; access returns 0 when the file can be read.
        EXPECT_EQ(access((item->folder + "images/" + item->getTexture()).c_str(), R_OK), 0) << item->getTexture();
        EXPECT_EQ(access((item->folder + "metadata/" + item->getMetaData() + ".tex").c_str(), R_OK), 0);
        EXPECT_EQ(access((item->folder + "audio/" + item->getCallout()).c_str(), R_OK), 0) << item->getCallout();
    }
    const Tolvane::BreedDownload& breed = *player->downloadedBreeds.front();
    EXPECT_EQ(breed.look.name, "Sample Pup");
    // The breed's skin and icon metadata follow the same images/ and metadata/ layout.
    EXPECT_EQ(access((breed.folder + "images/" + breed.look.skin).c_str(), R_OK), 0);
    EXPECT_EQ(access((breed.folder + "metadata/" + breed.iconMetadata + ".tex").c_str(), R_OK), 0);
}

} // namespace
