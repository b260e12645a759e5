// The house's care: feeding, water and the toy box, and the pending-points award
// they share.

#include "House/HouseMenu.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Progress/BadgeName.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Shell/FixedPoint.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tolvane {

namespace {

const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const FOOD_POUR_SOUND = "Dog_food_pour_in_bowl_Sfx.ogg";
const char* const WATER_POUR_SOUND = "Water_pour_in_dish_Sfx.ogg";
const char* const TOY_HIT_SOUND = "ToyHit_Sfx_1.wav";
const char* const TOY_LANDING_SOUND = "ToyLanding_Sfx_1.wav";
const char* const FRISBEE = "toys/frisbee_red.VR2";
const double FRISBEE_HALF_ANGLE = 0.7853851318359375;

const uint32_t POUR_TO_SERVE_MS = 2000;
const uint32_t SERVED_PICTURE_MS = 1000;
const uint32_t TOY_WAIT_MS = 600;
const float TOY_SPEED_X = 0.075f;
const float TOY_TOSS_SPEED = 0.25f;
const float TOY_FRICTION = -0.00005f;
const float TOY_GRAVITY = -0.00075f;
const float TOY_REBOUND = -0.4f;
const float TOY_MIN_REBOUND = 0.05f;
const float TOY_STOP_SPEED = 0.00075f;

// The reward level of the feeding being served: 0 not hungry, 1 basic, 2 fancy.
int food_points = 0;
// 1 when the drinker was thirsty.
int water_points = 0;

} // namespace

const char* const HouseMenu::fancyFoodSpeech[6] = {"WV2_BN1721.ogg", "WV2_BN1722.ogg", "WV2_BN0699.ogg",
                                                   "WV2_BN1723.ogg", "WV2_BN1724.ogg", "WV2_BN1725.ogg"};

// ---- shared ----

std::size_t HouseMenu::carePuppyCount() const
{
    // Only indexes present in both the god's list and this menu's list count, and the count is
    // zero without a god, so the care loops never index past either list.
    return puppyGod ? std::min(puppyGod->puppies.size(), puppies.size()) : 0;
}

// Returns nullptr for -1 (the "no puppy" value used by eatingPuppy, drinkingPuppy and toyPuppy),
// for any index out of range and for an empty slot, so callers can pass these fields straight in.
PuppyAIController* HouseMenu::brainOf(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= puppies.size() || !puppies[index]) {
        return nullptr;
    }
    return puppies[index]->aiController.get();
}

// Busy codes as this file compares them: 2 while eating, 3 while drinking, 4 and 5 during toy
// play.
bool HouseMenu::anyPuppyBusy(int32_t code) const
{
    const std::size_t n = carePuppyCount();
    for (std::size_t i = 0; i < n; ++i) {
        const PuppyAIController* brain = brainOf(static_cast<int>(i));
        if (brain != nullptr && brain->busy == code) {
            return true;
        }
    }
    return false;
}

// Picks the lowest level of the given need. Because the test is a strict "<", a tie keeps the
// earlier index: levels 30 and 30 choose 0, while 40 and 20 choose 1. Returns -1 when no puppy has
// a brain.
int HouseMenu::neediestPuppy(int need) const
{
    int chosen = -1;
    int32_t lowest = 0;
    const std::size_t n = carePuppyCount();
    for (std::size_t i = 0; i < n; ++i) {
        const PuppyAIController* brain = brainOf(static_cast<int>(i));
        if (brain == nullptr) {
            continue;
        }
        const int32_t level = brain->getNeedLevel(need);
        if (chosen < 0 || level < lowest) {
            chosen = static_cast<int>(i);
            lowest = level;
        }
    }
    return chosen;
}

// Acts only with exactly two puppies. The other index is (chosen + 1) % 2, so 0 gives 1 and 1
// gives 0. If that puppy stands strictly between lo and hi on x, it is idled and sent to whichever
// spot lies away from the side the chosen puppy comes from.
void HouseMenu::moveAside(int chosen, int lo, int hi, const Vector3<tFixed>& right, const Vector3<tFixed>& left)
{
    if (!puppyGod || puppyGod->puppies.size() != 2 || puppies.size() < 2) {
        return;
    }
    const int other = (chosen + 1) % 2;
    PuppyAIController* brain = brainOf(other);
    if (brain == nullptr || !puppies[chosen]) {
        return;
    }
    const Vector3<tFixed> position = puppies[other]->localTransform.translation;
    if (!(tFixed(lo) < position.x && position.x < tFixed(hi))) {
        return;
    }
    brain->idle();
    const bool chosenLeft = puppies[chosen]->localTransform.translation.x < position.x;
    resetNav(position, chosenLeft ? right : left, other);
}

