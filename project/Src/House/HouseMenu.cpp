/*
 * Builds, runs and tears down the puppy house game state. load registers the scenes, resets care
 * and builds the room, props, puppies, shelves, windows and camera. begin starts the music and
 * then one of three paths: the tutorial, the second puppy's introduction, or a spoken greeting or
 * return line whose end calls startFreePlay and sets mode 7. update advances the puppy manager and
 * windows, pans and clamps the view, sets the arrows and whistle, and runs the care steps only in
 * mode 7. exit releases every scene object but keeps the view, mode, tutorialStep, freshEntry and
 * returnRoom, so a later load resumes from them.
 */
#include "House/HouseMenu.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Dig/CollectiblesCaseWindow.h"
#include "Progress/ActivityLogEvent.h"
#include "Progress/ExitReason.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Windows/FriendsListWindow.h"
#include "Windows/StoreWindow.h"
#include "Windows/TaskWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <KavoInputTypes.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tolvane {

namespace {

// getSafeXLoc tests at most 999 random candidates; on the 1000th draw it stops testing and returns
// the view centre.
const uint32_t NO_COLLISION_DRAWS = 1000;

// Registered with the scene manager at the start of load, before any sprite or character is looked
// up.
const char* const HOUSE_SCENES[3] = {"house", "store_icons", "anim2d"};

} // namespace

// Greeting for a fresh entry. begin picks one of four at random, using this table when exactly one
// puppy is held.
const char* const HouseMenu::intro_single_speech[4] = {"WV2_BN1523.ogg", "WV2_BN0282.ogg", "WV2_BN1525.ogg",
                                                       "WV2_BN1526.ogg"};
// Used for every held count other than one, zero included.
const char* const HouseMenu::intro_multiple_speech[4] = {"WV2_BN0282.ogg", "WV2_BN1524.ogg", "WV2_BN1525.ogg",
                                                         "WV2_BN1527.ogg"};
// Return from the closet (returnRoom 2): one of nine is picked at random.
const char* const HouseMenu::closet_return[9] = {"WV2_BN0796.ogg", "WV2_BN1752.ogg", "WV2_BN1525.ogg",
                                                 "WV2_BN0799.ogg", "WV2_BN1753.ogg", "WV2_BN1754.ogg",
                                                 "WV2_BN1755.ogg", "WV2_BN1756.ogg", "WV2_BN1757.ogg"};
// Spoken on any other return, so the speech list still completes and instrucAudioCallback still
// starts free play.
const char* const HouseMenu::QUARTER_SILENCE = "quarter_second_silence.ogg";
const char* const HouseMenu::MUSIC = "wv2_mus_PuppyHouse.ogg";
const char* const HouseMenu::ROOM_MODEL = "varrow/house_map/house_inside.VR2";
const char* const HouseMenu::FOOD_BAG_MODELS[5] = {
    "varrow/house_map/food_bag_stripe_05.VR2", "varrow/house_map/food_bag_crown_02.VR2",
    "varrow/house_map/food_bag_bone_01.VR2", "varrow/house_map/food_bag_heart_03.VR2",
    "varrow/house_map/food_bag_star_04.VR2"};
// One row per shelf slot, indexed in the order shelfTypes returns. The nine rows match its cap of
// nine entries.
const float HouseMenu::foodbag_pos[9][3] = {{290, 190, 38}, {315, 190, 38}, {340, 190, 38},
                                            {405, 190, 38}, {430, 190, 38}, {455, 190, 38},
                                            {410, 190, 70}, {435, 190, 70}, {460, 190, 70}};
// Each built puppy gets these sequences, then TaskWindow::TrickAnims, then sequence 64.
const int32_t HouseMenu::utility_anims[16] = {5, 6, 3, 12, 13, 14, 15, 16, 17, 18, 23, 22, 8, 37, 27, 19};
// The view x limits are raw fixed-point values compared with viewCentre.x.raw(). 510 << 16 is 510
// units in the 16.16 form that update's >> 16 implies.
const int32_t HouseMenu::VIEW_MAX_X_RAW = 510 << 16;
const int32_t HouseMenu::VIEW_MIN_X_RAW = static_cast<int32_t>(0xFE6F4CCCu);

