/*
 * Runs the dig minigame. load picks one of three scenes, never the one used last, hides a
 * collectible or reward under each of six mounds, and sets up the player's puppy and a friend
 * puppy. update drives a phase number that audio callbacks, mound presses and the mover's arrival
 * event move forward: intro speech, zoom out, turn prompt, choosing a mound, walking, digging, the
 * item reveal, then either the next turn or the end tally. Turns alternate between puppy 0 (the
 * player) and puppy 1 (the friend). Only the player's coin rewards add to coinTotal, which
 * endOfDig pays to the player.
 */
#include "Dig/DigSpotState.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Dig/CollectibleCatalogue.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIManager.h>

#include <CJSonFile.h>

#include <cmath>
#include <cstdio>

namespace Tolvane {

namespace {

typedef AudioPlayer::AudioEvent::MethodDelegate<DigSpotState> AudioCallback;

const float PI_F = 3.14159265358979f;

// Wraps a value already in tFixed's raw representation; the light positions below are given this
// way.
tFixed raw(int32_t value)
{
    return tFixed::fromRaw(value);
}

Vector3<tFixed> fixed3(float x, float y, float z)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(z));
}

// A sprite is centred on its own origin and a new one stands where its sheet offset
// puts its lower-left corner: this moves that corner to (x, y) of the 2D layer.
void placeNew(const SpritePtr& sprite, float x, float y, float z)
{
    sprite->movePosition(fixed3(x, y, z));
}

} // namespace

// Start places of puppy 0 (player) and puppy 1 (friend); InitPuppies multiplies them by each
// puppy's scale.
const float DigSpotState::INIT_X[2] = {-56.0f, 56.0f};
const float DigSpotState::INIT_Y[2] = {530.0f, 530.0f};
// load picks one of these three scenes at random, never the index stored in last_scene.
const char* const DigSpotState::dig_scene[3] = {"varrow/digspot/digspot_main.VR2", "varrow/digspot/digspot02_main.VR2",
                                                "varrow/digspot/digspot03_main.VR2"};
// Digit pictures indexed by the digit itself; setNumberText adds the "digspot/" prefix.
const char* const DigSpotState::numberFiles[10] = {"ds_00.png", "ds_01.png", "ds_02.png", "ds_03.png", "ds_04.png",
                                                   "ds_05.png", "ds_06.png", "ds_07.png", "ds_08.png", "ds_09.png"};
// speakReveal picks a reaction from these at random: sad for rewards below 6, happy for rewards 6
// and up, elated for collectibles. happy_anim lists 20 three times, so that one comes up with odds
// 3 in 7.
const PuppyAnimSeqType DigSpotState::sad_anim[4] = {static_cast<PuppyAnimSeqType>(1), static_cast<PuppyAnimSeqType>(37),
                                                    static_cast<PuppyAnimSeqType>(30),
                                                    static_cast<PuppyAnimSeqType>(19)};
const PuppyAnimSeqType DigSpotState::happy_anim[7] = {
    static_cast<PuppyAnimSeqType>(20), static_cast<PuppyAnimSeqType>(20), static_cast<PuppyAnimSeqType>(20),
    static_cast<PuppyAnimSeqType>(29), static_cast<PuppyAnimSeqType>(32), static_cast<PuppyAnimSeqType>(33),
    static_cast<PuppyAnimSeqType>(42)};
const PuppyAnimSeqType DigSpotState::elated_anim[4] = {
    static_cast<PuppyAnimSeqType>(24), static_cast<PuppyAnimSeqType>(45), static_cast<PuppyAnimSeqType>(46),
    static_cast<PuppyAnimSeqType>(54)};
// Entry 0 is the player's prompt in the first round; later rounds draw an entry from 1 up, capped
// at 5.
const char* const DigSpotState::promptSpeech[6] = {"WV2_BN0856.ogg", "WV2_BN0857.ogg", "WV2_BN0858.ogg",
                                                   "WV2_BN0859.ogg", "WV2_BN0860.ogg", "WV2_BN0861.ogg"};
// NPCTurnSpeech and NPCFoundSpeech each hold 11 clips indexed by friendIndex, which maps an
// unknown friend to 10.
const char* const DigSpotState::NPCTurnSpeech[11] = {
    "WV2_BN0877.ogg", "WV2_BN0878.ogg", "WV2_BN0879.ogg", "WV2_BN0880.ogg", "WV2_BN0881.ogg", "WV2_BN0882.ogg",
    "WV2_BN0883.ogg", "WV2_BN0884.ogg", "WV2_BN0885.ogg", "WV2_BN0886.ogg", "WV2_BN0887.ogg"};
const char* const DigSpotState::NPCFoundSpeech[11] = {
    "WV2_BN0888.ogg", "WV2_BN0889.ogg", "WV2_BN0890.ogg", "WV2_BN0891.ogg", "WV2_BN0892.ogg", "WV2_BN0893.ogg",
    "WV2_BN0894.ogg", "WV2_BN0895.ogg", "WV2_BN0896.ogg", "WV2_BN0897.ogg", "WV2_BN0898.ogg"};
// fillTotalSpeech reads indexes 0-19 as one to twenty and 20-22 as the tens thirty to fifty.
const char* const DigSpotState::numberSpeech[23] = {
    "Q7BN_OT_01_2.ogg", "Q7BN_OT_02_2.ogg", "Q7BN_OT_03_2.ogg", "Q7BN_OT_04_2.ogg", "Q7BN_OT_05_2.ogg",
    "Q7BN_OT_06_2.ogg", "Q7BN_OT_07_2.ogg", "Q7BN_OT_08_2.ogg", "Q7BN_OT_09_2.ogg", "Q7BN_OT_10_2.ogg",
    "Q7BN_OT_11_2.ogg", "Q7BN_OT_12_2.ogg", "Q7BN_OT_13_2.ogg", "Q7BN_OT_14_2.ogg", "Q7BN_OT_15_2.ogg",
    "Q7BN_OT_16_2.ogg", "Q7BN_OT_17_2.ogg", "Q7BN_OT_18_2.ogg", "Q7BN_OT_19_2.ogg", "Q7BN_OT_20_2.ogg",
    "Q7BN_OT_30_2.ogg", "Q7BN_OT_40_2.ogg", "Q7BN_OT_50_2.ogg"};
