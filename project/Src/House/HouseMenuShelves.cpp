// The house's shelves and decorations: trophies won at the dog show, the last
// collectible of each kind, the friends' picture frames and the furniture colours
// of the micro-downloads; the cases and frames open their windows.

#include "House/HouseMenu.h"

#include "Dig/CollectiblesCaseWindow.h"
#include "Progress/SnorvelPlayer.h"
#include "Shell/FixedPoint.h"
#include "Windows/FriendsListWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace Tolvane {

namespace {

// Sound played when a shelf press is accepted and its window opens.
const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";

// One furniture piece with two model variants; downloadIndex selects the entry of the player's
// microDownloadSwitches that chooses between them.
struct Furniture {
    const char* first;  // switch 0 (on)
    const char* second; // switch 1 or 2
    int downloadIndex;
};

// Indexed by record 0..2 in furnitureModel and InitMicromods; each record pairs the model for
// switch 0 with the one for any other switch value.
const Furniture furni_name[3] = {
    {"varrow/house_map/star_carpet_red.VR2", "varrow/house_map/star_carpet_blue.VR2", 8},
    {"varrow/house_map/couch_purple.VR2", "varrow/house_map/couch_red.VR2", 11},
    {"varrow/house_map/curtain_green.VR2", "varrow/house_map/curtain_blue.VR2", 12}};

// Positions of collectible slots 0..2, in the order of the finds in InitCollectibles (stuffed
// animal, gem, dinosaur bone); each row is x, y, z and becomes tFixed when placed.
const float collectiblePositions[3][3] = {{65, 157, 41}, {96, 156, 41}, {80, 145, 12}};

} // namespace

const char* const HouseMenu::trophy_base = "varrow/trophies/trophy_";
const char* const HouseMenu::varrow_suffix = ".VR2";
// A collectible path is this prefix, a kind part, an image name and varrow_suffix.
const char* const HouseMenu::COLLECTIBLE_PREFIX = "varrow/collectables/collectables_";
// Trophy spots indexed by place 0..8 in three rows of three; InitTrophies fills them in place
// order.
const Vector3<tFixed> HouseMenu::_trophyPositions[9] = {at(163, 155, 40), at(194, 155, 40), at(224, 155, 39),
                                                       at(163, 155, 12), at(194, 155, 12), at(224, 155, 12),
                                                       at(163, 161, 71), at(194, 160, 71), at(224, 159, 71)};

// Attaches a mesh built from the file as a child of node. If node is null or the file does not
// open, nothing is added and the node stays as it was, so callers can still position it and add it
// to the scene.
void HouseMenu::buildModelInto(const NodePtr& node, const std::string& file)
{
    boost::shared_ptr<varrow_file> model = varrow_helper::openSceneFile(file);
    if (!node || !model) {
        return;
    }
    node->addChild(DeformingMeshPtr(new DeformingMesh(model, "")));
}

// ---- trophies ----

void HouseMenu::InitTrophies()
{
    // Every slot gets a node, even without a trophy, so placeTrophy's null check passes for each
    // filled place.
    for (NodePtr& slot : trophyModels) {
        slot.reset(new Node());
    }
    // A missing player counts as no trophies, and a negative count is clamped to zero so it cannot
    // shrink the ranges below.
    const int first = player != nullptr ? std::max(0, player->getNumTrophiesEarned(TrophyType::FIRST_PLACE)) : 0;
    const int second = player != nullptr ? std::max(0, player->getNumTrophiesEarned(TrophyType::SECOND_PLACE)) : 0;
    const int third = player != nullptr ? std::max(0, player->getNumTrophiesEarned(TrophyType::THIRD_PLACE)) : 0;
    const int total = first + second + third;
    // 1 when no trophy of any place was earned, else 0.
    noTrophies = total < 1 ? 1 : 0;
    // First-place trophies fill the lowest places, then second, then third. With 2 firsts, 1
    // second and 4 thirds: places 0–1 first, 2 second, 3–6 third, 7–8 empty. With more than nine
    // in total, the lowest-ranked trophies are the ones left out.
    for (int place = 0; place < 9; ++place) {
        if (place < first) {
            PlaceFirstPlaceTrophy(place);
        } else if (place < first + second) {
            PlaceSecondPlaceTrophy(place);
        } else if (place < total) {
            PlaceThirdPlaceTrophy(place);
        }
    }
}

void HouseMenu::placeTrophy(int place, const char* key)
{
    // A place outside 0..8, or a slot without a node, is ignored.
    if (place < 0 || place > 8 || !trophyModels[place]) {
        return;
    }
    // The path is trophy_base, the given key and varrow_suffix.
    buildModelInto(trophyModels[place], std::string(trophy_base) + key + varrow_suffix);
    trophyModels[place]->setPosition(_trophyPositions[place]);
    sceneRoot->addChild(trophyModels[place]);
}

void HouseMenu::PlaceFirstPlaceTrophy(int place)
{
    placeTrophy(place, "1-3");
}

void HouseMenu::PlaceSecondPlaceTrophy(int place)
{
    placeTrophy(place, "2-1");
}

void HouseMenu::PlaceThirdPlaceTrophy(int place)
{
    placeTrophy(place, "3-4");
}

void HouseMenu::trophyCallback(const UIEventArgs&)
{
    // Presses before the scene is ready do nothing, not even a refusal.
    if (!sceneReady()) {
        return;
    }
    // Every press that gets this far hides the hint sparkle, whether it is accepted or refused.
    setShown(hintSparkle, false);
    // Opening needs mode 7, which the tutorial code sets when a tutorial ends, no other box open
    // and an existing trophy case window; otherwise refuse is called.
    if (mode != 7 || anyBoxOpen() || !trophyCaseWindow) {
        refuse();
        return;
    }
    audioPlayer->playSfx(std::string(SELECT_SOUND));
    trophyCaseWindow->open();
}