// Static, so they outlive a house instance. begin pays the closet or bath reward only when
// dressup_point or bathe_point is non-zero.
uint8_t HouseMenu::new_food = 0;
uint8_t HouseMenu::new_toy = 0;
uint8_t HouseMenu::new_clothes = 0;
uint8_t HouseMenu::bathe_point = 0;
uint8_t HouseMenu::dressup_point = 0;

// mode 7 is free play. freshEntry 1 makes the first load set the default view. The puppy indexes
// start at -1, meaning none. lastUpdateTime 0 marks that no frame has run yet.
HouseMenu::HouseMenu()
    : toyStepTime(0), toyMotion(-1), toyVelocityX(0), toyVelocityZ(0), toyBounces(0), waterPourTime(0), waterServed(0),
      foodPourTime(0), selectedFoodBag(-1), foodServed(0), arrowSoundPlayed(0), devNeedIndex(0), lastUpdateTime(0),
      lastPromptTime(0), viewAngle(0), viewDistance(0), freshEntry(1), returnRoom(0), tutorialStep(0), trickPuppy(0),
      drinkingPuppy(-1), eatingPuppy(-1), toyPuppy(-1), mode(7), frameDelta(0), noTrophies(1), noCollectibles(1),
      noPortraits(1)
{
}

HouseMenu::~HouseMenu() {}

bool HouseMenu::sceneReady() const
{
    return isLoaded() && !exited;
}

bool HouseMenu::tutorialLineEnding()
{
    return mode == 0 && audioPlayer != nullptr && audioPlayer->isSpeechEventPending();
}

// ---- lifecycle ----

void HouseMenu::enter()
{
    // New log events on each entry; exit completes and releases both.
    gameLogEvent.reset(new GameLogEvent("DE"));
    areaLogEvent.reset(new GameAreaLogEvent("3"));
    SnorvelGameState::enter();
}

void HouseMenu::load()
{
    for (const char* scene : HOUSE_SCENES) {
        sceneManager.addSceneInfo(scene);
    }
    // The puppies are built anew without commands: no care is under way.
    resetCare();
    // The room model is shown and added to the scene before any prop or puppy.
    houseScene = varrow_helper::loadStaticScene(ROOM_MODEL);
    setShown(houseScene, true);
    sceneRoot->addChild(houseScene);

    // Only a fresh entry resets the view. A return from the bath or closet keeps the centre, angle
    // and distance left by the previous visit, because exit does not touch them.
    if (freshEntry) {
        // The default x of -300 is the centre around which InitPuppies spaces the puppies.
        viewCentre = Vector3<tFixed>(tFixed(-300), tFixed::fromRaw(0x00C26666), tFixed(20));
        viewVelocity = Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0));
        viewAngle = 1.5f;
        viewDistance = 288.0f;
    }

    InitSpots();
    InitArrows();
    InitCoins();
    InitPuppyPoints();
    InitMicromods();
    InitPuppies();
    InitTrophies();
    InitCollectibles();
    InitTrickMenu();
    InitPictureFrames();
    InitTutorialGfx();

    // The three case windows are owned here and hung on uiRoot. exit closes any that are still
    // visible before releasing them.
    trophyCaseWindow.reset(new TrophyCaseWindow(sceneManager, *audioPlayer, uiManager));
    trophyCaseWindow->load();
    uiRoot->addChild(trophyCaseWindow);
    collectiblesCaseWindow.reset(new CollectiblesCaseWindow(sceneManager, *audioPlayer, uiManager));
    collectiblesCaseWindow->load();
    uiRoot->addChild(collectiblesCaseWindow);
    friendsListWindow.reset(new FriendsListWindow(sceneManager, *audioPlayer, uiManager));
    friendsListWindow->load();
    uiRoot->addChild(friendsListWindow);

    // Runs once the view values are settled, either fresh or kept from the last visit.
    placeCamera();

    // Digit sprites start hidden. A sprite that fails to load is simply not added.
    hundredsDigit = sceneManager.getSprite(std::string("house/") + "ds_01.png", PixelFormat::RGBA4444);
    tensDigit = sceneManager.getSprite(std::string("house/") + "ds_00.png", PixelFormat::RGBA4444);
    for (const SpritePtr& digit : {hundredsDigit, tensDigit}) {
        if (digit) {
            uiRoot->addChild(digit);
            setShown(digit, false);
        }
    }

    uiManager.setActiveUIScene(root, true);
    SnorvelGameState::load();
}