const char* const DigSpotState::outroFlavorSpeech[5] = {"WV2_BN0900.ogg", "WV2_BN0901.ogg", "WV2_BN0902.ogg",
                                                        "WV2_BN0903.ogg", "WV2_BN0846.ogg"};
// Digit places on the UI layer. Row 0 holds a lone ones digit or the tens digit, and row 1 holds
// the ones digit of a two-digit value. exitLocation is used for the end tally.
const float DigSpotState::normalLocation[2][3] = {{290, 16, 1}, {302, 16, 1}};
const float DigSpotState::exitLocation[2][3] = {{206, 93, 1}, {218, 93, 1}};
const char* const DigSpotState::MUSIC = "wv2_mus_TreasureHunt.ogg";

// Static across visits: it stays 1 until an intro speech completes, after which a later visit's
// intro can be skipped with buttons 0x10-0x80.
uint8_t DigSpotState::first_act = 1;
// -1 matches no scene index, so the first load accepts any draw.
int DigSpotState::last_scene = -1;
// Dig progress from 0 to 1 in phase 6; it is also static, and is set back to 0 when a dig
// completes.
float DigSpotState::percent = 0.0f;

// An empty name makes InitPuppies choose the friend at random from the NPC list.
DigSpotState::DigSpotState() : DigSpotState(std::string()) {}

DigSpotState::DigSpotState(std::string name) : friendName(std::move(name))
{
    init();
    // The intro speech looks up the friend's name clip in this map; if the file fails to load, the
    // map is not filled.
    Zuq::CJSonFile file(System::getPath() + "data/puppy_name_audio_map.json", 0);
    if (file.Load()) {
        nameAudioMap.load(file.GetRoot());
    }
}

void DigSpotState::init()
{
    // A lastUpdateTime of 0 marks the first frame, on which cameraStep does nothing.
    lastUpdateTime = 0;
    // The start view: zoomOut later glides from this centre, angle and distance to its own pose.
    camCentre = Vector3<tFixed>(tFixed(6), tFixed(625), tFixed(20));
    camAngle = 1.5f;
    camDistance = 264.8f;
    zoomFromAngle = zoomToAngle = 0.0f;
    zoomFromDistance = zoomToDistance = 0.0f;
    zooming = false;
    zoomTarget = 0;
    zoomStart = zoomEnd = 0;
    turn = 0;
    revealStart = 0;
    spotCount = 0;
    itemFlying = false;
    for (bool& used : usedCollectible) {
        used = false;
    }
    for (bool& used : usedReward) {
        used = false;
    }
    firstRound = true;
    foundCollectible = CollectibleType::NONE;
    coinTotal = 0;
    phase = 0;
    frameTime = 0.0f;
}

DigSpotState::~DigSpotState()
{
    // The mounds' buttons may outlive the state in a UI manager: take our handlers off.
    for (const DigSpotPtr& spot : spots) {
        if (spot && spot->button) {
            spot->button->releaseEvent.delegates.clear();
        }
    }
}

SpritePtr DigSpotState::sprite(const std::string& name)
{
    // A missing picture yields an empty Sprite, so callers never get null.
    SpritePtr s = sceneManager.getSprite(name, PixelFormat::RGBA4444);
    if (!s) {
        s.reset(new Sprite());
    }
    return s;
}

void DigSpotState::enter()
{
    // The log events made here are completed and released in exit.
    gameLog.reset(new GameLogEvent("DE"));
    areaLog.reset(new GameAreaLogEvent("12"));
    SnorvelGameState::enter();
}

void DigSpotState::load()
{
    sceneManager.addSceneInfo("digspot");

    int choice = 0;
    // Redraws until the scene differs from the last visit's: with last_scene 1, draws of 1 repeat
    // until 0 or 2 comes up.
    do {
        choice = Random::next(3);
    } while (choice == last_scene);
    last_scene = choice;

    scene = varrow_helper::loadStaticScene(dig_scene[choice]);
    scene->cullMode = CullingMode::NEVER;
    sceneRoot->addChild(scene);

    // RandomizeSpots creates spotsNode, which setActiveUIScene needs further down.
    RandomizeSpots();
    InitPuppies();
    placeCamera();

    // The digits start as the "1" and "0" pictures, hidden; setNumberText removes these from
    // uiRoot before adding new ones.
    tensDigit = sprite(std::string("digspot/") + numberFiles[1]);
    onesDigit = sprite(std::string("digspot/") + numberFiles[0]);
    uiRoot->addChild(tensDigit);
    uiRoot->addChild(onesDigit);
    tensDigit->cullMode = CullingMode::ALWAYS;
    onesDigit->cullMode = CullingMode::ALWAYS;

    if (light1) {
        light1->position = Light::Position{raw(-45875), raw(-58982), raw(58970), raw(0)};
    }
    if (light2) {
        light2->position = Light::Position{raw(65536), raw(-235913), raw(229360), raw(0)};
    }

    // The mound node, which holds every mound button, is made the active UI scene.
    uiManager.setActiveUIScene(spotsNode, true);
    SnorvelGameState::load();
}

void DigSpotState::begin()
{
    SnorvelGameState::begin();
    audioPlayer->setMusicVolume(60);
    audioPlayer->playMusic(MUSIC, true);
}

