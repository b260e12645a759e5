/*
 * Runs the town map state. load builds the landscape, one touch button per spot model, the
 * meeting-spot hydrants and the sparkles, and each update counts quiet time, moves the props, runs
 * the tour step and advances any camera glide. A spot touch goes through touchSpot, which records
 * pendingSpot and plays the select sound. That sound's callback speaks the spot's line and zooms
 * to the close view, and update pushes the spot's state once the glide and the speech are over.
 * begin chooses tour part one, tour part two, the adoption suggestion or a random prompt; the
 * prompt's end returns the map to MODE_INPUT.
 */
#include "Town/MainMap.h"

#include "Developer/CheatMenuState.h"
#include "Dig/DigSpotState.h"
#include "DogShow/DogShowState.h"
#include "FrontEnd/PuppyPicker.h"
#include "House/HouseMenu.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Progress/Unlockable.h"
#include "Town/GymState.h"
#include "Town/ParkState.h"
#include "Town/PetShopState.h"
#include "Town/StoreState.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Framework/StateRenderer.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <CJSonFile.h>

#include <cmath>
#include <string>

namespace Tolvane {

namespace {

typedef UIBase::UIEvent::MethodDelegate<MainMap> UICallback;
typedef AudioPlayer::AudioEvent::MethodDelegate<MainMap> AudioCallback;

// The tFixed of a float, multiplied by 65536 and truncated.
tFixed truncated(float value)
{
    // The conversion truncates toward zero: 1.5f gives raw 98304 and -0.5f gives raw -32768.
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

Vector3<tFixed> truncatedPoint(const float xyz[3])
{
    return Vector3<tFixed>(truncated(xyz[0]), truncated(xyz[1]), truncated(xyz[2]));
}

// The three table values go through truncated and are passed in table order, so a row such as {0,
// 0, 359} turns only about the third axis.
Quaternion<tFixed> eulerRotation(const float angles[3])
{
    Quaternion<tFixed> q;
    q.fromEulerAngles(truncated(angles[0]), truncated(angles[1]), truncated(angles[2]));
    return q;
}

bool validSpot(int spot)
{
    // Spots 0-10 pass. NO_SPOT (11) fails, so a cleared pendingSpot is never treated as a spot.
    return spot >= 0 && spot < MainMap::SPOT_COUNT;
}

bool isMeetingSpot(int spot)
{
    // True only for 7, 8 and 9, the rows of the meeting-spot tables offset by FIRST_MEETING_SPOT.
    return spot >= MainMap::FIRST_MEETING_SPOT && spot < MainMap::FIRST_MEETING_SPOT + MainMap::MEETING_SPOT_COUNT;
}

bool shown(const ButtonPtr& button)
{
    // An arrow counts as shown only when it exists and its cull mode is NEVER; processButtonEvent
    // acts on a direction only through such an arrow.
    return button && button->cullMode == CullingMode::NEVER;
}

// The prefix of every map model path loaded in this file.
const char* const MAP_FOLDER = "varrow/main_map/";

} // namespace

// {left, up, right, down}; not symmetric.
const int MainMap::spot_nav[SPOT_COUNT][4] = {
    {-1, 9, 2, 8},  // 0 pet shop
    {3, -1, 4, 10}, // 1 adoption centre
    {8, 3, 6, -1},  // 2 house
    {-1, -1, 1, 9}, // 3 dog show
    {1, -1, -1, 5}, // 4 dog park
    {7, 4, -1, -1}, // 5 training centre
    {2, 10, 7, -1}, // 6 clothing store
    {6, -1, 5, -1}, // 7 meeting spot 1
    {-1, 0, 2, -1}, // 8 meeting spot 2
    {-1, 3, 1, 0},  // 9 meeting spot 3
    {2, 1, 4, 6}    // 10 treasure dig
};

// {x, y, z, tilt, distance}
const float MainMap::camera_loc[SPOT_COUNT][5] = {
    {-433.0f, -194.0f, 37.0f, 1.059f, 330.0f}, {285.0f, 240.0f, 47.0f, 1.059f, 340.0f},
    {-3.0f, -374.0f, -3.0f, 1.059f, 370.0f},   {-273.0f, 586.8f, 107.0f, 1.059f, 330.0f},
    {847.0f, 236.0f, 27.0f, 1.059f, 330.0f},   {737.0f, -414.1f, 57.0f, 1.059f, 330.0f},
    {397.0f, -444.0f, 57.0f, 1.059f, 370.0f},  {557.0f, -534.0f, -13.0f, 1.059f, 330.0f},
    {-193.0f, -554.0f, 17.0f, 1.059f, 330.0f}, {-293.0f, 276.0f, -3.0f, 1.059f, 330.0f},
    {467.0f, 26.0f, -43.0f, 1.059f, 330.0f}};

// The close view that enterSpotAudioCallback zooms to when a spot is entered. Rows 7-10 equal
// their camera_loc rows, so entering a meeting spot or the treasure dig keeps the camera where it
// is.
const float MainMap::camera_focus_modifiers[SPOT_COUNT][5] = {
    {-433.0f, -194.0f, 27.0f, 1.359f, 160.0f}, {287.0f, 286.0f, 17.0f, 1.309f, 260.0f},
    {-3.0f, -314.0f, -23.0f, 1.259f, 320.0f},  {-263.0f, 586.8f, 127.0f, 1.459f, 190.0f},
    {737.0f, 176.0f, 47.0f, 1.459f, 170.0f},   {737.0f, -384.1f, 37.0f, 1.509f, 220.0f},
    {397.0f, -444.0f, 37.0f, 1.509f, 190.0f},  {557.0f, -534.0f, -13.0f, 1.059f, 330.0f},
    {-193.0f, -554.0f, 17.0f, 1.059f, 330.0f}, {-293.0f, 276.0f, -3.0f, 1.059f, 330.0f},
    {467.0f, 26.0f, -43.0f, 1.059f, 330.0f}};

// The length of every focus glide and zoom, in the same milliseconds as frameTime.
const float MainMap::CAMERA_MOVE_TIME_IN_MILLISECS = 2000.0f;

const char* const MainMap::introSpeech[SPOT_COUNT] = {"WV2_BN1439.ogg",
                                                      "WV2_BN1440.ogg",
                                                      "WV2_BN1334.ogg",
                                                      "WV2_BN1329.ogg",
                                                      "WV2_BN1326.ogg",
                                                      "WV2_BN1331.ogg",
                                                      "WV2_BN1328.ogg",
                                                      "",
                                                      "",
                                                      "",
                                                      "WV2_BN1442.ogg"};
// The line for entering a building or the dig, indexed by spot. Meeting spots take
// meetingSpotSpeech instead, so rows 7-9 are not read by enterSpotAudioCallback.
const char* const MainMap::spot_speech[SPOT_COUNT] = {
    "WV2_BN0217.ogg", "WV2_BN0223.ogg", "WV2_BN1337.ogg", "WV2_BN0246.ogg", "WV2_BN0203.ogg", "WV2_BN0243.ogg",
    "WV2_BN1338.ogg", "WV2_BN0263.ogg", "WV2_BN0263.ogg", "WV2_BN0263.ogg", "WV2_BN0259.ogg"};
const char* const MainMap::introNewPuppySpeech[3] = {"WV2_BN1401.ogg", "WV2_BN1402.ogg", "WV2_BN1445.ogg"};
const char* const MainMap::introKnownPuppySpeech[3] = {"WV2_BN1446.ogg", "WV2_BN0574.ogg", "WV2_BN0038.ogg"};
const char* const MainMap::selectedNewPuppySpeech[3] = {"WV2_BN0263.ogg", "WV2_BN0264.ogg", "WV2_BN0265.ogg"};
const char* const MainMap::selectedKnownPuppySpeech[3] = {"WV2_BN1450.ogg", "WV2_BN1853.ogg", "WV2_BN1452.ogg"};
// begin indexes this with Random::next(5), so it must keep five entries.
const char* const MainMap::promptSpeech[5] = {"WV2_BN0059.ogg", "WV2_BN0197.ogg", "WV2_BN0198.ogg", "WV2_BN0199.ogg",
                                              "WV2_BN0200.ogg"};

// Row i belongs to meeting spot FIRST_MEETING_SPOT + i. The hydrant's bound is also the touch area
// of that spot's button.
const float MainMap::hydrant_spots[MEETING_SPOT_COUNT][3] = {
    {575.7f, -660.0f, 40.037f}, {-195.5f, -630.0f, 40.037f}, {-340.4f, 195.0f, 40.037f}};
const float MainMap::meeting_spots[MEETING_SPOT_COUNT][3] = {
    {539.4f, -646.5f, 20.53f}, {-155.9f, -623.0f, 20.53f}, {-300.3f, 179.6f, 20.53f}};
// Degrees, turned into rotations through eulerRotation; the circle and paw rows of a spot are used
// together in InitSpots.
const float MainMap::meeting_spot_angles[MEETING_SPOT_COUNT][3] = {{0, 0, 359}, {0, 0, 210}, {0, 0, 184}};
const float MainMap::meeting_spot_paws[MEETING_SPOT_COUNT][3] = {
    {499.58f, -635.8f, 21.53f}, {-116.26f, -611.7f, 21.53f}, {-264.3f, 167.1f, 21.53f}};
const float MainMap::meeting_spot_paw_angles[MEETING_SPOT_COUNT][3] = {{0, 0, 344}, {0, 0, 235}, {0, 0, 164}};

const char* const MainMap::SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const MainMap::MUSIC = "wv2_mus_Map.ogg";
const char* const MainMap::AMBIENCE = "Park_Amb_loop_Sfx.wav";
const char* const MainMap::HINT_SPEECH = "WV2_BN0059.ogg";
const char* const MainMap::ADOPTION_SUGGESTION = "WV2_BN1336.ogg";
// Read once in the constructor, relative to System::getPath().
const char* const MainMap::LAUNCH_LIST = "data/social_launch_list.json";

// focusSpot 2 and the wide 1240 distance give the opening view. load replaces it with a camera_loc
// row only once tour one is done, so the first visit starts from here.
MainMap::MainMap()
    : buildSpot(0), buildMeetingSpot(0), lastUpdateTime(0), focusPoint(tFixed(177), tFixed(-374), tFixed(187)),
      cameraTilt(1.059f), targetTilt(0.0f), startTilt(0.0f), cameraDistance(1240.0f), targetDistance(0.0f),
      startDistance(0.0f), glideProgress(0.0f), focusSpot(2), gliding(false), pendingSpot(NO_SPOT),
      launchPending(false), mapMode(MODE_INPUT), introState(INTRO_NONE), introStateChanged(false), spotsEnabled(true),
      meetingSpotsEnabled(false), suggestionGiven(false), suggestionsEnabled(false), inactivityTime(0.0f),
      suggestedSpot(0), frameTime(0.0f), adoptDogPhase(0), adoptDogTimer(0.0f), adoptDogLift(0.0f),
      trainerDogRising(false), trainerDogAngle(0.0f), boneRising(false), boneAngle(0.0f), signAngle(0.0f),
      smokeAngle(0.0f), merryGoRoundAngle(0.0f), lights1Timer(DOGSHOW_LIGHTS_BLINK_LENGTH),
      lights2Timer(DOGSHOW_LIGHTS_BLINK_LENGTH), meetingSpotAngle(0.0f), lights1On(false), lights2On(true),
      glideElapsed(0.0f), spotsEnabledBeforeTouch(true),
      meetingSpotsEnabledBeforeTouch(false), lastVisitScene(0), lessonFolder(System::getPath())
{
    // The launch list is read on every construction from System::getPath() itself, not from
    // lessonFolder. Only the "learning_list" and "joke_list" members of its root are kept.
    Zuq::CJSonFile file(System::getPath() + LAUNCH_LIST, 0);
    file.Load();
    learningList = file.GetRoot()["learning_list"];
    jokeList = file.GetRoot()["joke_list"];
}

MainMap::~MainMap() {}

void MainMap::enter()
{
    // Every entry starts with building touches allowed and meeting spots closed; the tour or a
    // suggestion changes this later.
    meetingSpotsEnabled = false;
    spotsEnabled = true;
    ResetAnimVariables();
    // Zero marks a fresh entry, so the first update only records the time. Without this, the time
    // spent in the pushed state would arrive as one huge frameTime.
    lastUpdateTime = 0;
    SnorvelGameState::enter();
    if (renderer != nullptr) {
        // The sky behind the far edge of the town.
        renderer->setClearColor(0.55f, 0.75f, 0.95f, 1.0f);
    }
}

void MainMap::load()
{
    // "anim2d" must be registered before the sparkle characters are requested from it below.
    sceneManager.addSceneInfo("map");
    sceneManager.addSceneInfo("anim2d");

    // The landscape is never culled. If it fails to load, the map carries on without it.
    landscapeNode = varrow_helper::loadStaticScene(std::string(MAP_FOLDER) + "Landscape.VR2");
    if (landscapeNode) {
        landscapeNode->cullMode = CullingMode::NEVER;
        sceneRoot->addChild(landscapeNode);
    }

    InitSpots();
    InitArrows();
    InitMapAnimations();

    // The camera is placed once so the frustum is set on a valid view. It is placed again below,
    // after the starting focus is chosen.
    placeCamera();
    if (camera) {
        // A 45-degree view at a 4:3 aspect, drawing from 10 to 3500.
        camera->setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(3500));
    }
    uiManager.setActiveUIScene(root, false);