// Eye and target sit symmetrically about viewCentre along (0, -sin, cos) scaled by viewDistance.
// With angle 1.5 and distance 288, s is about 287.3 and c about 20.4. The eye is then at (cx,
// cy-287.3, cz+20.4) and the target at (cx, cy+287.3, cz-20.4). Without a camera this does
// nothing.
void HouseMenu::placeCamera()
{
    if (!camera) {
        return;
    }
    const float s = std::sin(viewAngle) * viewDistance;
    const float c = std::cos(viewAngle) * viewDistance;
    const tFixed sy(s), cz(c);
    Vector3<tFixed> eye, target, up;
    // The current look-at is read only to keep its up vector, which is written back unchanged.
    camera->getLookAt(eye, target, up);
    eye = Vector3<tFixed>(viewCentre.x, viewCentre.y - sy, viewCentre.z + cz);
    target = Vector3<tFixed>(viewCentre.x, viewCentre.y + sy, viewCentre.z - cz);
    camera->setLookAt(eye, target, up);
}

void HouseMenu::begin()
{
    SnorvelGameState::begin();
    if (audioPlayer != nullptr) {
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(MUSIC, true);
    }
    // The held count comes from the puppy manager's list, not from the player's name slots.
    const std::size_t held = puppyGod ? puppyGod->puppies.size() : 0;
    // Checked in priority order. An unfinished house tutorial wins; the second puppy's
    // introduction runs only when exactly two puppies are held.
    if (player != nullptr && player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] == 0) {
        beginTutorial();
        return;
    }
    if (player != nullptr && player->tutorialsDone[Tutorials::SECOND_PUPPY_INTRO] == 0 && held == 2) {
        beginSecondPuppyIntro();
        return;
    }
    std::vector<std::string> list;
    if (freshEntry) {
        const char* const* table = held == 1 ? intro_single_speech : intro_multiple_speech;
        list.push_back(table[Random::next(4)]);
    } else if (returnRoom == 2) {
        if (dressup_point != 0) {
            payReturnReward(2);
        }
        list.push_back(closet_return[Random::next(9)]);
    } else {
        if (bathe_point != 0) {
            payReturnReward(1);
        }
        list.push_back(QUARTER_SILENCE);
    }
    // Mode 1 waits for the line to end. pupBubbleCallback can also move it to 7 before then.
    mode = 1;
    // A new list starts only when no speech is playing.
    if (audioPlayer != nullptr && !audioPlayer->isSpeechPlaying()) {
        audioPlayer->playSpeechList(
            list, new AudioPlayer::AudioEvent::MethodDelegate<HouseMenu>(this, &HouseMenu::instrucAudioCallback));
    } else {
        // The line is dropped (a reward's title is speaking): nothing would end it, so
        // the house goes on as its end would.
        startFreePlay();
    }
}