void HouseMenu::refuse()
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
    }
}

void HouseMenu::awardBadge(int badge)
{
    if (player == nullptr) {
        return;
    }
    const BadgeName::Type id = static_cast<BadgeName::Type>(badge);
    player->unlockBadge(id);
    showAchievementWindow(player->getBadgeName(id), false);
}

// The pending points are read and zeroed before being credited, so a second call for the same
// puppy adds nothing. The thresholds are compared with ">", so the three badges come at 10, 50 and
// 100 puppy points.
void HouseMenu::awardPendingPoints(int index)
{
    if (player == nullptr || index < 0 || static_cast<std::size_t>(index) >= puppies.size() || !puppies[index]) {
        return;
    }
    Puppy& puppy = *puppies[index];
    const int32_t points = puppy.pendingPoints;
    puppy.pendingPoints = 0;
    showNewTitleWindow(static_cast<AchievementTitle::Type>(player->incrementPuppyPoints(points)));
    queueEarnedBadges();
    const int thresholds[3][2] = {
        {BadgeName::PUPPY_SITTER, 9}, {BadgeName::PUPPY_CARETAKER, 49}, {BadgeName::PUPPY_CHIEF, 99}};
    for (const auto& t : thresholds) {
        if (!player->hasBadge(static_cast<BadgeName::Type>(t[0])) && player->puppyPoints > t[1]) {
            awardBadge(t[0]);
        }
    }
    // Checked after the other awards so that badges granted in this call count towards having them
    // all.
    if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
        awardBadge(BadgeName::PERFECT_SNORVEL);
    }
}

// Indexes, the chosen bag and the toy motion go back to -1 ("none"); the flags, timers, velocities
// and bounce count go back to zero.
void HouseMenu::resetCare()
{
    selectedFoodBag = -1;
    foodServed = 0;
    eatingPuppy = -1;
    foodPourTime = 0;
    waterServed = 0;
    drinkingPuppy = -1;
    waterPourTime = 0;
    toyPuppy = -1;
    toyMotion = -1;
    toyStepTime = 0;
    toyVelocityX = 0;
    toyVelocityZ = 0;
    toyBounces = 0;
}

// ---- feeding ----

void HouseMenu::foodDishCallback(const UIEventArgs& args)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // A dish touch starts a pour of the basic bag only when nothing is under way: mode 7, no food
    // served, no pour picture, no box open, no bag already chosen and no puppy eating.
    if (mode != 7 || foodServed != 0 || isShown(foodPour.get()) || anyBoxOpen() || selectedFoodBag != -1 ||
        anyPuppyBusy(2)) {
        refuse();
        return;
    }
    // With selectedFoodBag already 0, foodBagCallback skips reading a bag type from the sender and
    // consumes no bag.
    selectedFoodBag = 0;
    foodBagCallback(args);
}

void HouseMenu::foodBagCallback(const UIEventArgs& args)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // Bags also work in mode 0 at tutorial step 14.
    const bool allowedMode = mode == 7 || (mode == 0 && tutorialStep == 14);
    if (!allowedMode || foodServed != 0 || isShown(foodPour.get()) || anyBoxOpen() || anyPuppyBusy(2)) {
        refuse();
        return;
    }
    if (selectedFoodBag == -1) {
        // A bag touch carries its type in the sender's userData; types 0 to 4 are accepted, and
        // the bag is then taken from the player's item group 5.
        const int type = args.sender != nullptr ? args.sender->userData : 0;
        if (type < 0 || type > 4) {
            refuse();
            return;
        }
        selectedFoodBag = type;
        if (player != nullptr) {
            player->setOwnsItem(5, type, false);
        }
    }
    if (args.sender != nullptr && args.sender->parent != nullptr) {
        args.sender->parent->cullMode = CullingMode::ALWAYS;
    }
    if (spotNodes.size() > 2) {
        setShown(spotNodes[2], true);
    }
    setShown(foodPour, true);
    // Animation names are built from the bag number: bag 3 pushes "tip3" and then idles on
    // "pour3".
    const std::string number = std::to_string(selectedFoodBag);
    if (foodCharacter) {
        foodCharacter->pushAnimation("tip" + number);
        foodCharacter->setIdleAnimation("pour" + number);
        foodCharacter->play();
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string(FOOD_POUR_SOUND));
    }
    // The callback has no clock of its own, so the pour is stamped with lastUpdateTime; updateFood
    // measures the 2000 ms to serving from this stamp.
    foodPourTime = lastUpdateTime;
}