bool DigSpotState::tooClose(const Vector3<tFixed>& a, const Vector3<tFixed>& b, float spacing)
{
    // Only x and y count: (0,0) and (60,80) are 100 apart, which is not closer than 85.5, so they
    // pass.
    const float dx = a.x.toFloat() - b.x.toFloat();
    const float dy = a.y.toFloat() - b.y.toFloat();
    return std::sqrt(dx * dx + dy * dy) < spacing;
}

void DigSpotState::RandomizeSpots()
{
    spotCount = 6;
    spotsNode.reset(new Node());
    // With six spots the factor is 0.9, so mounds keep at least 85.5 apart; fewer spots would
    // widen this.
    const float spacing = 95.0f * (0.9f + 0.1f * static_cast<float>(6 - spotCount));
    for (int i = 0; i < spotCount; ++i) {
        Vector3<tFixed> position;
        for (int draw = 0; draw < 1000; ++draw) {
            // u and v run from 0 to 1 in steps of 0.01. y spans 100-480, and the x range widens
            // with v, from -80..80 at v 0 to -280..280 at v 1.
            const float u = static_cast<float>(Random::next(101)) / 100.0f;
            const float v = static_cast<float>(Random::next(101)) / 100.0f;
            const float y = 100.0f + 380.0f * v;
            const float x = -(80.0f + 200.0f * v) + u * (160.0f + 400.0f * v);
            position = Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0));
            bool rejected = false;
            for (const DigSpotPtr& placed : spots) {
                if (tooClose(placed->localTransform.translation, position, spacing)) {
                    rejected = true;
                    break;
                }
            }
            // After 1000 rejected draws the last position is kept even if it is too close.
            if (!rejected) {
                break;
            }
        }

        int collectible = CollectibleType::NONE;
        int reward = RewardType::NOTHING;
        const bool allHeld = player->hasAllDigspotCollectibles();
        for (int tries = 0; tries < 1000; ++tries) {
            collectible = CollectibleType::NONE;
            reward = RewardType::NOTHING;
            // Mound 0 holds a collectible 3-39 unless the player has them all. Mound 1, and mound
            // 0 when all are held, gets a reward 0-5. The rest get a reward 6-12.
            if (i == 0 && !allHeld) {
                collectible = 3 + Random::next(37);
            } else if (i < spotCount / 3) {
                reward = Random::next(6);
            } else {
                reward = 6 + Random::next(7);
            }
            // A draw is redone if the collectible is already placed or owned, or the reward is
            // already placed; after 1000 tries the last draw is used.
            const bool badCollectible = collectible != CollectibleType::NONE &&
                                        (usedCollectible[collectible] ||
                                         player->hasCollectible(static_cast<CollectibleType::Type>(collectible)));
            const bool badReward = reward != RewardType::NOTHING && usedReward[reward];
            if (!badCollectible && !badReward) {
                break;
            }
        }
        if (collectible != CollectibleType::NONE) {
            usedCollectible[collectible] = true;
        }
        if (reward != RewardType::NOTHING) {
            usedReward[reward] = true;
        }
        PlaceSpot(position, static_cast<CollectibleType::Type>(collectible), static_cast<RewardType::Type>(reward));
    }
    sceneRoot->addChild(spotsNode);

    sceneManager.addSceneInfo("stars");
    CharacterPtr stars = sceneManager.getCharacter("stars");
    // The sparkle billboard stays hidden until startReveal shows it at a collectible or coin find.
    starsNode.reset(new Billboard(camera));
    if (stars) {
        starsController.reset(new CharacterController());
        stars->addController(starsController);
        starsController->setIdleAnimation("idle");
        starsController->play();
        starsNode->addChild(stars);
    }
    starsNode->setPosition(fixed3(-35, 30, 45));
    starsNode->cullMode = CullingMode::ALWAYS;
    sceneRoot->addChild(starsNode);
}

void DigSpotState::PlaceSpot(Vector3<tFixed> position, CollectibleType::Type collectible, RewardType::Type reward)
{
    DigSpotPtr spot(new DigSpot(collectible, reward));
    spots.push_back(spot);
    SpritePtr hole = sprite("digspot/Hole.png");
    // The hole sprite sits under the mound and is added after the mound's three fixed slots.
    hole->movePosition(fixed3(-38, -28, 1));
    spot->addChild(hole);
    spot->movePosition(position);
    // The button left after construction is the final one, so the handler is attached here;
    // spotCallback finds the mound as the sender's parent.
    if (spot->button) {
        spot->button->releaseEvent +=
            new UIBase::UIEvent::MethodDelegate<DigSpotState>(this, &DigSpotState::spotCallback);
    }
    spotsNode->addChild(spot);
}