void HouseMenu::update(unsigned int now)
{
    // The first frame after load gets a delta of 0 because exit resets lastUpdateTime.
    frameDelta = lastUpdateTime == 0 ? 0.0f : static_cast<float>(now) - static_cast<float>(lastUpdateTime);

    if (puppyGod) {
        puppyGod->update(now);
    }
    if (trophyCaseWindow) {
        trophyCaseWindow->update(now);
    }
    if (collectiblesCaseWindow) {
        collectiblesCaseWindow->update(now);
    }
    if (friendsListWindow) {
        friendsListWindow->update(now);
    }
    if (trickWindow) {
        trickWindow->update(now);
    }

    // Panning and tutorial rules skip that first frame.
    if (lastUpdateTime != 0) {
        const bool speaking = audioPlayer != nullptr && audioPlayer->isSpeechPlaying();
        // In the tutorial (mode 0) the view freezes while a line plays. In any other mode it
        // always pans.
        if (mode != 0 || !speaking) {
            // This is a fixed-point multiply in 64 bits to avoid overflow. A velocity of raw 6553
            // over a 16 ms frame gives dt = 16 << 16 = 1048576. The step is then 6553 * 1048576 >>
            // 16 = 104848 raw, about 1.6 units.
            const int64_t dt = tFixed(frameDelta).raw();
            const int64_t step = (static_cast<int64_t>(viewVelocity.x.raw()) * dt) >> 16;
            viewCentre.x = tFixed::fromRaw(static_cast<int32_t>(viewCentre.x.raw() + step));
            placeCamera();
        }
        if (mode == 0) {
            updateTutorial(now);
        }
    }

    // Water, food, toy and prompts advance only in free play.
    if (mode == 7) {
        updateWater(now);
        updateFood(now);
        updateToy(now);
        updatePrompts();
    }

    // arrowButtons[0] is the left arrow and [1] the right. A missing entry yields an empty
    // pointer.
    ButtonPtr left = arrowButtons.size() > 0 ? arrowButtons[0] : ButtonPtr();
    ButtonPtr right = arrowButtons.size() > 1 ? arrowButtons[1] : ButtonPtr();
    // Outside the tutorial, both arrows are shown every frame, and the whistle is shown too except
    // in modes 10 and 11. An open pop-up hides all three and stops the pan. In the tutorial the
    // right arrow appears after step 15 and the left after step 25, and neither is hidden here.
    if (mode != 0) {
        setShown(left, true);
        setShown(right, true);
        if (mode != 10 && mode != 11) {
            setShown(whistleButton, true);
        }
        if (anyBoxOpen()) {
            setShown(left, false);
            setShown(right, false);
            setShown(whistleButton, false);
            viewVelocity.x = tFixed(0);
        }
    } else {
        if (tutorialStep > 15) {
            setShown(right, true);
        }
        if (tutorialStep > 25) {
            setShown(left, true);
        }
    }

    // Clamping comes after the show step, so at a limit the arrow pointing past it ends the frame
    // hidden. The camera is re-placed only when x actually moved.
    bool clamped = false;
    if (viewCentre.x.raw() >= VIEW_MAX_X_RAW) {
        viewCentre.x = tFixed::fromRaw(VIEW_MAX_X_RAW);
        setShown(right, false);
        clamped = true;
    }
    if (viewCentre.x.raw() <= VIEW_MIN_X_RAW) {
        viewCentre.x = tFixed::fromRaw(VIEW_MIN_X_RAW);
        setShown(left, false);
        clamped = true;
    }
    if (clamped) {
        placeCamera();
    }

    // Puppies flagged lookAtCamera face the camera eye every frame until pupMoveCallback clears
    // the flag on arrival. Only indexes present in both lists are visited.
    if (puppyGod && camera) {
        const std::size_t count = std::min(puppyGod->puppies.size(), puppies.size());
        for (std::size_t i = 0; i < count; ++i) {
            Puppy* puppy = puppies[i].get();
            if (puppy != nullptr && puppy->lookAtCamera && puppy->aiController && puppy->aiController->mover) {
                Vector3<tFixed> eye, target, up;
                camera->getLookAt(eye, target, up);
                puppy->aiController->mover->setLookAt(eye);
            }
        }
    }

    // Stamped last, so the next frame's delta covers this whole frame.
    lastUpdateTime = now;
    SnorvelGameState::update(now);
}

void HouseMenu::exit()
{
    // Releases the manager first, then every node, window and controller built in load, so the
    // next load rebuilds them all.
    puppyGod.reset();
    houseScene.reset();
    toyBoxWindow.reset();
    dogPickerWindow.reset();
    toyNode.reset();
    waterPour.reset();
    waterCharacter.reset();
    foodPour.reset();
    foodCharacter.reset();
    foodBagNodes.clear();
    arrowButtons.clear();
    micromodNodes.clear();
    spotNodes.clear();
    tutorialPointer.reset();
    tutorialSprite.reset();
    hintSparkle.reset();
    hintSparkleController.reset();
    tutorialCharacter1.reset();
    tutorialCharacter2.reset();
    tutorialController1.reset();
    tutorialController2.reset();
    coinsWindow.reset();
    coinsText.reset();
    pointsWindow.reset();
    pointsText.reset();
    whistleButton.reset();
    puppies.clear();
    for (NodePtr& model : trophyModels) {
        model.reset();
    }
    for (NodePtr& model : collectibleModels) {
        model.reset();
    }
    for (NodePtr& frame : pictureFrames) {
        frame.reset();
    }

    if (trophyCaseWindow && trophyCaseWindow->isVisible()) {
        trophyCaseWindow->close();
    }
    trophyCaseWindow.reset();
    if (collectiblesCaseWindow && collectiblesCaseWindow->isVisible()) {
        collectiblesCaseWindow->close();
    }
    collectiblesCaseWindow.reset();
    if (friendsListWindow && friendsListWindow->isVisible()) {
        friendsListWindow->close();
    }
    friendsListWindow.reset();

    if (trickWindow) {
        // An open window holds the UI scene it hid, an ancestor of its own.
        trickWindow->previousUIScene.reset();
    }
    trickWindow.reset();
    // Zeroed so the first update after the next load treats itself as the first frame.
    lastUpdateTime = 0;
    tutorialActivityEvent.reset();

    // The log events are completed last, after the scene is gone, and before the base exit.
    completeAndRelease(areaLogEvent);
    completeAndRelease(gameLogEvent);
    SnorvelGameState::exit();
}