// Drives the feeding on each update. After the pour has shown for more than 2000 ms the food is
// served; the served picture is hidden 1000 ms after that; the feeding is counted once the eater
// reports busy 2. Returns 0 only on the update that counts the feeding, and 1 otherwise.
int HouseMenu::updateFood(unsigned int now)
{
    if (selectedFoodBag == -1) {
        return 1;
    }
    if (isShown(foodPour.get()) && foodServed == 0) {
        if (now - foodPourTime > POUR_TO_SERVE_MS) {
            serveFood(now);
        }
    } else if (isShown(foodPour.get()) && foodServed == 1) {
        if (now - foodPourTime > SERVED_PICTURE_MS) {
            setShown(foodPour, false);
            if (selectedFoodBag == 0 && !foodBagNodes.empty()) {
                setShown(foodBagNodes[0], true);
            }
        }
    }
    // brainOf(-1) yields nullptr, so this is safe before any eater is chosen.
    PuppyAIController* eater = brainOf(eatingPuppy);
    if (eatingPuppy != -1 && eater != nullptr && eater->busy == 2 && foodServed == 1) {
        countFeeding(now);
        return 0;
    }
    // The eat command was lost (the puppy was told to idle or sent elsewhere).
    if (foodServed == 1 && (eater == nullptr || !eater->isBusy())) {
        endFeeding();
    }
    return 1;
}

// Restarting foodPourTime here lets updateFood time the 1000 ms served picture from the moment of
// serving.
void HouseMenu::serveFood(unsigned int now)
{
    foodServed = 1;
    const std::string number = std::to_string(selectedFoodBag);
    if (foodCharacter) {
        foodCharacter->pushAnimation("back" + number);
        foodCharacter->setIdleAnimation("done" + number);
    }
    foodPourTime = now;

    const int eater = neediestPuppy(NEED_HUNGRY);
    eatingPuppy = eater;
    PuppyAIController* brain = brainOf(eater);
    if (brain == nullptr) {
        return; // no puppy: the next update ends the feeding
    }
    // A puppy that is not hungry earns 0. A hungry one earns 2 for a fancy bag (types 1 to 4) and
    // 1 for the basic bag. For example, bag 3 given to a hungry puppy yields 2 and the command
    // ANIM_EAT + 2.
    food_points = !brain->isHungry() ? 0 : (selectedFoodBag != 0 ? 2 : 1);
    brain->idle();
    // If the same puppy was heading for water, the drink is dropped. With waterServed at 0,
    // updateWater neither counts that drink nor ends it.
    if (drinkingPuppy == eatingPuppy) {
        waterServed = 0;
    }
    // The bowl sits at x 408. A second puppy standing between 388 and 428 is moved to 438 or 378
    // so the eater can reach it.
    moveAside(eater, 388, 428, at(438, 63, 0), at(378, 63, 0));
    if (brain->mover) {
        brain->mover->setLookAt(at(408, 53, 0));
    }
    resetNav(puppies[eater]->localTransform.translation, at(408, 55, 0), eater);
    puppies[eater]->pushCommand(static_cast<PuppyAnimSeqType>(ANIM_EAT + food_points), nullptr);
}