void DigSpotState::InitPuppies()
{
    puppyGod.reset(new PuppyGod());
    Zuq::CJSonFile file(System::getPath() + "data/npc_puppies_map.json", 0);
    const bool haveList = file.Load();
    if (haveList) {
        npcPuppyMap.load(file.GetRoot());
    }
    for (int i = 0; i < 2; ++i) {
        boost::shared_ptr<Puppy> puppy;
        if (i == 0) {
            // Puppy 0 is the player's puppy from the active slot, falling back to slot 0.
            puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, player->activeSlot, true, false, nullptr);
            if (!puppy) {
                puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, 0, true, false, nullptr);
            }
            puppy->aiController->idleDelay = 5000;
        } else {
            std::string name = friendName;
            // With no name given, one is drawn from the map file's "map" array; the draw scales
            // Random::next() to 0..n-1, and the index is clamped to n-1.
            if (name.empty() && haveList) {
                const Zuq::Value list = file.GetRoot()["map"];
                const uint32_t n = list.isArray() ? list.size() : 0;
                // An empty list leaves the name empty: an empty look below.
                if (n > 0) {
                    const uint32_t index = static_cast<uint32_t>(static_cast<double>(Random::next()) / 2147483647.0 *
                                                                 static_cast<double>(n - 1));
                    name = list[index < n ? index : n - 1]["name"].asString();
                }
            }
            // chosenFriend feeds friendIndex and the intro's name clip.
            chosenFriend = name;
            PuppyData look = npcPuppyMap.getPuppyData(name);
            look.dropUnsafeNames();
            puppy.reset(new Puppy(audioPlayer, sceneManager, camera, look, false, nullptr));
            puppy->aiController->idleDelay = 8000;
        }
        puppyGod->addPuppy(puppy, sceneManager);
        // Along the puppy's scaled axes: a small puppy stands at 0.8 times the place.
        const tFixed scale = puppy->localTransform.scale.x;
        puppy->movePosition(tFixed(INIT_X[i]) * scale, tFixed(INIT_Y[i]) * scale, tFixed(0));
        if (puppy->pettingButton) {
            puppy->pettingButton->releaseEvent +=
                new UIBase::UIEvent::MethodDelegate<DigSpotState>(this, &DigSpotState::puppyCallback);
        }
        // Every clip the dig may ask for is added up front, including all three reaction tables.
        puppy->addAnimationSequence(DIG_SEQUENCE);
        puppy->addAnimationSequence(ANIM_WALK);
        puppy->addAnimationSequence(ANIM_RUN);
        for (PuppyAnimSeqType s : sad_anim) {
            puppy->addAnimationSequence(s);
        }
        for (PuppyAnimSeqType s : happy_anim) {
            puppy->addAnimationSequence(s);
        }
        for (PuppyAnimSeqType s : elated_anim) {
            puppy->addAnimationSequence(s);
        }
        sceneRoot->addChild(puppy);
        puppies.push_back(puppy);
        if (puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
        PuppyAIController& brain = *puppy->aiController;
        brain.addMoveController(puppy.get(), puppy->bezierPath, puppyGod.get());
        // Arrival at the end of the path moves phase 5 to 6 through pupMoveCallback.
        brain.mover->arrivalEvent +=
            new Event<void, const ObjectPtr>::MethodDelegate<DigSpotState>(this, &DigSpotState::pupMoveCallback);
        brain.setTurnRate(tFixed(225));
        brain.setArrivalRadius(tFixed(3.0f));
        brain.setSpeed(tFixed(97.5f));
        brain.setAngle(tFixed(270));
    }
}

void DigSpotState::placeCamera()
{
    // Eye and target sit on opposite sides of camCentre: with angle 1.5 and distance 264.8 around
    // the start centre (6, 625, 20), the eye is about (6, 360.9, 38.7) and the target (6, 889.1,
    // 1.3).
    const Vector3<tFixed> eye(camCentre.x, camCentre.y + tFixed(-camDistance * std::sin(camAngle)),
                              camCentre.z + tFixed(camDistance * std::cos(camAngle)));
    const Vector3<tFixed> target(camCentre.x, camCentre.y + tFixed(camDistance * std::sin(camAngle)),
                                 camCentre.z + tFixed(-camDistance * std::cos(camAngle)));
    if (camera) {
        Vector3<tFixed> oldEye;
        Vector3<tFixed> oldTarget;
        Vector3<tFixed> up;
        // The current up vector is read back and kept.
        camera->getLookAt(oldEye, oldTarget, up);
        camera->setLookAt(eye, target, up);
    }
}

// target is the puppy index whose position the glide follows (0 or 1), or 2 for a fixed centre.
void DigSpotState::zoomTo(int target, float angle, float distance, Vector3<tFixed> centre, float duration)
{
    zoomFromCentre = camCentre;
    zoomFromAngle = camAngle;
    zoomFromDistance = camDistance;
    zoomToCentre = centre;
    zoomToAngle = angle;
    zoomToDistance = distance;
    zoomTarget = target;
    zoomStart = lastUpdateTime;
    // The glide lasts 10 time units per unit of duration: zoomOut's 200 gives 2000, and a negative
    // duration gives none.
    zoomEnd = zoomStart + 10u * static_cast<unsigned int>(duration > 0.0f ? duration : 0.0f);
    zooming = true;
}

void DigSpotState::zoomOut()
{
    zoomTo(2, 1.3f, 305.0f, fixed3(-10, 225, 20), 200.0f);
}

void DigSpotState::cameraStep(unsigned int now)
{
    // Skipped on the first frame, while lastUpdateTime is still 0.
    if (!zooming || lastUpdateTime == 0) {
        return;
    }
    float x = 0.0f;
    // A glide of no length (a run path of length 0) ends at once.
    if (zoomEnd > zoomStart) {
        // x runs from 1 at zoomStart down to 0 at zoomEnd: start 1000, end 3000 and now 2000 give
        // 0.5.
        x = 1.0f - static_cast<float>(static_cast<int64_t>(now) - static_cast<int64_t>(zoomStart)) /
                       static_cast<float>(zoomEnd - zoomStart);
    }
    if (x <= 0.0f) {
        x = 0.0f;
        zooming = false;
    }
    const tFixed fx(x);
    // When following a puppy, the target centre moves from the puppy's current place (x 1) to the
    // end of navPath (x 0).
    if ((zoomTarget == 0 || zoomTarget == 1) && static_cast<size_t>(zoomTarget) < puppies.size() && !navPath.empty()) {
        const Vector3<tFixed> p = navPath.back();
        const Vector3<tFixed> t = puppies[zoomTarget]->localTransform.translation;
        zoomToCentre = Vector3<tFixed>(p.x + (t.x - p.x) * fx, p.y + (t.y - p.y) * fx, p.z + (t.z - p.z) * fx);
    }
    camCentre = Vector3<tFixed>(zoomToCentre.x + (zoomFromCentre.x - zoomToCentre.x) * fx,
                                zoomToCentre.y + (zoomFromCentre.y - zoomToCentre.y) * fx,
                                zoomToCentre.z + (zoomFromCentre.z - zoomToCentre.z) * fx);
    // Angle and distance blend the same way, reaching the target pose exactly when x hits 0.
    camAngle = zoomToAngle + (zoomFromAngle - zoomToAngle) * x;
    camDistance = zoomToDistance + (zoomFromDistance - zoomToDistance) * x;
    placeCamera();
}