    // The image names start with "/", which the texture folders do not take.
    dogShowLightOn = sceneManager.getTexture(std::string("/textures/dogshow_light_ON.png").substr(1));
    dogShowLightOff = sceneManager.getTexture(std::string("/textures/dogshow_light_OFF.png").substr(1));

    // Offsets on sparkleLayer, which sits at x SPARKLE_ORIGIN_X; {-5, 65} lands at x 155, y 65 of
    // the UI root.
    static const int SPARKLE_PLACES[4][2] = {{-5, 65}, {45, 65}, {-5, 115}, {45, 115}};
    // Cleared first because every return to the map runs load again.
    sparkles.clear();
    sparkleLayer.reset(new Node());
    sparkleLayer->setPosition(Vector3<tFixed>(tFixed(SPARKLE_ORIGIN_X), tFixed(0), tFixed(0)));
    sparkleLayer->cullMode = CullingMode::NEVER; // each sparkle shows or hides itself
    uiRoot->addChild(sparkleLayer);
    for (const int* place : SPARKLE_PLACES) {
        boost::shared_ptr<Character> sparkle = sceneManager.getCharacter("anim2d");
        if (!sparkle) {
            continue; // no sparkle character: the map runs without sparkles
        }
        sparkle->setPosition(Vector3<tFixed>(tFixed(place[0]), tFixed(place[1]), tFixed(1)));
        // Sparkles start hidden; PlaySparkle shows the ones for focusSpot.
        sparkle->cullMode = CullingMode::ALWAYS;
        sparkleLayer->addChild(sparkle);
        sparkles.push_back(sparkle);
    }