// Runs once the eater reports busy 2. Clearing foodServed first means later updates cannot count
// the same meal again.
void HouseMenu::countFeeding(unsigned int now)
{
    foodServed = 0;
    // Eating before the picture's 1000 ms: once the feeding is over nothing would
    // hide it, and the bowl and bags would refuse every touch.
    if (isShown(foodPour.get())) {
        setShown(foodPour, false);
        if (selectedFoodBag == 0 && !foodBagNodes.empty()) {
            setShown(foodBagNodes[0], true);
        }
    }
    awardPendingPoints(eatingPuppy);
    if (player != nullptr) {
        player->feedCount += 1;
        // Because of the else-if, at most one of the two badges is granted per feeding. A player
        // lacking both at 50 feedings gets LINE_COOK now and MASTER_CHEF on the next meal.
        if (!player->hasBadge(BadgeName::LINE_COOK) && player->feedCount > 9) {
            awardBadge(BadgeName::LINE_COOK);
        } else if (!player->hasBadge(BadgeName::MASTER_CHEF) && player->feedCount > 49) {
            awardBadge(BadgeName::MASTER_CHEF);
        }
        if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
            awardBadge(BadgeName::PERFECT_SNORVEL);
        }
    }
    // Restarts the eater's idle timer so the feeding counts as fresh activity.
    if (puppyGod && eatingPuppy >= 0 && static_cast<std::size_t>(eatingPuppy) < puppyGod->idleTimers.size()) {
        puppyGod->idleTimers[eatingPuppy] = now;
    }
    eatingPuppy = -1;
    // No food line is spoken in mode 0.
    if (mode != 0) {
        speakFoodLine();
    }
    // Cleared only after speakFoodLine, which reads the bag type.
    selectedFoodBag = -1;
}

// The basic bag speaks its line once, tracked by a tutorialsDone flag. For a fancy bag, the first
// feeding that earns 2 points adds an intro line and a pause. A random line is always queued, but
// it is spoken only on that first time or when no fancy bag (types 1 to 4 of group 5) remains, in
// which case a closing line is added.
void HouseMenu::speakFoodLine()
{
    if (player == nullptr) {
        return;
    }
    std::vector<std::string> list;
    bool speak = false;
    if (selectedFoodBag == 0) {
        if (player->tutorialsDone[Tutorials::BASIC_FOOD_LINE] == 0) {
            list.push_back("WV2_BN1718.ogg");
            player->tutorialsDone[Tutorials::BASIC_FOOD_LINE] = 1;
            speak = true;
        }
    } else {
        bool firstTime = false;
        if (player->tutorialsDone[Tutorials::FANCY_FOOD_LINE] == 0 && food_points == 2) {
            list.push_back("WV2_BN1719.ogg");
            list.push_back(HALF_SILENCE);
            player->tutorialsDone[Tutorials::FANCY_FOOD_LINE] = 1;
            firstTime = true;
        }
        // Random::next() is scaled by 2147483647 into 0 to 6 and clamped to 0 to 5. For example,
        // 1073741823 gives about 2.99, which becomes index 2.
        int i = static_cast<int>(static_cast<double>(Random::next()) / 2147483647.0 * 6.0);
        if (i > 5) {
            i = 5;
        }
        if (i < 0) {
            i = 0;
        }
        list.push_back(fancyFoodSpeech[i]);
        bool bagsLeft = false;
        for (int type = 1; type <= 4; ++type) {
            bagsLeft = bagsLeft || player->ownsItem(5, type);
        }
        if (bagsLeft) {
            speak = firstTime;
        } else {
            list.push_back(HALF_SILENCE);
            list.push_back("WV2_BN1720.ogg");
            speak = true;
        }
    }
    if (speak) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList(list);
        }
        setShown(hintSparkle, false);
    }
}

// Also used when the eat command is lost. It restores the basic bag picture, since bag 0 is reused
// rather than consumed.
void HouseMenu::endFeeding()
{
    foodServed = 0;
    eatingPuppy = -1;
    if (isShown(foodPour.get())) {
        setShown(foodPour, false);
    }
    if (selectedFoodBag == 0 && !foodBagNodes.empty()) {
        setShown(foodBagNodes[0], true);
    }
    selectedFoodBag = -1;
}

// ---- water ----

void HouseMenu::waterDishCallback(const UIEventArgs& args)
{
    // A touch on the water dish does exactly what a touch on the can does.
    waterCanCallback(args);
}

void HouseMenu::waterCanCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // Water also works in mode 0 at tutorial step 28.
    const bool allowedMode = mode == 7 || (mode == 0 && tutorialStep == 28);
    if (!allowedMode || waterServed != 0 || isShown(waterPour.get()) || anyBoxOpen() || anyPuppyBusy(3)) {
        refuse();
        return;
    }
    // Spot 4 stays hidden while the pour picture is up. updateWater, countDrink or endWater shows
    // it again.
    if (spotNodes.size() > 4) {
        setShown(spotNodes[4], false);
    }
    setShown(waterPour, true);
    if (waterCharacter) {
        waterCharacter->pushAnimation("tip");
        waterCharacter->setIdleAnimation("pour");
        waterCharacter->play();
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string(WATER_POUR_SOUND));
    }
    waterPourTime = lastUpdateTime;
}