void DigSpotState::resetNav(Vector3<tFixed> start, Vector3<tFixed> end)
{
    navPath.clear();
    // A mound farther up in y than the puppy gets a waypoint 50 past it in y and 50 to the side
    // away from the start: start (0,100) and end (40,300) give (-10,350) and then (40,300).
    if (start.y < end.y) {
        const tFixed side = start.x < end.x ? tFixed(-50) : tFixed(50);
        navPath.push_back(Vector3<tFixed>(end.x + side, end.y + tFixed(50), end.z));
    }
    navPath.push_back(end);
    std::printf("%d\n", static_cast<int>(navPath.size()));
}

int DigSpotState::friendIndex() const
{
    const int index = SnorvelPlayer::getNPCEnumFromName(chosenFriend);
    // Unknown names map to 10, the last entry of the 11-clip friend tables.
    return index >= 0 && index <= 10 ? index : 10;
}

void DigSpotState::update(unsigned int now)
{
    // Time since the previous frame, used by the dig progress in phase 6.
    frameTime = static_cast<float>(now - lastUpdateTime);
    switch (phase) {
    // Intro: a clip, the friend's name clip, a pause, a clip and a pause; phase 1 then waits for
    // instrucAudioCallback.
    case 0: {
        std::vector<std::string> list;
        list.push_back("WV2_BN0854.ogg");
        list.push_back(nameAudioMap.getKeyValue(chosenFriend));
        list.push_back("half_second_silence.ogg");
        list.push_back("WV2_BN0855.ogg");
        list.push_back("half_second_silence.ogg");
        phase = 1;
        audioPlayer->playSpeechList(list, new AudioCallback(this, &DigSpotState::instrucAudioCallback));
        break;
    }
    case 2:
        // The phase moves to 3 before the speech so the prompt starts only once;
        // promptAudioCallback opens phase 4.
        phase = 3;
        if (turn == 1) {
            audioPlayer->playSpeech(NPCTurnSpeech[friendIndex()],
                                    new AudioCallback(this, &DigSpotState::promptAudioCallback));
        } else {
            unsigned int entry = 0;
            if (!firstRound) {
                entry = 1 + static_cast<unsigned int>(static_cast<double>(Random::next()) / 2147483647.0 * 4.0);
                if (entry > 5) {
                    entry = 5;
                }
            }
            audioPlayer->playSpeech(promptSpeech[entry], new AudioCallback(this, &DigSpotState::promptAudioCallback));
        }
        break;
    // On the friend's turn the mound is picked here; on the player's turn phase 4 waits for a
    // mound press.
    case 4:
        if (turn == 1) {
            bool undug = false;
            for (const DigSpotPtr& spot : spots) {
                undug = undug || !spot->dug;
            }
            Debug::assertion(undug, "DigSpotState: the friend's turn with every mound dug");
            if (undug) {
                // Random draws until an undug mound comes up; after 1000 misses the
                // first undug mound, so a fixed generator cannot hold the loop.
                int index = -1;
                for (int draw = 0; draw < 1000 && index < 0; ++draw) {
                    const int candidate = Random::next(spotCount);
                    if (!spots[candidate]->dug) {
                        index = candidate;
                    }
                }
                for (int i = 0; index < 0 && i < spotCount; ++i) {
                    if (!spots[i]->dug) {
                        index = i;
                    }
                }
                // The friend's pick goes through the same path as a press, with the mound's own
                // button as sender.
                spotCallback(UIEventArgs(0, 0, spots[index]->button.get()));
            }
            // Cleared on the friend's first turn, so the player's first prompt is entry 0 and
            // later prompts are drawn.
            firstRound = false;
        }
        break;
    case 5:
        // Keeps the glide active for the whole walk; past zoomEnd, x clamps to 0, which holds the
        // camera at the path end.
        zooming = true;
        break;
    case 6: {
        boost::shared_ptr<Puppy> digger = puppies[turn];
        // A puppy without a body (an empty look) has no clips to wait for.
        if (digger->bodyMesh && digger->getBodyTopClipName() != "dig_loop") {
            break;
        }
        // At 0.0005 per time unit the dig takes 2000 units: a 33-unit frame adds 0.0165.
        percent += frameTime * 0.0005f;
        if (percent > 1.0f) {
            percent = 1.0f;
        }
        // The camera centre slides from the last glide target to the mound as percent grows.
        const Vector3<tFixed> mound = currentSpot->localTransform.translation;
        const tFixed f(percent);
        camCentre = Vector3<tFixed>(zoomToCentre.x + (mound.x - zoomToCentre.x) * f,
                                    zoomToCentre.y + (mound.y - zoomToCentre.y) * f,
                                    zoomToCentre.z + (mound.z - zoomToCentre.z) * f);
        placeCamera();
        // With at least two children, the mound sinks to z -10 and the ring rises to z 10 at full
        // progress.
        if (currentSpot->getQuantity() > DigSpot::RING_SLOT) {
            SpatialPtr moundModel = currentSpot->getChild(DigSpot::MOUND_SLOT);
            SpatialPtr ring = currentSpot->getChild(DigSpot::RING_SLOT);
            if (moundModel) {
                moundModel->setPosition(fixed3(0, 0, -10.0f * percent));
            }
            if (ring) {
                ring->setPosition(fixed3(0, 0, 10.0f * percent));
            }
        }
        // At full progress the dig clip is popped and the reveal starts; speakReveal follows 1000
        // units later.
        if (percent >= 1.0f) {
            percent = 0.0f;
            digger->popAnimation();
            phase = 8;
            revealStart = now;
            startReveal(now);
        }
        break;
    }
    case 8:
        if (now > revealStart + 1000) {
            speakReveal(now);
        }
        break;
    // endOfDig moves to phase 10; outroFlavorAudioCallback then sets 12, which leaves the state.
    case 11:
        endOfDig();
        break;
    case 12:
        popGameState();
        break;
    default:
        break;
    }

    cameraStep(now);

    // The found item arcs over the mound at 180 degrees per 1000 units since revealStart. Its (y,
    // z) offset is (28cos - 48, 30sin - 10), which gives (-20, -10) at 0, (-48, 20) at 500 and
    // (-76, -10) at 1000.
    if (itemFlying && itemNode && currentSpot) {
        const float s = static_cast<float>(now - revealStart) / 1000.0f;
        const int32_t degrees = static_cast<int32_t>(s * 180.0f * 65536.0f);
        const int32_t radians = static_cast<int32_t>(static_cast<float>(degrees) * PI_F / 180.0f);
        const float theta = static_cast<float>(radians) / 65536.0f;
        const tFixed c = raw(static_cast<int32_t>(std::cos(theta) * 65536.0f));
        const tFixed sn = raw(static_cast<int32_t>(std::sin(theta) * 65536.0f));
        const Vector3<tFixed> mound = currentSpot->localTransform.translation;
        Vector3<tFixed> at(mound.x + tFixed(-15), mound.y + tFixed(28) * c - tFixed(48),
                           mound.z + tFixed(30) * sn - tFixed(10));
        // Past the top of the arc, once z has fallen to the threshold, the item lands at z 0 and
        // the stars hide.
        if (s > 0.5f && at.z.raw() <= 13107) {
            starsNode->cullMode = CullingMode::ALWAYS;
            itemFlying = false;
            at.z = tFixed(0);
        }
        itemNode->setPosition(at);
    }

    // Stored after cameraStep, which tests it for the first frame.
    lastUpdateTime = now;
    SnorvelGameState::update(now);
}