    if (light1) {
        light1->position = {tFixed::fromRaw(-45875), tFixed::fromRaw(-58982), tFixed::fromRaw(58970), tFixed(0)};
    }
    if (light2) {
        light2->position = {tFixed::fromRaw(65536), tFixed::fromRaw(-235913), tFixed::fromRaw(229360), tFixed(0)};
    }

    // The arrows stay hidden until a prompt ends or the tour brings them back.
    hideArrows();

    // With tour one done, the camera starts on focusSpot's camera_loc row. When tour two is due it
    // starts on meeting spot 8, which begin relies on. With no player the constructor's view is
    // kept.
    if (player != nullptr && player->tutorialsDone[Tutorials::TOWN_MAP_TOUR_1] != 0) {
        if (player->tutorialsDone[Tutorials::TOWN_MAP_TOUR_2] == 0 &&
            player->tutorialsDone[Tutorials::FIRST_FRIEND_VISIT] != 0) {
            focusSpot = 8;
        }
        focusPoint = truncatedPoint(camera_loc[focusSpot]);
        cameraTilt = camera_loc[focusSpot][3];
        cameraDistance = camera_loc[focusSpot][4];
    }
    placeCamera();
    // The base load runs last, after all of the map's content is attached.
    SnorvelGameState::load();
}

void MainMap::InitSpots()
{
    typedef void (MainMap::*Handler)(const UIEventArgs&);
    struct Building {
        const char* file;
        Handler handler;
    };
    // Eight models but only seven building spots: both park models call parkCallback, so from
    // index 5 on the model index is not the spot number.
    static const Building BUILDINGS[8] = {{"BarkMart.VR2", &MainMap::barkMartCallback},
                                          {"AdoptAPet.VR2", &MainMap::adoptAPupCallback},
                                          {"DogHouse.VR2", &MainMap::dogHouseCallback},
                                          {"DogShow.VR2", &MainMap::dogShowCallback},
                                          {"DogPark_fence.VR2", &MainMap::parkCallback},
                                          {"DogPark_playground.VR2", &MainMap::parkCallback},
                                          {"TrainingCenter.VR2", &MainMap::trainingCenterCallback},
                                          {"PupBoutique.VR2", &MainMap::pupBoutiqueCallback}};

    spotsRoot.reset(new Node());
    spotButtons.clear();

    // One node per model: the mesh and a button without pictures whose touch area
    // is the mesh's bounding volume.
    auto addModel = [this](const std::string& file, Handler handler, const Vector3<tFixed>& position) {
        boost::shared_ptr<Node> node(new Node());
        node->setPosition(position);
        boost::shared_ptr<DeformingMesh> mesh(
            new DeformingMesh(varrow_helper::openSceneFile(std::string(MAP_FOLDER) + file), ""));
        node->addChild(mesh);
        ButtonPtr button(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
        button->worldBound = mesh->worldBound;
        button->releaseEvent += new UICallback(this, handler);
        node->addChild(button);
        spotsRoot->addChild(node);
        spotButtons.push_back(button);
    };
    const Vector3<tFixed> origin(tFixed(0), tFixed(0), tFixed(0));
    // buildSpot is a member used as the loop counter, so it is left at 8 afterwards;
    // buildMeetingSpot is likewise left at MEETING_SPOT_COUNT.
    for (buildSpot = 0; buildSpot < 8; ++buildSpot) {
        addModel(BUILDINGS[buildSpot].file, BUILDINGS[buildSpot].handler, origin);
    }
    addModel("DiggingSpot_chest.VR2", &MainMap::digSpotCallback,
             Vector3<tFixed>(tFixed::fromRaw(30926438), tFixed::fromRaw(-5249433), tFixed(0)));

    chooseMeetingFriends();

    for (buildMeetingSpot = 0; buildMeetingSpot < MEETING_SPOT_COUNT; ++buildMeetingSpot) {
        const int i = buildMeetingSpot;
        boost::shared_ptr<Node> node(new Node());
        boost::shared_ptr<DeformingMesh> hydrant(
            new DeformingMesh(varrow_helper::openSceneFile(std::string(MAP_FOLDER) + "MeetingSpot01.VR2"), ""));
        boost::shared_ptr<DeformingMesh> circle(
            new DeformingMesh(varrow_helper::openSceneFile(std::string(MAP_FOLDER) + "MeetingSpot_circle.VR2"), ""));
        boost::shared_ptr<DeformingMesh> paw(
            new DeformingMesh(varrow_helper::openSceneFile(std::string(MAP_FOLDER) + "MeetingSpot_paw.VR2"), ""));
        hydrant->setPosition(truncatedPoint(hydrant_spots[i]));
        circle->setPosition(truncatedPoint(meeting_spots[i]));
        circle->setRotation(eulerRotation(meeting_spot_angles[i]));
        paw->setPosition(truncatedPoint(meeting_spot_paws[i]));
        paw->setRotation(eulerRotation(meeting_spot_paw_angles[i]));
        node->addChild(hydrant);
        node->addChild(circle);
        node->addChild(paw);
        ButtonPtr button(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
        button->worldBound = hydrant->worldBound;
        // The spot number rides in userData so that one handler serves all three hydrants;
        // meetingSpotCallback reads it back.
        button->userData = FIRST_MEETING_SPOT + i;
        button->releaseEvent += new UICallback(this, &MainMap::meetingSpotCallback);
        node->addChild(button);
        spotsRoot->addChild(node);
        spotButtons.push_back(button);
    }

    sceneRoot->addChild(spotsRoot);
}

// ---- entering a spot ----

bool MainMap::touchSpot(int spot, bool meetingSpot)
{
    // A touch counts only in MODE_INPUT and for a spot 0-10; touches during a greeting or a launch
    // are dropped.
    if (mapMode != MODE_INPUT || !validSpot(spot)) {
        return false;
    }
    // When building touches are off, only a meeting-spot touch gets through, and only while
    // meetingSpotsEnabled is set.
    if (!spotsEnabled && !(meetingSpot && meetingSpotsEnabled)) {
        return false;
    }
    // The flags are saved before clearing so that a stopped select sound restores exactly what was
    // allowed. Clearing them blocks a second touch while this one is pending.
    spotsEnabledBeforeTouch = spotsEnabled;
    meetingSpotsEnabledBeforeTouch = meetingSpotsEnabled;
    spotsEnabled = false;
    if (meetingSpot) {
        meetingSpotsEnabled = false;
    }
    hideArrows();
    if (audioPlayer != nullptr) {
        // The launch is driven by this sound's callback, not by the return value.
        audioPlayer->playSfx(std::string(SELECT_SOUND), new AudioCallback(this, &MainMap::enterSpotAudioCallback));
    }
    pendingSpot = spot;
    return true;
}

void MainMap::barkMartCallback(const UIEventArgs&)
{
    touchSpot(0, false);
}

void MainMap::adoptAPupCallback(const UIEventArgs&)
{
    touchSpot(1, false);
}

void MainMap::dogHouseCallback(const UIEventArgs&)
{
    touchSpot(2, false);
}

void MainMap::dogShowCallback(const UIEventArgs&)
{
    touchSpot(3, false);
}

// Both the fence and the playground models of the park land here.
void MainMap::parkCallback(const UIEventArgs&)
{
    touchSpot(4, false);
}

void MainMap::trainingCenterCallback(const UIEventArgs&)
{
    touchSpot(5, false);
}

void MainMap::pupBoutiqueCallback(const UIEventArgs&)
{
    touchSpot(6, false);
}

void MainMap::digSpotCallback(const UIEventArgs&)
{
    touchSpot(10, false);
}

void MainMap::meetingSpotCallback(const UIEventArgs& args)
{
    if (args.sender == nullptr) {
        return;
    }
    // The button stores the spot number in its userData, set in InitSpots. Anything outside 7-9 is
    // ignored.
    const intptr_t spot = args.sender->userData;
    if (!isMeetingSpot(static_cast<int>(spot))) {
        return;
    }
    touchSpot(static_cast<int>(spot), true);
}

void MainMap::enterSpotAudioCallback(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::STOPPED) {
        // A sound started over the select sound stopped it: the spot is not entered,
        // and the map takes touches and the direction buttons again.
        spotsEnabled = spotsEnabledBeforeTouch;
        meetingSpotsEnabled = meetingSpotsEnabledBeforeTouch;
        if (spotsEnabled) {
            refreshArrows();
        }
        pendingSpot = NO_SPOT;
        return;
    }
    // Only a completed select sound moves on. Other event kinds, or a pendingSpot already cleared
    // to NO_SPOT, change nothing.
    if (args.kind != AudioEventArgs::COMPLETED || !validSpot(pendingSpot)) {
        return;
    }
    if (isMeetingSpot(pendingSpot)) {
        meetingSpotSpeech(pendingSpot, true);
    } else if (audioPlayer != nullptr) {
        audioPlayer->playSpeech(spot_speech[pendingSpot]);
    }
    // The launch itself waits in update until this zoom and the spot's speech have both finished.
    launchPending = true;
    const float* view = camera_focus_modifiers[pendingSpot];
    zoomTo(truncatedPoint(view), view[3], view[4]);
}

void MainMap::launchSpot()
{
    // Each case creates the state for one spot number. A null result, from makeMeetingVisit or
    // from an unknown spot, pushes nothing.
    GameState* state = nullptr;
    switch (pendingSpot) {
    case 0:
        state = new PetShopState();
        break;
    case 1:
        state = new PuppyPicker();
        break;
    case 2:
        state = new HouseMenu();
        break;
    case 3:
        state = new DogShowState();
        break;
    case 4:
        state = new ParkState();
        break;
    case 5:
        state = new GymState();
        break;
    case 6:
        state = new StoreState();
        break;
    case 7:
    case 8:
    case 9:
        state = makeMeetingVisit(pendingSpot);
        break;
    case 10:
        state = new DigSpotState(std::string());
        break;
    default:
        break;
    }
    if (state != nullptr) {
        Application::PushGameState(state);
    }
}

// ---- frame ----

void MainMap::update(unsigned int now)
{
    // The first frame after entry only sets the baseline time.
    if (lastUpdateTime == 0) {
        lastUpdateTime = now;
        return;
    }
    // Unsigned subtraction keeps the step correct across a wrap of now: a last value of 0xFFFFFFF0
    // and a now of 0x10 give 32.
    frameTime = static_cast<float>(now - lastUpdateTime);

    UpdateInactivityTimer();
    UpdateMapAnimations();
    UpdateIntroState();

    if (gliding) {
        stepGlide();
    }

    // A pushed state starts only when the enter callback has armed the launch, no glide is running
    // and no speech is playing (or there is no audio player). The flags are cleared at once so it
    // is pushed only once.
    if (launchPending && pendingSpot != NO_SPOT && !gliding &&
        (audioPlayer == nullptr || !audioPlayer->isSpeechPlaying())) {
        launchSpot();
        launchPending = false;
        pendingSpot = NO_SPOT;
    }

    // The base update runs after the map's own work.
    lastUpdateTime = now;
    SnorvelGameState::update(now);
}

void MainMap::begin()
{
    if (audioPlayer != nullptr) {
        // The music at volume 60 and the ambience both loop for as long as the map is shown.
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(MUSIC, true);
        audioPlayer->playWav(AMBIENCE, true);
    }
    suggestionsEnabled = true;

    // With no player, tour one counts as done and tour two is never due, so the map falls through
    // to the prompt.
    const bool tourOneDone = player == nullptr || player->tutorialsDone[Tutorials::TOWN_MAP_TOUR_1] != 0;
    const bool tourTwoDue = player != nullptr && player->tutorialsDone[Tutorials::TOWN_MAP_TOUR_2] == 0 &&
                            player->tutorialsDone[Tutorials::FIRST_FRIEND_VISIT] != 0;
    if (!tourOneDone) {
        suggestionsEnabled = false;
        ChangeIntroState(INTRO_TOUR_WELCOME);
        SnorvelGameState::begin();
        return;
    }
    // Both tours switch suggestions off and leave the map mode to the tour steps.
    if (tourTwoDue) {
        // load has put the focus on meeting spot 8.
        suggestionsEnabled = false;
        ChangeIntroState(INTRO_TOUR_PART_TWO);
        SnorvelGameState::begin();
        return;
    }

    int named = 0;
    bool secondAdoption = false;
    if (player != nullptr) {
        for (int slot = 0; slot < PlayerDataRecord::SLOTS; ++slot) {
            // The name is taken up to NAME_WIDTH, so a full-width name with no terminator is still
            // read correctly. Slots holding "+++" do not count.
            const std::string name(player->puppyNames[slot],
                                   strnlen(player->puppyNames[slot], PlayerDataRecord::NAME_WIDTH));
            if (name != "+++") {
                ++named;
            }
        }
        secondAdoption = player->isUnlockableItemEarned(Unlockable::SECOND_PUPPY);
    }
    // Example: one named slot plus SECOND_PUPPY earned gives the adoption line and a glide to spot
    // 1. Two named slots give a random prompt instead.
    if (named == 1 && secondAdoption) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech(ADOPTION_SUGGESTION, new AudioCallback(this, &MainMap::promptAudioCallback));
        }
        // MODE_GREETING blocks both touches and direction buttons until promptAudioCallback
        // returns the map to MODE_INPUT.
        mapMode = MODE_GREETING;
        focusSpot = 1;
        glideToSpot(1);
    } else {
        const int line = Random::next(5);
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech(promptSpeech[line], new AudioCallback(this, &MainMap::promptAudioCallback));
        }
        mapMode = MODE_GREETING;
        refreshArrows();
    }
    SnorvelGameState::begin();
}