// Follows the same cycle as updateFood: pour, serve after more than 2000 ms, hide the picture 1000
// ms later, and count the drink when the drinker reports busy 3. Returns 0 only on the update that
// counts the drink.
int HouseMenu::updateWater(unsigned int now)
{
    if (isShown(waterPour.get()) && waterServed == 0) {
        if (now - waterPourTime > POUR_TO_SERVE_MS) {
            serveWater(now);
        }
    } else if (isShown(waterPour.get()) && waterServed == 1) {
        if (now - waterPourTime > SERVED_PICTURE_MS) {
            if (spotNodes.size() > 4) {
                setShown(spotNodes[4], true);
            }
            setShown(waterPour, false);
        }
    }
    PuppyAIController* drinker = brainOf(drinkingPuppy);
    if (drinkingPuppy != -1 && drinker != nullptr && drinker->busy == 3 && waterServed == 1) {
        countDrink(now);
        return 0;
    }
    // The drink command was lost.
    if (waterServed == 1 && (drinker == nullptr || !drinker->isBusy())) {
        endWater();
    }
    return 1;
}

void HouseMenu::serveWater(unsigned int now)
{
    waterServed = 1;
    if (waterCharacter) {
        waterCharacter->pushAnimation("back");
        waterCharacter->setIdleAnimation("done");
    }
    waterPourTime = now;

    const int drinker = neediestPuppy(NEED_THIRSTY);
    drinkingPuppy = drinker;
    PuppyAIController* brain = brainOf(drinker);
    if (brain == nullptr) {
        return;
    }
    // This mirrors serveFood. A puppy picked to drink while it was the chosen eater has its
    // feeding dropped.
    if (drinkingPuppy == eatingPuppy) {
        foodServed = 0;
    }
    // The water dish sits at x 345, and any other puppy standing between 325 and 365 is moved
    // aside.
    moveAside(drinker, 325, 365, at(375, 38, 0), at(315, 38, 0));
    // A thirsty drinker earns 1, which selects ANIM_DRINK + 1.
    water_points = brain->isThirsty() ? 1 : 0;
    brain->idle();
    if (brain->mover) {
        brain->mover->setLookAt(at(345, 28, 0));
    }
    resetNav(puppies[drinker]->localTransform.translation, at(345, 30, 0), drinker);
    puppies[drinker]->pushCommand(static_cast<PuppyAnimSeqType>(ANIM_DRINK + water_points), nullptr);
}

void HouseMenu::countDrink(unsigned int now)
{
    waterServed = 0;
    // Drinking before the picture's 1000 ms: the picture would read as a new pour
    // and serve the water a second time.
    if (isShown(waterPour.get())) {
        setShown(waterPour, false);
        if (spotNodes.size() > 4) {
            setShown(spotNodes[4], true);
        }
    }
    awardPendingPoints(drinkingPuppy);
    if (player != nullptr) {
        player->waterCount += 1;
        // As with feeding, at most one of the two water badges is granted per drink.
        if (!player->hasBadge(BadgeName::WATER_CARRIER) && player->waterCount > 9) {
            awardBadge(BadgeName::WATER_CARRIER);
        } else if (!player->hasBadge(BadgeName::THIRST_QUENCHER) && player->waterCount > 49) {
            awardBadge(BadgeName::THIRST_QUENCHER);
        }
        if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
            awardBadge(BadgeName::PERFECT_SNORVEL);
        }
    }
    if (puppyGod && drinkingPuppy >= 0 && static_cast<std::size_t>(drinkingPuppy) < puppyGod->idleTimers.size()) {
        puppyGod->idleTimers[drinkingPuppy] = now;
    }
    drinkingPuppy = -1;
}

void HouseMenu::endWater()
{
    waterServed = 0;
    drinkingPuppy = -1;
    if (isShown(waterPour.get())) {
        setShown(waterPour, false);
        if (spotNodes.size() > 4) {
            setShown(spotNodes[4], true);
        }
    }
}

// ---- toys ----