void DigSpotState::startReveal(unsigned int)
{
    // Each reveal builds a new billboard that replaces the previous find's.
    if (itemNode) {
        sceneRoot->removeChild(itemNode);
    }
    itemNode.reset(new Billboard(camera));
    NodePtr holder(new Node());
    // The picture is shown at half scale inside the billboard.
    holder->setUniformScale(tFixed(0.5f));
    itemNode->addChild(holder);
    const Vector3<tFixed> mound = currentSpot->localTransform.translation;
    std::string picture;
    bool sparkle = false;
    // A collectible wins over a reward; a mound with neither shows no picture and plays no sound.
    if (currentSpot->collectible != CollectibleType::NONE) {
        audioPlayer->playSfx("Collectible_Found_Sfx.ogg");
        picture = CollectibleCatalogue::digPicture(currentSpot->collectible);
        sparkle = true;
    } else if (currentSpot->reward != RewardType::NOTHING) {
        if (currentSpot->reward < 6) {
            audioPlayer->playSfx("Distracter_Found_Sfx.ogg");
        } else {
            audioPlayer->playSfx("Coins_Found_Sfx.ogg");
            sparkle = true;
        }
        picture = CollectibleCatalogue::rewardPicture(currentSpot->reward);
    }
    if (sparkle) {
        starsNode->setPosition(Vector3<tFixed>(mound.x + tFixed(-25), mound.y + tFixed(-20), mound.z));
        starsNode->cullMode = CullingMode::NEVER;
    }
    if (!picture.empty()) {
        holder->addChild(sprite(picture));
    }
    sceneRoot->addChild(itemNode);
    itemNode->cullMode = CullingMode::NEVER;
    // Starts at the arc's 0 point, so the flight in update begins without a jump.
    itemNode->setPosition(Vector3<tFixed>(mound.x + tFixed(-15), mound.y + tFixed(-20), mound.z + tFixed(-10)));
    itemFlying = true;
}

void DigSpotState::award(int badge)
{
    const BadgeName::Type b = static_cast<BadgeName::Type>(badge);
    // The window is shown only for a badge not held before whose unlock succeeds.
    if (!player->hasBadge(b) && player->unlockBadge(b)) {
        showAchievementWindow(player->getBadgeName(b), false);
    }
}