void MainMap::promptAudioCallback(const AudioEventArgs& args)
{
    // A stopped prompt ends the greeting just like a completed one, so an interrupted line still
    // gives control back.
    if (args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) {
        return;
    }
    refreshArrows();
    mapMode = MODE_INPUT;
}

void MainMap::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    // Any touch counts as activity before the base class passes it on to the buttons.
    ResetInactivityTimer();
    GameState::processTouchEvent(touch);
}

void MainMap::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t state = buttons.buttonState;
    ResetInactivityTimer();

    // With fewer than four arrows built, direction input is ignored.
    if (mapMode == MODE_INPUT && arrows.size() == 4) {
        // Each direction acts only through its shown arrow; every move refreshes the
        // arrows, so two bits can move twice.  One glide to where the focus ends.
        static const uint32_t BITS[4] = {0x8, 0x1, 0x4, 0x2};
        static const int DIRECTIONS[4] = {LEFT, UP, RIGHT, DOWN};
        bool result = false;
        bool attempted = false;
        for (int k = 0; k < 4; ++k) {
            if ((state & BITS[k]) != 0 && shown(arrows[static_cast<size_t>(DIRECTIONS[k])])) {
                attempted = true;
                // result keeps only the last attempted move, so the single glide depends on that
                // move's outcome.
                result = move(DIRECTIONS[k]);
            }
        }
        if (attempted && result) {
            glideToSpot(focusSpot);
        }
    }
    // These bits are checked in every map mode, and 0x40 and 0x80 are also part of
    // DEVELOPER_COMBINATION.
    if (audioPlayer != nullptr && (state & (0x10 | 0x40 | 0x80)) != 0) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
    }
    // The hint is not started over a speech that is already playing.
    if (audioPlayer != nullptr && (state & 0x200) != 0 && !audioPlayer->isSpeechPlaying()) {
        audioPlayer->playSpeech(HINT_SPEECH);
    }
    if ((state & 0x120) != 0) {
        popGameState();
    }
    // Every bit of the combination must be held, and the player's developer flag must be set.
    if (player != nullptr && player->developer && (state & DEVELOPER_COMBINATION) == DEVELOPER_COMBINATION) {
        Application::PushGameState(new CheatMenuState());
    }
}

void MainMap::exit()
{
    // Only references are dropped here. Because the next entry runs load again, everything is
    // rebuilt then.
    landscapeNode.reset();
    arrows.clear();
    dogShowLightOn.reset();
    dogShowLightOff.reset();
    sparkles.clear();
    sparkleLayer.reset();
    for (int i = 0; i < PROP_COUNT; ++i) {
        mapAnimationNodes[i].reset();
        mapAnimationInner[i].reset();
        mapAnimationMeshes[i].reset();
    }
    friendPictureButtons.clear();
    spotsRoot.reset();
    spotButtons.clear();
    // The meeting lists are emptied so that chooseMeetingFriends starts from nothing on the next
    // load.
    meetingFriends.clear();
    meetingLevels.clear();
    meetingSubLevels.clear();
    meetingQuestions.clear();
    if (player != nullptr) {
        // The player's new-food and new-toy markers are cleared on every exit from the map,
        // including when a spot's state is pushed.
        player->newFoodBought = 0;
        player->newToyBought = 0;
    }
    SnorvelGameState::exit();
}

} // namespace Tolvane