void HouseMenu::toyBoxCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    const bool toyBoxShown = isShown(toyBoxWindow.get());
    // The toy box opens only in mode 7. While it is already shown, a touch is allowed even with a
    // box open, so that the touch can close it.
    if (mode != 7 || (anyBoxOpen() && !toyBoxShown)) {
        refuse();
        return;
    }
    // Opening plays the select sound followed by a spoken line. Closing plays the select sound
    // alone.
    std::vector<std::string> list(1, SELECT_SOUND);
    if (!toyBoxShown) {
        list.push_back("WV2_BN0333.ogg");
        setShown(toyBoxWindow, true);
    } else {
        setShown(toyBoxWindow, false);
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(list);
    }
}

void HouseMenu::toyBoxExitCallback(const InventoryItem*)
{
    if (!sceneReady()) {
        return;
    }
    setShown(toyBoxWindow, false);
}

// Only the frisbee model is turned. The quaternion (cos a, sin a, 0, 0) rotates it by twice
// FRISBEE_HALF_ANGLE about x, and each component is turned into a raw 16.16 value by multiplying
// by 65536.
Quaternion<tFixed> HouseMenu::toyRotation(const std::string& worldModel)
{
    if (worldModel != FRISBEE) {
        return Quaternion<tFixed>::identity();
    }
    const tFixed w = tFixed::fromRaw(static_cast<int32_t>(std::cos(FRISBEE_HALF_ANGLE) * 65536.0));
    const tFixed x = tFixed::fromRaw(static_cast<int32_t>(std::sin(FRISBEE_HALF_ANGLE) * 65536.0));
    return Quaternion<tFixed>(w, x, tFixed(0), tFixed(0));
}