// ---- collectibles ----

std::string HouseMenu::collectibleModel(int slot, int32_t lastFind, bool allBones)
{
    // Kind part per slot, indexed like the finds in InitCollectibles.
    static const char* const kinds[3] = {"", "gem_", "dino_"};
    // A slot outside 0..2 yields an empty name, which InitCollectibles skips.
    if (slot < 0 || slot > 2) {
        return "";
    }
    // Once every bone is collected, the bone slot shows the full skeleton, whatever the last find
    // was.
    if (slot == 2 && allBones) {
        return std::string(COLLECTIBLE_PREFIX) + "dino_" + "full" + varrow_suffix;
    }
    // A last find outside the catalogue counts as none.
    if (lastFind < 0 || lastFind >= CollectibleCatalogue::COLLECTIBLE_COUNT) {
        return "";
    }
    // Example: slot 1 with lastFind 4 gives COLLECTIBLE_PREFIX, "gem_", COLLECTIBLE_IMAGES[4] and
    // ".VR2".
    return std::string(COLLECTIBLE_PREFIX) + kinds[slot] + CollectiblesCaseWindow::COLLECTIBLE_IMAGES[lastFind] +
           varrow_suffix;
}

void HouseMenu::InitCollectibles()
{
    // Nodes exist for all three slots, but only slots with a model name are positioned and added
    // to the scene.
    for (NodePtr& slot : collectibleModels) {
        slot.reset(new Node());
    }
    // Stays 1 unless at least one slot yields a model name.
    noCollectibles = 1;
    if (player == nullptr) {
        return;
    }
    const int32_t finds[3] = {player->lastStuffedAnimal, player->lastGem, player->lastDinosaurBone};
    // Used only for slot 2, the dinosaur bone.
    const bool allBones = player->allDinosaurBonesCollected();
    for (int slot = 0; slot < 3; ++slot) {
        const std::string file = collectibleModel(slot, finds[slot], slot == 2 && allBones);
        if (file.empty()) {
            continue;
        }
        noCollectibles = 0;
        buildModelInto(collectibleModels[slot], file);
        const float* p = collectiblePositions[slot];
        collectibleModels[slot]->setPosition(Vector3<tFixed>(tFixed(p[0]), tFixed(p[1]), tFixed(p[2])));
        sceneRoot->addChild(collectibleModels[slot]);
    }
}

void HouseMenu::collectibleCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // Same gate as trophyCallback, but with the collectibles case window.
    if (mode != 7 || anyBoxOpen() || !collectiblesCaseWindow) {
        refuse();
        return;
    }
    audioPlayer->playSfx(std::string(SELECT_SOUND));
    collectiblesCaseWindow->open();
}

// ---- picture frames ----

std::string HouseMenu::frameModel(int friendIndex, int32_t friendship)
{
    char number[16];
    // Friend index 0 becomes "01" and index 9 becomes "10".
    std::snprintf(number, sizeof(number), "%02d", friendIndex + 1);
    // A non-zero friendship shows that friend's portrait; zero shows the friends_ model with the
    // same number.
    return std::string(friendship != 0 ? "varrow/house_map/portrait_" : "varrow/house_map/friends_") + number +
           varrow_suffix;
}

void HouseMenu::InitPictureFrames()
{
    noPortraits = 1;
    // All ten frames are built and added whatever the friendship; noPortraits becomes 0 as soon as
    // any friendship is non-zero.
    for (int i = 0; i < 10; ++i) {
        pictureFrames[i].reset(new Node());
        const int32_t friendship = player != nullptr ? player->friendship[i] : 0;
        if (friendship != 0) {
            noPortraits = 0;
        }
        buildModelInto(pictureFrames[i], frameModel(i, friendship));
        sceneRoot->addChild(pictureFrames[i]);
    }
}

void HouseMenu::portraitCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // Same gate as trophyCallback, but with the friends list window.
    if (mode != 7 || anyBoxOpen() || !friendsListWindow) {
        refuse();
        return;
    }
    audioPlayer->playSfx(std::string(SELECT_SOUND));
    friendsListWindow->open();
}

// ---- furniture ----

std::string HouseMenu::furnitureModel(int record, int32_t downloadSwitch)
{
    // A record outside 0..2 yields an empty path.
    if (record < 0 || record > 2) {
        return "";
    }
    // Switch 0 picks first; any other value, including 1 and 2, picks second.
    return downloadSwitch == 0 ? furni_name[record].first : furni_name[record].second;
}

void HouseMenu::InitMicromods()
{
    // One group node holds the three pieces and is added to the scene once per call.
    NodePtr group(new Node());
    // Cleared so that after each call micromodNodes holds only this call's three nodes.
    micromodNodes.clear();
    for (int record = 0; record < 3; ++record) {
        NodePtr node(new Node());
        micromodNodes.push_back(node);
        const int n = furni_name[record].downloadIndex;
        // Without a player, or with a download index out of range, the switch counts as 2, so the
        // second variant is shown. Example: record 1 with switch 0 gives couch_purple; with switch
        // 1 or 2 it gives couch_red.
        const int32_t downloadSwitch =
            player != nullptr && n >= 0 && n < SnorvelPlayer::MICRO_DOWNLOAD_COUNT ? player->microDownloadSwitches[n]
                                                                                  : 2;
        buildModelInto(node, furnitureModel(record, downloadSwitch));
        group->addChild(node);
        setShown(node, true);
    }
    sceneRoot->addChild(group);
}

} // namespace Tolvane
