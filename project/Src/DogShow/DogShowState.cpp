/*
 * Runs the dog show as a sequencer over `showPhase`. The constructor reads the contestant file and
 * picks two rival puppies, preferring breeds other than the player's and other than each other's.
 * Each update that gets past the leave check pushes the stage for the current phase (intro, bath,
 * dress-up, counting, results) and moves to the next phase; at PHASE_LEAVE the state pops itself.
 * The stages report stars through setResultForStage and read the contestants and dress-up clothes
 * back from this state. The clothes saved when the intro is pushed can be put back with
 * restoreOriginalClothes.
 */
#include "DogShow/DogShowState.h"

#include "DogShow/DogShowState_Intro.h"
#include "DogShow/DogShowState_Stage2.h"
#include "DogShow/DogShowState_Results.h"
#include "DogShow/DogShowState_Stage3.h"
#include "House/BathroomState.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Scene/SceneManager.h>

#include <CJSonFile.h>
#include <KavoInputTypes.h>

#include <algorithm>

namespace Tolvane {

const char* const DogShowState::CONTESTANT_FILE = "data/dogshow_puppies_map.json";
// While null, update builds the built-in stage classes; once set, the factory gets this state and
// the current phase instead. A null result pushes nothing, but the phase still advances.
DogShowState::StageFactory DogShowState::stageFactory = nullptr;

namespace {

// One entry drawn from `list` (not empty): element r mod n, the remainder unsigned.
int32_t drawFrom(const std::vector<int32_t>& list)
{
    // Casting to unsigned keeps the remainder non-negative whatever the sign of next().
    const unsigned r = static_cast<unsigned>(Random::next());
    return list[r % static_cast<unsigned>(list.size())];
}

} // namespace

DogShowState::DogShowState()
    : showPhase(PHASE_INTRO), quitShow(false), stageResults{MAX_STARS, MAX_STARS, MAX_STARS}, npcPuppyIDs{0, 0}
{
    loadContestants(System::getPath() + CONTESTANT_FILE);
}

DogShowState::~DogShowState()
{
    npcPuppiesFile.reset();
    // Also when the show never ran (the next profile save takes it).
    // The current profile: the one this state was built with, unless it was dropped.
    if (SnorvelPlayer* profile = SnorvelPlayer::currentPlayer.get()) {
        profile->firstDogShow = 0;
    }
}

void DogShowState::loadContestants(const std::string& path)
{
    npcPuppiesFile.reset(new Zuq::CJSonFile(path, 0));
    npcPuppiesFile->Load();
    // Replaced before loading, so looks from an earlier call are not kept.
    npcPuppiesMap = PuppyDataMap();
    npcPuppiesMap.load(npcPuppiesFile->GetRoot());

    std::vector<std::string> breeds;
    const Zuq::Value map = npcPuppiesFile->GetRoot()["map"];
    const uint32_t count = map.size();
    for (uint32_t i = 0; i < count; ++i) {
        // Breeds are gathered in the order of the file's "map" entries, so the ids chosen below
        // index that same list.
        breeds.push_back(getNPCPuppyData(static_cast<int>(i)).breed);
    }
    std::string playerBreed;
    if (player != nullptr) {
        // With no player, playerBreed stays empty, and only entries whose breed is empty are
        // treated as the player's.
        playerBreed = FixedText::get(player->puppyBreeds[activeSlot()]);
    }
    chooseContestants(breeds, playerBreed, npcPuppyIDs);
}

void DogShowState::chooseContestants(const std::vector<std::string>& breeds, const std::string& playerBreed,
                                     int32_t ids[2])
{
    ids[0] = 0;
    ids[1] = 0;
    // Only the first MAX_CONTESTANT_ENTRIES entries can be chosen. Example: breeds {A, B, B, C}
    // with player breed A gives candidates {1, 2, 3}. If 1 (B) is drawn first, rest drops 1 and 2
    // and leaves {3}, so ids become {1, 3}.
    const int32_t count = static_cast<int32_t>(std::min<std::size_t>(breeds.size(), MAX_CONTESTANT_ENTRIES));
    if (count == 0) {
        return;
    }
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < count; ++i) {
        if (breeds[i] != playerBreed) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        // Every entry is of the player's breed: any of them.
        for (int32_t i = 0; i < count; ++i) {
            candidates.push_back(i);
        }
    }
    ids[0] = drawFrom(candidates);
    const std::string& firstBreed = breeds[ids[0]];

    std::vector<int32_t> rest;
    for (int32_t i : candidates) {
        if (i != ids[0] && breeds[i] != firstBreed) {
            rest.push_back(i);
        }
    }
    if (rest.empty()) {
        // No third breed: the first contestant's breed again.
        for (int32_t i : candidates) {
            if (i != ids[0]) {
                rest.push_back(i);
            }
        }
    }
    if (rest.empty()) {
        // Then the player's breed.
        for (int32_t i = 0; i < count; ++i) {
            if (i != ids[0]) {
                rest.push_back(i);
            }
        }
    }
    // A file of one entry: the first contestant twice.
    ids[1] = rest.empty() ? ids[0] : drawFrom(rest);
}

// ---- lifecycle ----

void DogShowState::enter()
{
    SnorvelGameState::enter();
}