void HouseMenu::toyPicked(const InventoryItem* item)
{
    if (!sceneReady() || item == nullptr || !toyNode) {
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeech(SELECT_SOUND);
    }
    // The previous toy, along with its button, is removed before the new one is loaded, so there
    // is at most one toy in the room.
    toyNode->removeAllChildren();
    setShown(toyBoxWindow, false);
    boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile("varrow/" + item->worldModel);
    if (!file) {
        // A tile without a readable model puts no toy down.
        setShown(toyNode, false);
        return;
    }
    DeformingMeshPtr mesh(new DeformingMesh(file, ""));
    toyNode->addChild(mesh);
    // The button takes the mesh's bounds, so touching the toy's shape calls toyCallback.
    ButtonPtr button(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    button->worldBound = mesh->worldBound;
    button->releaseEvent.add(this, &HouseMenu::toyCallback);
    toyNode->setRotation(toyRotation(item->worldModel));
    toyNode->setPosition(at(-255, 5, 0));
    toyNode->addChild(button);
    setShown(toyNode, true);
}

void HouseMenu::toyCallback(const UIEventArgs&)
{
    // Touches are ignored while a toy play is in progress (toyPuppy not -1).
    if (!sceneReady() || toyPuppy != -1 || !toyNode) {
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
    const int chosen = neediestPuppy(NEED_TOY);
    PuppyAIController* brain = brainOf(chosen);
    if (brain == nullptr) {
        return;
    }
    toyPuppy = chosen;
    const Vector3<tFixed> p = toyNode->localTransform.translation;
    // The puppy stops 25 units on the side of the toy away from viewCentre. With the toy at x 100
    // and the centre at 150 the target is 75, and hitToy then sends the toy towards the centre.
    const Vector3<tFixed> target(viewCentre.x >= p.x ? p.x - tFixed(25) : p.x + tFixed(25), p.y, tFixed(0));
    resetNav(puppies[chosen]->localTransform.translation, target, chosen);
    if (brain->mover) {
        brain->mover->setLookAt(p);
    }
    // One of two play commands is chosen at random. hitToy later tells the two apart by busy 4 or
    // 5.
    const PuppyAnimSeqType command = Random::next() % 2 == 0 ? ANIM_NOSE_TOY : ANIM_FLIP_TOY;
    puppies[chosen]->pushCommand(command, nullptr);
}

void HouseMenu::toyingAudioCallback(const AudioEventArgs&) {}

void HouseMenu::playToySound(const char* name)
{
    // The wav volume is lowered to 40 for this sound only and set back to 80 afterwards.
    AudioPlayer::wavVolume = 40;
    if (audioPlayer != nullptr) {
        audioPlayer->playWav(name, false);
    }
    AudioPlayer::wavVolume = 80;
}

// Busy 4 tosses the toy (motion 22, rising at TOY_TOSS_SPEED); any other busy value slides it
// along the floor (motion 23). Either way the toy moves along x away from the puppy, and the
// puppy's pending points are paid at the moment of the hit.
void HouseMenu::hitToy(unsigned int now)
{
    PuppyAIController* brain = brainOf(toyPuppy);
    playToySound(TOY_HIT_SOUND);
    if (brain->busy == 4) {
        toyMotion = 22;
        toyVelocityZ = TOY_TOSS_SPEED;
    } else {
        toyMotion = 23;
        toyVelocityZ = 0;
    }
    toyVelocityX = puppies[toyPuppy]->localTransform.translation.x < toyNode->localTransform.translation.x
                       ? TOY_SPEED_X
                       : -TOY_SPEED_X;
    awardPendingPoints(toyPuppy);
    toyStepTime = now;
}

// Returns 0 while the toy is moving and 1 otherwise. toyMotion -1 means the toy is still waiting
// to be hit; 22 means it was tossed and 23 that it is sliding.
int HouseMenu::updateToy(unsigned int now)
{
    if (toyPuppy == -1) {
        return 1;
    }
    PuppyAIController* brain = brainOf(toyPuppy);
    if (brain == nullptr || !toyNode) {
        toyPuppy = -1;
        toyMotion = -1;
        return 1;
    }
    if (toyMotion == -1) {
        // The hit lands more than 600 ms after toyStepTime, once the puppy shows a toy busy code.
        if ((brain->busy == 4 || brain->busy == 5) && now > toyStepTime + TOY_WAIT_MS) {
            hitToy(now);
        } else if (!brain->isBusy()) {
            // The toy commands were lost, or the play ended before the hit.
            toyPuppy = -1;
        }
        return 1;
    }
    // After the hit, a further 600 ms passes before the toy starts to move.
    if (now <= toyStepTime + TOY_WAIT_MS) {
        return 1;
    }

    // Moves in the room's frame, whatever the toy's own rotation.
    const int32_t stepX = static_cast<int32_t>(toyVelocityX * 65536.0f);
    // Velocities are in units per ms, converted to raw 16.16 and scaled by frameDelta. For
    // example, 0.075 becomes 4915 raw, and a 16 ms frame moves the toy 78640 raw, about 1.2 units.
    const int32_t dx = static_cast<int32_t>(frameDelta * static_cast<float>(stepX));
    const int32_t dz = static_cast<int32_t>(toyVelocityZ * frameDelta * 65536.0f);
    Vector3<tFixed> position = toyNode->localTransform.translation;
    position.x = position.x + tFixed::fromRaw(dx);
    position.z = position.z + tFixed::fromRaw(dz);
    toyNode->setPosition(position);

    const float sign = toyVelocityX > 0 ? 1.0f : -1.0f;
    // Friction reduces the speed's magnitude by 0.00005 for each ms of frameDelta.
    const float slowed = toyVelocityX + sign * (frameDelta * TOY_FRICTION);
    // Friction stops the toy; it never turns it round (long frames would otherwise
    // swing the speed across zero for ever).
    toyVelocityX = (toyVelocityX > 0 && slowed < 0) || (toyVelocityX < 0 && slowed > 0) ? 0.0f : slowed;

    // While above the floor, a tossed toy loses 0.00075 of z speed per ms. On reaching the floor
    // it is set back to z 0 and its z speed is flipped and kept at 40 percent. For example,
    // landing at -0.2 rebounds at 0.08 with a landing sound, while a rebound below 0.05, or a
    // fourth bounce, stops the toy.
    if (toyMotion == 22) {
        if (position.z.raw() > 0) {
            toyVelocityZ += frameDelta * TOY_GRAVITY;
        } else {
            ++toyBounces;
            position.z = tFixed(0);
            toyNode->setPosition(position);
            toyVelocityZ = toyVelocityZ * TOY_REBOUND;
            if (toyVelocityZ < TOY_MIN_REBOUND || toyBounces > 3) {
                toyBounces = 0;
                toyVelocityX = 0;
                toyVelocityZ = 0;
            } else {
                playToySound(TOY_LANDING_SOUND);
            }
        }
    }

    // Once the x speed is at or below the stop speed, the toy settles on the floor and toyPuppy is
    // freed, so the next touch can start a new play.
    if (std::fabs(toyVelocityX) <= TOY_STOP_SPEED) {
        toyVelocityX = 0;
        position = toyNode->localTransform.translation;
        position.z = tFixed(0);
        toyNode->setPosition(position);
        toyMotion = -1;
        toyPuppy = -1;
    }
    return 0;
}

} // namespace Tolvane