void DigSpotState::speakReveal(unsigned int now)
{
    boost::shared_ptr<Puppy> digger = puppies[turn];
    std::vector<std::string> list;
    const int friendAt = friendIndex();
    if (currentSpot->collectible != CollectibleType::NONE) {
        const CollectibleType::Type c = currentSpot->collectible;
        digger->pushAnimationSequence(elated_anim[Random::next(4)], -1, tFixed(-1), 0.0f);
        // A friend's find is only announced. The player's find is unlocked, remembered for the
        // tally and checked for the category badges 0-2 and badge 36.
        if (turn == 1) {
            list.push_back(NPCFoundSpeech[friendAt]);
            list.push_back(CollectibleCatalogue::nameClip(c));
        } else {
            list.push_back("WV2_BN0864.ogg");
            player->unlockCollectible(c);
            foundCollectible = c;
            if (SnorvelPlayer::isDinosaurBone(c) && player->allDinosaurBonesCollected()) {
                award(0);
            }
            if (SnorvelPlayer::isStuffedAnimal(c) && player->allStuffedAnimalsCollected()) {
                award(1);
            }
            if (SnorvelPlayer::isGem(c) && player->allGemsCollected()) {
                award(2);
            }
            if (player->hasAllBadges()) {
                award(36);
            }
        }
    } else if (currentSpot->reward != RewardType::NOTHING) {
        const RewardType::Type r = currentSpot->reward;
        if (r < 6) {
            digger->pushAnimationSequence(sad_anim[Random::next(4)], -1, tFixed(-1), 0.0f);
        } else {
            digger->pushAnimationSequence(happy_anim[Random::next(7)], -1, tFixed(-1), 0.0f);
        }
        list.push_back(turn == 1 ? NPCFoundSpeech[friendAt] : "WV2_BN0865.ogg");
        // Called before turn flips below, so addReward still sees the digger's turn.
        addReward(r, now);
        list.push_back(CollectibleCatalogue::rewardClip(r, player->region));
        if (r >= 6) {
            list.push_back("WV2_BN0866.ogg");
        }
    }
    audioPlayer->playSpeechList(list, new AudioCallback(this, &DigSpotState::rewardAudioCallback));
    // The mound counts as dug from here on; turn then passes to the other puppy, and phase 9 waits
    // for rewardAudioCallback.
    currentSpot->arriveCallback();
    digger->moodIdle = static_cast<PuppyAnimSeqType>(5);
    turn = (turn + 1) % 2;
    phase = 9;
}

void DigSpotState::addReward(RewardType::Type reward, unsigned int)
{
    // Only the player's rewards 6-14 change the total: reward 9 adds 5, and reward 6 adds 2.
    if (reward < 6 || reward > 14 || turn != 0) {
        return;
    }
    if (popUp) {
        uiRoot->removeChild(popUp);
    }
    // The corner pop-up is rebuilt on each coin find.
    popUp = sprite(std::string("digspot/") + "pop_up_corner" + ".png");
    coinTotal += reward - 4;
    setNumberText(coinTotal, false);
    popUp->cullMode = CullingMode::NEVER;
    uiRoot->addChild(popUp);
}

void DigSpotState::setNumberText(int value, bool atEnd)
{
    uiRoot->removeChild(tensDigit);
    uiRoot->removeChild(onesDigit);
    if (value < 0) {
        value = 0;
    }
    // With two digits, 27 puts "ds_02" in row 0 and "ds_07" in row 1; with one digit, 7 puts
    // "ds_07" in row 0.
    const bool twoDigits = value >= 10;
    const float(*places)[3] = atEnd ? exitLocation : normalLocation;
    // A one-digit value leaves the (hidden) tens digit as it is.
    if (twoDigits) {
        tensDigit = sprite(std::string("digspot/") + numberFiles[(value / 10) % 10]);
        tensDigit->cullMode = CullingMode::NEVER;
        placeNew(tensDigit, places[0][0], places[0][1], places[0][2]);
    }
    onesDigit = sprite(std::string("digspot/") + numberFiles[value % 10]);
    onesDigit->cullMode = CullingMode::NEVER;
    const float* ones = places[twoDigits ? 1 : 0];
    placeNew(onesDigit, ones[0], ones[1], ones[2]);
    uiRoot->addChild(tensDigit);
    uiRoot->addChild(onesDigit);
}

void DigSpotState::spotCallback(const UIEventArgs& args)
{
    // Presses count only while a mound is being chosen, so taps during walks and reveals are
    // ignored.
    if (phase != 4 || args.sender == nullptr) {
        return;
    }
    DigSpotPtr spot;
    for (const DigSpotPtr& s : spots) {
        // The sender is a mound's button, whose parent is the mound.
        if (s.get() == args.sender->parent) {
            spot = s;
        }
    }
    if (!spot) {
        return;
    }
    if (turn == 0) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
    currentSpot = spot;
    // The chosen mound moves from the mound node to the scene root before the dug test, so
    // pressing a dug mound moves it but keeps phase 4.
    spotsNode->removeChild(spot);
    sceneRoot->addChild(spot);
    if (spot->dug) {
        return;
    }
    boost::shared_ptr<Puppy> digger = puppies[turn];
    PuppyAIController& brain = *digger->aiController;
    // The digger is idled before it gets the new path and the dig command.
    brain.idle();
    const Vector3<tFixed> at = spot->localTransform.translation;
    resetNav(digger->localTransform.translation, Vector3<tFixed>(at.x, at.y, tFixed(0)));
    brain.setPath(navPath, false, true);
    digger->pushCommand(DIG_SEQUENCE, nullptr);
    float length = 0.0f;
    // The glide's duration is the path's total length, so a walk 150 long glides for 1500 units.
    if (digger->bezierPath && !digger->bezierPath->points.empty()) {
        length = digger->bezierPath->points.back().distance.toFloat();
    }
    zoomTo(turn, 1.1f, 164.8f, at, length);
    phase = 5;
}

void DigSpotState::pupMoveCallback(const ObjectPtr)
{
    if (phase != 5) {
        return;
    }
    boost::shared_ptr<Puppy> digger = puppies[turn];
    // The digger is marked busy and loses its mood idle while it digs; phase 6 then waits for its
    // dig clip.
    digger->aiController->busy = 1;
    digger->moodIdle = ANIM_NONE;
    phase = 6;
}

// Petting a puppy does nothing in this state.
void DigSpotState::puppyCallback(const UIEventArgs&) {}

void DigSpotState::instrucAudioCallback(const AudioEventArgs& args)
{
    // Only a completed intro in phase 1 counts; a button skip has already moved the phase on.
    if (args.kind != AudioEventArgs::COMPLETED || phase != 1) {
        return;
    }
    zoomOut();
    phase = 2;
    // Marks the intro as heard for later visits.
    first_act = 0;
}