void HouseMenu::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    // At tutorial steps 23 and 24, any touch hides the pointer.
    if (mode == 0 && (tutorialStep == 23 || tutorialStep == 24)) {
        setShown(tutorialPointer, false);
    }
    // The trick window sees the touch before the base state's handling.
    if (trickWindow) {
        trickWindow->processTouchEvent(touch);
    }
    GameState::processTouchEvent(touch);
}

bool HouseMenu::anyBoxOpen() const
{
    return isShown(friendsListWindow.get()) || isShown(toyBoxWindow.get()) || isShown(coinsWindow.get()) ||
           isShown(trophyCaseWindow.get()) || isShown(collectiblesCaseWindow.get()) ||
           isShown(pointsWindow.get()) || isShown(dogPickerWindow.get()) || isShown(trickWindow.get());
}

// ---- props ----

std::vector<std::string> HouseMenu::spotModels(int32_t toyBoxSwitch, int32_t foodBowlSwitch)
{
    // The order matters: entry i is paired with handlers[i] in InitSpots, and the two tables must
    // both stay at 14 entries.
    std::vector<std::string> files = {"varrow/house_map/toybox_yellow.VR2",     "varrow/house_map/piggybank.VR2",
                                      "varrow/house_map/food_bowl_red.VR2",     "varrow/house_map/water_bowl.VR2",
                                      "varrow/house_map/water_pitcher.VR2",     "varrow/house_map/bathroom_door.VR2",
                                      "varrow/house_map/closet_door.VR2",       "varrow/house_map/kitchen_door.VR2",
                                      "varrow/house_map/livingroom_door.VR2",   "varrow/house_map/trophy_case.VR2",
                                      "varrow/house_map/collectables_case.VR2", "varrow/house_map/picture_frames.VR2",
                                      "varrow/house_map/picture_frames2.VR2",   "varrow/house_map/fridge.VR2"};
    // Only a switch value of exactly 0 swaps the model. InitSpots passes 2 when there is no
    // player, which keeps the defaults.
    if (toyBoxSwitch == 0) {
        files[0] = "varrow/house_map/toybox_aqua.VR2";
    }
    if (foodBowlSwitch == 0) {
        files[2] = "varrow/house_map/food_bowl_green.VR2";
    }
    return files;
}

// Starts with the basic bag (type 0), then cycles types 1 to 4. Each scan past type 1 starts a new
// pass, and a type is taken while the player owns at least `pass` bags of it. The loop stops when
// four types in a row fail, or at nine entries. For counts {-,2,0,1,0} the result is {0,1,3,1};
// with no fancy bags it is {0}.
std::vector<int> HouseMenu::shelfTypes(const int counts[5])
{
    std::vector<int> types(1, 0);
    int next = 1;
    int pass = 0;
    while (types.size() < 9) {
        int accepted = -1;
        for (int k = next; k < next + 4; ++k) {
            const int type = ((k - 1) % 4) + 1;
            if (type == 1) {
                ++pass;
            }
            if (counts[type] >= pass) {
                accepted = type;
                break;
            }
        }
        if (accepted < 0) {
            break;
        }
        types.push_back(accepted);
        next = (accepted % 4) + 1;
    }
    return types;
}