void DogShowState::load()
{
    uiManager.setActiveUIScene(uiRoot, true);
    SnorvelGameState::load();
}

void DogShowState::begin()
{
    SnorvelGameState::begin();
}

void DogShowState::exit()
{
    // The show is over: the flag goes into this last save as well, not only into
    // the next state's.
    if (isLeaving() && player != nullptr) {
        player->firstDogShow = 0;
    }
    SnorvelGameState::exit();
}

bool DogShowState::isLeaving() const
{
    return popped || popPending;
}

void DogShowState::update(unsigned int now)
{
    SnorvelGameState::update(now);
    // Setting quitShow overrides whatever phase was next, and the show leaves on this same pass.
    if (quitShow) {
        showPhase = PHASE_LEAVE;
    }
    // A stage pushed while this state's pop is under way would outlive the
    // sequencer it holds.
    if (isLeaving()) {
        return;
    }
    GameState* stage = nullptr;
    switch (showPhase) {
    case PHASE_INTRO:
        saveOriginalClothes();
        stage = stageFactory ? stageFactory(*this, showPhase) : new DogShowState_Intro(*this);
        break;
    case PHASE_BATH:
        stage = stageFactory ? stageFactory(*this, showPhase) : new BathroomState(BathroomState::DOG_SHOW, this);
        break;
    case PHASE_DRESSUP:
        stage = stageFactory ? stageFactory(*this, showPhase) : new DogShowState_Stage2(*this);
        break;
    case PHASE_COUNTING:
        stage = stageFactory ? stageFactory(*this, showPhase) : new DogShowState_Stage3(*this);
        break;
    case PHASE_RESULTS:
        stage = stageFactory ? stageFactory(*this, showPhase) : new DogShowState_Results(*this);
        break;
    case PHASE_LEAVE:
        // Returns before the increment, so showPhase stays at PHASE_LEAVE while isLeaving blocks
        // any later push.
        popGameState();
        return;
    default:
        return;
    }
    // A null stage from the factory skips the push, yet the increment below still moves past that
    // phase.
    if (stage != nullptr) {
        Application::PushGameState(stage);
    }
    ++showPhase;
}

void DogShowState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    // Any event with bit 0x100 set in buttonState ends the show at once, whatever the phase.
    if (buttons.buttonState & 0x100) {
        popGameState();
    }
}

// ---- what the stages call ----

void DogShowState::setResultForStage(const int& stage, const int& stars)
{
    // Out-of-range stages or star counts are ignored, and the previous value stays.
    if (stage < 0 || stage >= STAGE_COUNT || stars < 0 || stars > MAX_STARS) {
        return;
    }
    stageResults[stage] = stars;
}

int DogShowState::getResultForStage(int stage) const
{
    // An unknown stage reads as 0 stars, not as the MAX_STARS start value.
    return stage >= 0 && stage < STAGE_COUNT ? stageResults[stage] : 0;
}

int DogShowState::getNPCPuppyID(const int& which) const
{
    // Only 0 and 1 name a contestant; any other value gives -1.
    return which == 0 || which == 1 ? npcPuppyIDs[which] : -1;
}

PuppyData DogShowState::getNPCPuppyData(const int& index)
{
    if (!npcPuppiesFile) {
        return PuppyData();
    }
    const std::string name = npcPuppiesFile->GetRoot()["map"][index]["name"].asString();
    // Looked up without filing an empty look: the stages call this while loading.
    auto found = npcPuppiesMap.looks.find(name);
    // A name missing from the looks gives a default PuppyData.
    return found != npcPuppiesMap.looks.end() ? found->second : PuppyData();
}

void DogShowState::loadDressupClothes(boost::shared_ptr<Puppy> puppy, SceneManager& scenes)
{
    if (!puppy) {
        return;
    }
    // An empty name leaves the puppy's current item in place, so only chosen pieces are put on.
    if (!dressupHat.empty()) {
        puppy->setHat(dressupHat);
    }
    if (!dressupGlasses.empty()) {
        puppy->setGlasses(dressupGlasses);
    }
    if (!dressupShirt.empty()) {
        puppy->setShirt(scenes.getTexture(dressupShirt));
    }
}

int DogShowState::activeSlot() const
{
    // A missing player or a slot outside 0..SLOTS-1 falls back to slot 0, so the arrays indexed by
    // the callers stay in range.
    if (player == nullptr || player->activeSlot < 0 || player->activeSlot >= PlayerDataRecord::SLOTS) {
        return 0;
    }
    return player->activeSlot;
}

void DogShowState::saveOriginalClothes()
{
    if (player == nullptr) {
        return;
    }
    const int slot = activeSlot();
    // The looks are saved as text, so restoreOriginalClothes can hand them straight to the
    // player's setters.
    originalHat = FixedText::get(player->puppyHats[slot]);
    originalGlasses = FixedText::get(player->puppyGlasses[slot]);
    originalShirt = FixedText::get(player->puppyShirts[slot]);
}

void DogShowState::restoreOriginalClothes()
{
    if (player == nullptr) {
        return;
    }
    const int slot = activeSlot();
    player->setPuppyGlasses(slot, originalGlasses);
    player->setPuppyHat(slot, originalHat);
    player->setPuppyShirt(slot, originalShirt);
}

} // namespace Tolvane