void DigSpotState::promptAudioCallback(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::COMPLETED && phase == 3) {
        phase = 4;
    }
}

void DigSpotState::rewardAudioCallback(const AudioEventArgs& args)
{
    // Only completion of the reveal speech in phase 9 counts.
    if (args.kind != AudioEventArgs::COMPLETED || phase != 9) {
        return;
    }
    bool allDug = true;
    for (const DigSpotPtr& spot : spots) {
        allDug = allDug && spot->dug;
    }
    // With every mound dug the tally follows; otherwise the score display is hidden and the next
    // turn starts at phase 2.
    if (allDug) {
        phase = 11;
    } else {
        tensDigit->cullMode = CullingMode::ALWAYS;
        onesDigit->cullMode = CullingMode::ALWAYS;
        if (popUp) {
            popUp->cullMode = CullingMode::ALWAYS;
        }
        phase = 2;
    }
    // Either way the camera glides back out and the found item is hidden.
    zoomOut();
    if (itemNode) {
        itemNode->cullMode = CullingMode::ALWAYS;
    }
}

void DigSpotState::outroFlavorAudioCallback(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::COMPLETED && phase == 10) {
        phase = 12;
    }
}

void DigSpotState::fillTotalSpeech(int total, std::vector<std::string>& list)
{
    // Nothing is said for a total outside 1-59.
    if (total >= 1 && total <= 19) {
        list.push_back(numberSpeech[total - 1]);
    } else if (total >= 20 && total <= 59) {
        // Tens from twenty up: 37 adds entry 20 and then entry 6, while 20 adds entry 19 alone.
        list.push_back(numberSpeech[19 + (total - 20) / 10]);
        if (total % 10 != 0) {
            list.push_back(numberSpeech[total % 10 - 1]);
        }
    }
}

void DigSpotState::endOfDig()
{
    // The tally speaks the coin total, then the collectible's name or a coins clip, a pause and a
    // random closing line.
    const int total = coinTotal;
    std::vector<std::string> list;
    list.push_back("WV2_BN0038.ogg");
    fillTotalSpeech(total, list);
    if (foundCollectible != CollectibleType::NONE) {
        list.push_back("WV2_BN0899.ogg");
        list.push_back(CollectibleCatalogue::nameClip(foundCollectible));
    } else {
        list.push_back("WV2_BN0866.ogg");
    }
    list.push_back("half_second_silence.ogg");
    list.push_back(outroFlavorSpeech[Random::next(5)]);

    // Coins reach the player only here, once per dig.
    player->addCoins(total);

    if (popUp) {
        uiRoot->removeChild(popUp);
    }
    popUp = sprite("digspot/pop_up_base.png");
    placeNew(popUp, 76, 53, 0);
    popUp->cullMode = CullingMode::NEVER;
    uiRoot->addChild(popUp);
    // The final total uses the exit digit places over the base pop-up.
    setNumberText(total, true);

    if (foundCollectible != CollectibleType::NONE) {
        collectiblePicture = sprite(CollectibleCatalogue::digPicture(foundCollectible));
        // Scaled about its centre: the lower-left corner of the scaled picture at (136, 130).
        const Vector3<tFixed> half = collectiblePicture->localTransform.translation;
        collectiblePicture->setUniformScale(tFixed(0.75f));
        collectiblePicture->setPosition(
            Vector3<tFixed>(half.x * tFixed(0.75f) + tFixed(136), half.y * tFixed(0.75f) + tFixed(130), tFixed(1)));
        collectiblePicture->cullMode = CullingMode::NEVER;
        uiRoot->addChild(collectiblePicture);
    }

    // The money and dig-count badges are checked after the coins are added; a digCount above 9
    // earns badge 28, and above 24 earns badge 29.
    if (player->moneyEarned >= 500) {
        award(19);
    }
    if (player->moneyEarned >= 1000) {
        award(20);
    }
    player->digCount += 1;
    if (player->digCount > 9) {
        award(28);
    }
    if (player->digCount > 24) {
        award(29);
    }
    if (player->hasAllBadges()) {
        award(36);
    }

    // Phase 10 is set before the speech so outroFlavorAudioCallback can move it to 12.
    phase = 10;
    audioPlayer->playSpeechList(list, new AudioCallback(this, &DigSpotState::outroFlavorAudioCallback));
}

void DigSpotState::processButtonEvent(const Quendral::Kavo::tButtonData2& data)
{
    const uint32_t w = data.buttonState;
    // Buttons 0x10-0x80 skip the intro only on a later visit that is still in phase 1; otherwise
    // they just play the limit sound.
    if (w & (0x10 | 0x20 | 0x40 | 0x80)) {
        if (first_act == 0 && phase == 1) {
            zoomOut();
            phase = 2;
        } else {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
    }
    // Help is ignored while speech plays. During the friend's walk and dig (phases 5-7) it plays
    // one line, on the player's choice (phase 4) another, and otherwise on the player's turn a
    // select sound; on the friend's turn outside phases 5-7 it does nothing.
    if ((w & 0x200) && !audioPlayer->isSpeechPlaying()) {
        if (turn == 1) {
            if (phase >= 5 && phase <= 7) {
                audioPlayer->playSpeech("WV2_BN0863.ogg");
            }
        } else if (phase == 4) {
            audioPlayer->playSpeech("WV2_BN0862.ogg");
        } else {
            audioPlayer->playSfx(BaseAudio::SELECT);
        }
    }
    // 0x100 leaves the dig at once and is tested on its own, like the other bits.
    if (w & 0x100) {
        popGameState();
    }
}

void DigSpotState::exit()
{
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

} // namespace Tolvane