NodePtr HouseMenu::makeProp(const std::string& file, const Vector3<tFixed>& position,
                            void (HouseMenu::*handler)(const UIEventArgs&), int tag)
{
    // The button has no geometry of its own. It is hit through the mesh's world bound, copied when
    // the prop is built.
    NodePtr prop(new Node());
    DeformingMeshPtr mesh(new DeformingMesh(varrow_helper::openSceneFile(file), ""));
    prop->addChild(mesh);
    ButtonPtr button(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    button->worldBound = mesh->worldBound;
    button->releaseEvent.add(this, handler);
    // userData carries the tag: 0 for room spots and the bag type for shelf bags.
    button->userData = tag;
    prop->setPosition(position);
    prop->addChild(button);
    return prop;
}

boost::shared_ptr<Billboard> HouseMenu::makePour(const std::string& name, const std::string& idle,
                                                 boost::shared_ptr<CharacterController>& controller,
                                                 const Vector3<tFixed>& offset)
{
    // The controller is created even when the character is missing, so the caller's controller
    // pointer is always set.
    boost::shared_ptr<Billboard> billboard(new Billboard(camera));
    CharacterPtr character = sceneManager.getCharacter(name);
    controller.reset(new CharacterController());
    if (character) {
        character->addController(controller);
        controller->setIdleAnimation(idle);
        billboard->addChild(character);
        character->setUniformScale(tFixed(0.5f));
    }
    billboard->movePosition(offset);
    // Hidden until a pour shows it.
    setShown(billboard, false);
    sceneRoot->addChild(billboard);
    return billboard;
}

void HouseMenu::InitSpots()
{
    NodePtr spots(new Node());
    // Without a player, switch value 2 keeps the yellow toy box and the red bowl.
    const std::vector<std::string> files = spotModels(player != nullptr ? player->microDownloadSwitches[9] : 2,
                                                      player != nullptr ? player->microDownloadSwitches[10] : 2);
    typedef void (HouseMenu::*Handler)(const UIEventArgs&);
    const Handler handlers[14] = {
        &HouseMenu::toyBoxCallback,    &HouseMenu::piggyBankCallback,   &HouseMenu::foodDishCallback,
        &HouseMenu::waterDishCallback, &HouseMenu::waterDishCallback,   &HouseMenu::bathroomCallback,
        &HouseMenu::closetCallback,    &HouseMenu::exitDoorCallback,    &HouseMenu::exitDoorCallback,
        &HouseMenu::trophyCallback,    &HouseMenu::collectibleCallback, &HouseMenu::portraitCallback,
        &HouseMenu::portraitCallback,  &HouseMenu::fridgeCallback};
    // Every spot node is placed at the origin.
    const Vector3<tFixed> origin(tFixed(0.0f), tFixed(0.0f), tFixed(0.0f));
    spotNodes.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        NodePtr prop = makeProp(files[i], origin, handlers[i], 0);
        spots->addChild(prop);
        spotNodes.push_back(prop);
    }

    waterPour = makePour("water", "pour", waterCharacter, Vector3<tFixed>(tFixed(340), tFixed(8), tFixed(5)));

    // counts[0] stays 0; shelfTypes reads only types 1 to 4.
    int counts[5] = {0, 0, 0, 0, 0};
    for (int type = 1; type <= 4; ++type) {
        counts[type] = player != nullptr ? player->getNumFoodBags(type) : 0;
    }
    const std::vector<int> shelf = shelfTypes(counts);
    foodBagNodes.clear();
    // Each slot takes its position from foodbag_pos and its model from its type, which is also the
    // button tag that foodBagCallback receives.
    for (std::size_t slot = 0; slot < shelf.size(); ++slot) {
        const Vector3<tFixed> at{tFixed(foodbag_pos[slot][0]), tFixed(foodbag_pos[slot][1]),
                                 tFixed(foodbag_pos[slot][2])};
        NodePtr bag = makeProp(FOOD_BAG_MODELS[shelf[slot]], at, &HouseMenu::foodBagCallback, shelf[slot]);
        setShown(bag, true);
        spots->addChild(bag);
        foodBagNodes.push_back(bag);
    }

    foodPour = makePour("food", "pour0", foodCharacter, Vector3<tFixed>(tFixed(400), tFixed(35), tFixed(0)));
    sceneRoot->addChild(spots);

    // The toy box starts hidden, filled from the toy list. A picked toy goes to toyPicked and
    // closing goes to toyBoxExitCallback.
    toyBoxWindow.reset(new StoreWindow(&sceneManager, audioPlayer, StoreWindow::STORE_TOY_BOX, &uiManager));
    setShown(toyBoxWindow, false);
    toyBoxWindow->addItemsFromJSON("data/toys.json");
    toyBoxWindow->updateVisibleButtons();
    toyBoxWindow->itemSelectedEvent.add(this, &HouseMenu::toyPicked);
    toyBoxWindow->exitEvent.add(this, &HouseMenu::toyBoxExitCallback);
    uiRoot->addChild(toyBoxWindow);

    toyNode.reset(new Node());
    sceneRoot->addChild(toyNode);

    // The dog picker is built last in InitSpots.
    buildDogPicker();
}

// ---- puppies ----

int HouseMenu::countNamedSlots(const char names[3][16])
{
    // strnlen bounds each read to 16 bytes, so a name without a terminator is still safe to test.
    // Every name other than exactly "+++" counts. For {"Rex","+++","+++"} the result is 1.
    int n = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const char* name = names[slot];
        if (!(strnlen(name, 16) == 3 && std::memcmp(name, "+++", 3) == 0)) {
            ++n;
        }
    }
    return n;
}

void HouseMenu::InitPuppies()
{
    puppyGod.reset(new PuppyGod());
    puppyGod->addObstacle("water", Vector2<tFixed>(tFixed(345), tFixed(28)), tFixed(0.5f));
    puppyGod->addObstacle("food", Vector2<tFixed>(tFixed(408), tFixed(408)), tFixed(1.0f));
    puppyGod->house = this;

    puppies.clear();
    // Puppies are built for indexes 0 to n-1, and building stops at the first failure. The puppies
    // list therefore holds a prefix of those indexes.
    const int n = player != nullptr ? countNamedSlots(player->puppyNames) : 0;
    for (int i = 0; i < n; ++i) {
        boost::shared_ptr<Puppy> puppy =
            player->getPlayerPuppy(audioPlayer, sceneManager, camera, i, true, true, nullptr);
        if (!puppy) {
            break;
        }
        // This centres the row on x = -300 with 80 units between puppies. For n = 3 the positions
        // are -380, -300 and -220.
        const float x = static_cast<float>(n - 1) * -40.0f - 300.0f + 80.0f * static_cast<float>(i);
        puppy->movePosition(tFixed(x), tFixed(50.0f), tFixed(0.0f));
        for (int32_t sequence : utility_anims) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
        for (int32_t sequence : TaskWindow::TrickAnims) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(64));
        sceneRoot->addChild(puppy);
        puppies.push_back(puppy);
        if (puppy->pettingButton) {
            // The petting button's userData is the puppy's index, which pupMoveCallback compares
            // with toyPuppy.
            puppy->pettingButton->userData = i;
        }
        if (puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
        puppyGod->addPuppy(puppy, sceneManager);

        PuppyAIController* brain = puppy->aiController.get();
        if (brain != nullptr) {
            // Needs do not drive moods until startFreePlay turns them back on.
            brain->setNeedsEffectMood(false);
            if (brain->needs) {
                brain->needs->bubblesDoneEvent.add(this, &HouseMenu::pupBubbleCallback);
            }
            brain->addMoveController(puppy.get(), puppy->bezierPath, puppyGod.get());
            if (brain->mover) {
                brain->mover->arrivalEvent.add(this, &HouseMenu::pupMoveCallback);
            }
            brain->setTurnRate(tFixed(80));
            brain->setArrivalRadius(tFixed(3.0f));
            brain->setSpeed(tFixed(97.5f));
            brain->setAngle(tFixed(270));
            brain->puppyCount = n;
        }
        puppy->initPetting(sceneManager, camera);
    }
    // The manager joins the scene only after every puppy is registered with it.
    sceneRoot->addChild(puppyGod);

    if (!freshEntry && !puppies.empty()) {
        // A slot without a built puppy means the first puppy.
        const int32_t active = player != nullptr ? player->activeSlot : 0;
        const std::size_t slot =
            active >= 0 && static_cast<std::size_t>(active) < puppies.size() ? static_cast<std::size_t>(active) : 0;
        // On a return, the active puppy starts at (-90, 120, 0) instead of in the row.
        puppies[slot]->setPosition(tFixed(-90), tFixed(120), tFixed(0));
    }
}

// Picks an x within 85 times range on either side of the view centre. The candidate is centre -
// half plus a random integer below k = floor(170 * range) + 1. It must be at least 40 units from
// every other built puppy; puppy `index` itself is skipped. For range 1, half is 85 and k is 171.
tFixed HouseMenu::getSafeXLoc(int index, tFixed range)
{
    const tFixed centre = viewCentre.x;
    const tFixed half = tFixed::fromRaw(range.raw() * 85);
    const int k = static_cast<int>((static_cast<int64_t>(range.raw()) * 170) >> 16) + 1;
    const std::size_t listed = puppyGod ? std::min(puppyGod->puppies.size(), puppies.size()) : 0;
    for (uint32_t draws = 1;; ++draws) {
        const tFixed x = centre - half + tFixed(Random::next(k));
        if (draws >= NO_COLLISION_DRAWS) {
            return centre;
        }
        bool clear = true;
        for (std::size_t j = 0; j < listed && clear; ++j) {
            if (static_cast<int>(j) == index || !puppies[j]) {
                continue;
            }
            const tFixed xj = puppies[j]->localTransform.translation.x;
            if (xj - tFixed(40) < x && x < xj + tFixed(40)) {
                clear = false;
            }
        }
        if (clear) {
            return x;
        }
    }
}

// Builds a three-point run path that approaches `to` from the side `from` lies on, passing 60
// units above it. For from.x 0 and to (100, 50, 0) the points are (75,110,0), (87.5,110,0) and
// (100,50,0). An out-of-range index or an empty slot is ignored.
void HouseMenu::resetNav(Vector3<tFixed> from, Vector3<tFixed> to, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= puppies.size() || !puppies[index]) {
        return;
    }
    const float s = from.x < to.x ? -25.0f : 25.0f;
    std::vector<Vector3<tFixed>> path;
    path.push_back(Vector3<tFixed>(to.x + tFixed(s), to.y + tFixed(60), to.z));
    path.push_back(Vector3<tFixed>(to.x + tFixed(s / 2.0f), to.y + tFixed(60), to.z));
    path.push_back(to);
    puppies[index]->pushCommand(ANIM_RUN, &path);
}

void HouseMenu::puppyPressCallback(const UIEventArgs& args)
{
    // Only presses on a child of a Puppy count.
    if (!sceneReady() || args.sender == nullptr || dynamic_cast<Puppy*>(args.sender->parent) == nullptr) {
        return;
    }
    // Acts only at tutorial step 5, while puppy 0's brain has busy code 9, and only when no line
    // end is pending.
    if (mode != 0 || tutorialStep != 5 || puppies.empty() || !puppies[0] || !puppies[0]->aiController ||
        puppies[0]->aiController->busy != 9 || tutorialLineEnding()) {
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList({"WV2_BN1484.ogg", "WV2_BN1485.ogg"},
                                    new AudioPlayer::AudioEvent::MethodDelegate<HouseMenu>(
                                        this, &HouseMenu::introAudioCallback));
    }
    setShown(tutorialPointer, false);
    // The step rises now and introAudioCallback raises it again when the two lines end. Puppy 0 is
    // then set to mood 0 and idled.
    ++tutorialStep;
    puppies[0]->aiController->mood = static_cast<PuppyMoodType>(0);
    puppies[0]->aiController->idle();
}

void HouseMenu::puppyReleaseCallback(const UIEventArgs& args)
{
    (void)args;
}

void HouseMenu::pupMoveCallback(const ObjectPtr object)
{
    if (!sceneReady()) {
        return;
    }
    Puppy* puppy = dynamic_cast<Puppy*>(object.get());
    if (puppy == nullptr) {
        return;
    }
    // When the toy puppy arrives doing a nose or flip toy command, the toy step's clock is set to
    // the last frame time.
    if (puppy->pettingButton && puppy->pettingButton->userData == toyPuppy && puppy->aiController) {
        const PuppyAnimSeqType command = puppy->aiController->getCurCommand();
        if (command == ANIM_NOSE_TOY || command == ANIM_FLIP_TOY) {
            toyStepTime = lastUpdateTime;
        }
    }
    puppy->lookAtCamera = false;
}

void HouseMenu::pupBubbleCallback(const ObjectPtr object)
{
    (void)object;
    if (!sceneReady()) {
        return;
    }
    // Any mode except the tutorial goes straight to free play. Unlike startFreePlay, this does not
    // turn need-driven moods back on.
    if (mode != 0) {
        mode = 7;
    }
}

void HouseMenu::instrucAudioCallback(const AudioEventArgs& args)
{
    // Only a completed line counts, and only while the scene is live.
    if (args.kind != AudioEventArgs::COMPLETED || !sceneReady()) {
        return;
    }
    startFreePlay();
}

void HouseMenu::startFreePlay()
{
    // Every built puppy's needs drive its mood again before free play starts.
    for (const boost::shared_ptr<Puppy>& puppy : puppies) {
        if (puppy && puppy->aiController) {
            puppy->aiController->setNeedsEffectMood(true);
        }
    }
    mode = 7;
}

} // namespace Tolvane
