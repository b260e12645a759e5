/*
 * Runs the bath mini-game in the house bathroom or backstage at the dog show. begin plays an intro
 * whose audio callbacks end with touch on and the state waiting at step 6; a correct tool press
 * turns waiting step 6, 7, 8 or 9 into active step 0, 1, 2 or 3, and touches then rub the muddy
 * armour pieces through camera rays. A step ends on full coverage or on its time limit in update,
 * both through endState, whose bark callback records the step's share and moves to the next
 * waiting step or, after step 3, to the outro. The outro chains speech callbacks through badges, a
 * star score and sparkles, then pops the state.
 */
#include "House/BathroomState.h"

#include "Behaviour/PuppyAIController.h"
#include "DogShow/DogShowState.h"
#include "House/HouseMenu.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyEyesController.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/BlinkController.h>
#include <Tolvane/Scene/BoundingVolume.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Ray.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <KavoInputTypes.h>

namespace Tolvane {

namespace {

// Wraps a BathroomState member as the completion callback handed to playSpeech, playSpeechList and
// playWav.
typedef AudioPlayer::AudioEvent::MethodDelegate<BathroomState> BathDelegate;

// A null node counts as hidden, so callers can test characters and meshes that failed to load
// without a separate null check.
bool hidden(const Spatial* node)
{
    return node == nullptr || node->cullMode == CullingMode::ALWAYS;
}

// Used when a wrong-tool reaction has no line to play or no audio player, so waAudioCallback runs
// at once and gives touch back.
AudioEventArgs completedArgs()
{
    AudioEventArgs args;
    args.kind = AudioEventArgs::COMPLETED;
    return args;
}

// 16.16 of a float, truncated toward zero.
tFixed fixedOf(float value)
{
    // Example: 1.5f gives raw 98304; -0.7f gives raw -45875, since the cast drops the fraction
    // toward zero.
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const QUARTER_SILENCE = "quarter_second_silence.ogg";
const char* const ONE_SECOND_SILENCE = "one_second_silence.ogg";
const char* const MUD_TEXTURE = "textures/mud.png";
const char* const WATER_TEXTURE = "textures/water_drop.png";
const char* const BUBBLES_TEXTURE = "textures/bubbles.png";
const char* const BATH_SCENES[3] = {"bathroom", "anim2d", "dog_show"};
// Indexed by active step 0-3; steps 0 and 2 both use the shower, so they share the spray sound, as
// the step prompts and hint leads below share their entries.
const char* const RUBBING_SOUNDS[4] = {"Water_Spray_Sfx.ogg", "Soapy_Sponge_Wiping_Sfx.ogg", "Water_Spray_Sfx.ogg",
                                       "Towel_Rub_Sfx.ogg"};
const char* const STEP_PROMPTS[4] = {"WV2_BN0731.ogg", "WV2_BN0732.ogg", "WV2_BN0731.ogg", "WV2_BN0734.ogg"};
const char* const HINT_LEADS[4] = {"WV2_BN1737.ogg", "WV2_BN1738.ogg", "WV2_BN1737.ogg", "WV2_BN1739.ogg"};
// Indexed by the step just finished (0-2) in switchState; step 3 goes to the outro instead.
const char* const STEP_CLOSING[3] = {"WV2_BN1731.ogg", "WV2_BN1733.ogg", "WV2_BN1735.ogg"};
// Wrong-tool lines of waiting steps 6-9: first pick, later picks.
const char* const WRONG_LINES[4][2] = {{"WV2_BN0736.ogg", "WV2_BN0737.ogg"},
                                       {"WV2_BN0738.ogg", "WV2_BN0739.ogg"},
                                       {"WV2_BN0740.ogg", "WV2_BN0741.ogg"},
                                       {"WV2_BN0742.ogg", "WV2_BN0743.ogg"}};
// Interval handed to the BlinkController that flashes the expected tool after a repeated wrong
// pick.
const uint32_t BLINK_INTERVAL = 250;
const int32_t BATHBARK = 43;
const int32_t SHAKE = 38;

} // namespace

// Face box in UI coordinates with y measured up from the bottom (240 - touch.y); a touch inside it
// makes the puppy close its eyes.
const float BathroomState::MIN_FACE_X_POSITION = 160.0f;
const float BathroomState::MIN_FACE_Y_POSITION = 180.0f;
const float BathroomState::MAX_FACE_X_POSITION = 250.0f;
const float BathroomState::MAX_FACE_Y_POSITION = 240.0f;
const char* const BathroomState::SP_NUM_STARS[3] = {"WV2_DNA0185.ogg", "WV2_DNA0186.ogg", "WV2_DNA0187.ogg"};
const char* const BathroomState::SP_APPLAUSE[3] = {"Light_Applause_Sfx.ogg", "Light_Applause_Sfx.ogg",
                                                   "Big_Applause_Sfx.ogg"};
const char* const BathroomState::SP_MAJ_ENCOURAGE[5] = {"WV2_DNA0197.ogg", "WV2_DNA0198.ogg", "WV2_DNA0199.ogg",
                                                        "WV2_DNA0200.ogg", "WV2_DNA0201.ogg"};
const char* const BathroomState::SP_MED_ENCOURAGE[3] = {"WV2_DNA0202.ogg", "WV2_DNA0203.ogg", "WV2_DNA0190.ogg"};
const char* const BathroomState::SP_MIN_ENCOURAGE[3] = {"WV2_DNA0204.ogg", "WV2_DNA0205.ogg", "WV2_DNA0206.ogg"};

// Starts waiting for the shower (step 6); a step at the dog show gets 15000 of update time instead
// of 30000, and toolReleased starts true so the first tool press is taken.
BathroomState::BathroomState(BatheLocation location, DogShowState* showState)
    : showState(showState), location(location), step(6), percentageSum(0.0f), percentageCount(0),
      stepTimeLimit(location == DOG_SHOW ? 15000u : 30000u), stepElapsed(0), lastUpdateTime(0), wrongToolCount(0),
      armorMeshCount(0), timerRunning(false), toolReleased(true), starCount(0)
{
}

BathroomState::~BathroomState()
{
    // exit has already reset many of these; resetting an empty shared pointer again does nothing,
    // and the star display, cursors and hide meshes are released only here.
    areaLog.reset();
    gameLog.reset();
    for (int i = 2; i >= 0; --i) {
        starSprites[i].reset();
    }
    starRating.reset();
    for (int i = HIDE_MESH_COUNT - 1; i >= 0; --i) {
        hideMeshes[i].reset();
    }
    puppyEyes.reset();
    for (int i = 2; i >= 0; --i) {
        sparkleControllers[i].reset();
    }
    showerSprayController.reset();
    spongeBubblesController.reset();
    for (int i = 2; i >= 0; --i) {
        sparkles[i].reset();
    }
    showerSpray.reset();
    spongeBubbles.reset();
    towelCursor.reset();
    spongeCursor.reset();
    showerCursor.reset();
    towelButton.reset();
    shampooButton.reset();
    showerButton.reset();
    puppy.reset();
    armorScene.reset();
}

// ---- lifecycle ----

void BathroomState::enter()
{
    // The log events exist before the base enter runs; exit completes and releases both.
    if (location == HOUSE_BATHROOM) {
        gameLog.reset(new GameLogEvent("DE"));
        areaLog.reset(new GameAreaLogEvent("11"));
    } else {
        gameLog.reset(new GameLogEvent("SH"));
        areaLog.reset(new GameAreaLogEvent("14"));
    }
    SnorvelGameState::enter();
}

void BathroomState::setupLoadingScreen(boost::shared_ptr<Node> loadingNode)
{
    if (location == HOUSE_BATHROOM) {
        SnorvelGameState::setupLoadingScreen(loadingNode);
        return;
    }
    // Locations other than the house and the dog show, or a missing loading node, get no loading
    // picture.
    if (location != DOG_SHOW || !loadingNode) {
        return;
    }
    for (const char* name : {"shared/curtains.png", "shared/round_1.png"}) {
        SpritePtr sprite = sceneManager.getSprite(name, PixelFormat::RGBA4444);
        if (sprite) {
            loadingNode->addChild(sprite);
        }
    }
}

void BathroomState::load()
{
    // Room.
    if (location == HOUSE_BATHROOM || location == DOG_SHOW) {
        NodePtr room = varrow_helper::loadStaticScene(
            location == HOUSE_BATHROOM ? "varrow/bathroom/bath01.VR2" : "varrow/dogshow_bathroom/backstage_BATH.VR2");
        sceneRoot->addChild(room);
    }

    // The puppy, as it is without outfit, turned 45 degrees about +z, held by the bath.
    NodePtr puppyGroup(new Node());
    // An active slot outside 0-2, an empty name or a name starting with "+++" falls back to slot
    // 0; the range check comes first, so puppyNames is never indexed outside 0-2.
    int32_t slot = player != nullptr ? player->activeSlot : 0;
    if (slot < 0 || slot > 2 || player == nullptr || player->puppyNames[slot][0] == '\0' ||
        std::string(player->puppyNames[slot]).compare(0, 3, "+++") == 0) {
        // An active slot without a puppy means the first slot.
        slot = 0;
    }
    if (player != nullptr) {
        puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot, false, false, nullptr);
    }
    if (puppy) {
        puppy->setRotation(
            Quaternion<tFixed>(tFixed::fromRaw(60547), tFixed::fromRaw(0), tFixed::fromRaw(0), tFixed::fromRaw(25078)));
        // Every sequence the bath pushes later, BATHBARK and SHAKE among them, is registered here
        // before the first push.
        for (int32_t sequence : {43, 44, 38, 5}) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
        if (puppy->aiController) {
            puppy->aiController->busy = 1;
        }
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(5), -1, tFixed::fromRaw(-65536), 0.0f);
        puppy->setSize(Puppy::MED);
        puppy->addTailAnimation("idle2");
        puppy->pushTailAnimation("idle2", 0, tFixed::fromRaw(0), 1.0f);
        puppyGroup->addChild(puppy);
    }

    // The armour: every piece muddy, the seven "hide" pieces kept apart and hidden.
    armorScene = varrow_helper::loadStaticScene("varrow/bathroom/armor.VR2");
    // dressArmor also runs without an armour scene and then leaves armorMeshCount at 0, so the
    // rubbing loop finds no pieces and every step share is 0.
    dressArmor();
    if (armorScene) {
        puppyGroup->addChild(armorScene);
    }
    if (puppy) {
        puppyEyes = puppy->eyesController;
    }
    sceneRoot->addChild(puppyGroup);

    buildInterface();

    // Only eye and target are replaced; the up vector read from the camera is passed back
    // unchanged, and other locations keep the camera as loaded.
    if (camera && (location == HOUSE_BATHROOM || location == DOG_SHOW)) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        if (location == HOUSE_BATHROOM) {
            eye = Vector3<tFixed>(tFixed::fromRaw(-62259), tFixed::fromRaw(-6568673), tFixed::fromRaw(1835008));
            target = Vector3<tFixed>(tFixed::fromRaw(134348), tFixed::fromRaw(11148329), tFixed::fromRaw(135725));
        } else {
            eye = Vector3<tFixed>(tFixed::fromRaw(-258867), tFixed::fromRaw(-6961889), tFixed::fromRaw(2162688));
            target = Vector3<tFixed>(tFixed::fromRaw(-258867), tFixed::fromRaw(11148329), tFixed::fromRaw(-650707));
        }
        camera->setLookAt(eye, target, up);
    }
    SnorvelGameState::load();
}

void BathroomState::dressArmor()
{
    // armorMeshCount counts every child, mesh or not, and armorTouches gets one record per child,
    // so the touch loop can index records by child index.
    armorMeshCount = armorScene ? armorScene->getQuantity() : 0;
    TexturePtr mud = sceneManager.getTexture(MUD_TEXTURE);
    int hideCount = 0;
    for (int i = 0; i < armorMeshCount; ++i) {
        DeformingMesh* mesh = dynamic_cast<DeformingMesh*>(armorScene->getChild(i).get());
        if (mesh == nullptr) {
            continue;
        }
        mesh->setTexture(mud, 0);
        // More than seven "hide" pieces: the extra ones are ordinary pieces.
        if (mesh->name.find("hide") != std::string::npos && hideCount < HIDE_MESH_COUNT) {
            // These stored pieces are the only ones isHideMesh matches and the only ones the
            // completion code shows, retextures and hides.
            hideMeshes[hideCount] = boost::static_pointer_cast<DeformingMesh>(armorScene->getChild(i));
            setShown(hideMeshes[hideCount], false);
            ++hideCount;
        }
    }
    armorTouches.assign(static_cast<std::size_t>(armorMeshCount), ArmorTouch{0, 0});
}

void BathroomState::buildInterface()
{
    for (const char* scene : BATH_SCENES) {
        sceneManager.addSceneInfo(scene);
    }
    // Every interface sprite loads as RGBA4444 through this helper; the checks below skip an empty
    // result.
    auto sprite = [this](const char* name) { return sceneManager.getSprite(name, PixelFormat::RGBA4444); };
    showerButton.reset(
        new Button(sprite("bathroom/shower_icon.png"), SpatialPtr(), sprite("bathroom/shower_icon_hi.png")));
    shampooButton.reset(
        new Button(sprite("bathroom/shampoo_icon.png"), SpatialPtr(), sprite("bathroom/shampoo_icon_hi.png")));
    towelButton.reset(
        new Button(sprite("bathroom/towel_icon_sm.png"), SpatialPtr(), sprite("bathroom/towel_icon_hi.png")));
    // Each tool has its own press handler, but all three share one release handler, which sets
    // toolReleased again.
    showerButton->pressEvent.add(this, &BathroomState::showerCallback);
    shampooButton->pressEvent.add(this, &BathroomState::shampooCallback);
    towelButton->pressEvent.add(this, &BathroomState::dryerCallback);
    for (const ButtonPtr& button : {showerButton, shampooButton, towelButton}) {
        button->releaseEvent.add(this, &BathroomState::toolReleasedCallback);
    }
    for (const ButtonPtr& button : {showerButton, shampooButton, towelButton}) {
        button->releaseOutside = true;
        setShown(button->highlightGeo, false);
        uiRoot->addChild(button);
    }
    uiManager.setActiveUIScene(uiRoot, true);

    // The star box and its three stars are built hidden; playOutroSpeech shows the box at the dog
    // show and outroAudioCallback2 shows one star per point of the score.
    starRating.reset(new Node());
    setShown(starRating, false);
    starRating->setPosition(Vector3<tFixed>(tFixed::fromRaw(6750208), tFixed::fromRaw(3276800), tFixed::fromRaw(0)));
    uiRoot->addChild(starRating);
    if (SpritePtr box = sprite("dog_show/star_rating_box.png")) {
        starRating->addChild(box);
    }
    const char* const stars[3] = {"dog_show/star1.png", "dog_show/star2.png", "dog_show/star3.png"};
    for (int i = 0; i < 3; ++i) {
        starSprites[i] = sprite(stars[i]);
        setShown(starSprites[i], false);
        if (starSprites[i]) {
            starRating->addChild(starSprites[i]);
        }
    }

    showerCursor = sprite("bathroom/shower_icon.png");
    spongeCursor = sprite("bathroom/sponge_icon.png");
    towelCursor = sprite("bathroom/towel_icon_sm.png");
    for (const SpritePtr& cursor : {showerCursor, spongeCursor, towelCursor}) {
        setShown(cursor, false);
        if (cursor) {
            uiRoot->addChild(cursor);
        }
    }

    // Spray and bubbles each get their own controller and start hidden; processTouchEvent shows
    // one and starts its looping animation while a step is rubbed, and hide2dAnimations hides both
    // again.
    showerSpray = sceneManager.getCharacter("showerspray");
    showerSprayController.reset(new CharacterController());
    if (showerSpray) {
        showerSpray->addController(showerSprayController);
        uiRoot->addChild(showerSpray);
    }
    spongeBubbles = sceneManager.getCharacter("spongebubbles");
    spongeBubblesController.reset(new CharacterController());
    if (spongeBubbles) {
        spongeBubbles->addController(spongeBubblesController);
        uiRoot->addChild(spongeBubbles);
    }
    for (int i = 0; i < 3; ++i) {
        sparkleControllers[i].reset(new CharacterController());
    }
    for (int i = 0; i < 3; ++i) {
        sparkles[i] = sceneManager.getCharacter("anim2d");
        if (sparkles[i]) {
            sparkles[i]->addController(sparkleControllers[i]);
            uiRoot->addChild(sparkles[i]);
        }
    }
    setShown(showerSpray, false);
    setShown(spongeBubbles, false);
}

void BathroomState::begin()
{
    // Other locations get no music and no intro list, so introCallback is not started from here.
    if (audioPlayer != nullptr && (location == HOUSE_BATHROOM || location == DOG_SHOW)) {
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(location == DOG_SHOW ? "wv2_mus_DogShow.ogg" : "wv2_mus_PuppyHouse.ogg", true);
        std::vector<std::string> list;
        if (location == DOG_SHOW) {
            list = {"WV2_DNA0194.ogg", HALF_SILENCE, "WV2_BN1726.ogg"};
        } else {
            list = {"WV2_BN1727.ogg"};
        }
        // The intro chain goes on in introCallback once this list completes.
        audioPlayer->playSpeechList(list, new BathDelegate(this, &BathroomState::introCallback));
    }
    SnorvelGameState::begin();
}

void BathroomState::update(unsigned int now)
{
    // A step started before the first update counts from that update.
    if (timerRunning && lastUpdateTime != 0) {
        // Example at the house (limit 30000): updates at 1000 and 1033 add 33; once the sum
        // reaches 30000, endState stops the timer, so the time-out fires once per step.
        stepElapsed += now - lastUpdateTime;
        if (stepElapsed >= stepTimeLimit) {
            endState();
        }
    }
    lastUpdateTime = now;
    SnorvelGameState::update(now);
}

// The logs are completed after the scene objects are released; the star sprites, cursors and hide
// meshes stay until the destructor.
void BathroomState::exit()
{
    armorScene.reset();
    puppy.reset();
    showerButton.reset();
    shampooButton.reset();
    towelButton.reset();
    spongeBubbles.reset();
    showerSpray.reset();
    for (auto& sparkle : sparkles) {
        sparkle.reset();
    }
    spongeBubblesController.reset();
    showerSprayController.reset();
    for (auto& controller : sparkleControllers) {
        controller.reset();
    }
    puppyEyes.reset();
    armorTouches.clear();
    armorTouches.shrink_to_fit();
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

void BathroomState::setTouch(bool on)
{
    // Every place in the bath that blocks or restores touch goes through this one flag.
    uiManager.touchEnabled = on;
}

bool BathroomState::isHideMesh(const DeformingMesh* mesh) const
{
    for (const auto& hide : hideMeshes) {
        // Compares by address, so only the pieces dressArmor stored match, not further pieces
        // whose name also contains "hide".
        if (hide && hide.get() == mesh) {
            return true;
        }
    }
    return false;
}

// ---- tools ----

void BathroomState::showerCallback(const UIEventArgs&)
{
    // A press counts only after the previous one has been released, so a press held down gives a
    // single reaction.
    if (!toolReleased) {
        return;
    }
    // Shower ends both the first wait (6 starts step 0) and the third (8 starts step 2); any other
    // step, an active one included, makes this a wrong pick.
    if (step == 6 || step == 8) {
        step = step == 6 ? 0 : 2;
        timerRunning = true;
        showerButton->showHighlight();
        playStepPrompt();
    } else {
        playWAStep();
    }
    // Set after both branches, so a wrong pick also waits for a release.
    toolReleased = false;
}

void BathroomState::shampooCallback(const UIEventArgs&)
{
    if (!toolReleased) {
        return;
    }
    if (step == 7) {
        step = 1;
        timerRunning = true;
        shampooButton->showHighlight();
        playStepPrompt();
    } else {
        playWAStep();
    }
    toolReleased = false;
}

void BathroomState::dryerCallback(const UIEventArgs&)
{
    if (!toolReleased) {
        return;
    }
    if (step == 9) {
        step = 3;
        timerRunning = true;
        towelButton->showHighlight();
        playStepPrompt();
    } else {
        playWAStep();
    }
    toolReleased = false;
}

void BathroomState::toolReleasedCallback(const UIEventArgs&)
{
    toolReleased = true;
}

// ---- steps ----

void BathroomState::playStepPrompt()
{
    // Steps outside 0-3 play nothing, but wrongToolCount is still cleared below, so each new step
    // starts back at the first-pick wrong line.
    if (audioPlayer != nullptr && step >= 0 && step <= 3) {
        audioPlayer->playSfx(std::string("h_SX_SelectSfx_6.ogg"));
        std::vector<std::string> list;
        // The bath tutorial lead plays once per profile, before the first shower prompt, and is
        // marked done straight away.
        if (step == 0 && player != nullptr && player->tutorialsDone[Tutorials::BATH_INTRO] == 0) {
            list.push_back("WV2_BN1737.ogg");
            list.push_back(HALF_SILENCE);
            player->tutorialsDone[Tutorials::BATH_INTRO] = 1;
        }
        list.push_back(STEP_PROMPTS[step]);
        audioPlayer->playSpeechList(list);
    }
    wrongToolCount = 0;
}

void BathroomState::playHint()
{
    if (audioPlayer == nullptr) {
        return;
    }
    // Active steps repeat their lead and prompt, waiting steps get one general line, and the outro
    // step 5 gets no hint.
    if (step >= 0 && step <= 3) {
        audioPlayer->playSpeechList({HINT_LEADS[step], HALF_SILENCE, STEP_PROMPTS[step]});
    } else if (step >= 6 && step <= 9) {
        audioPlayer->playSpeech("WV2_BN0729.ogg");
    }
}

void BathroomState::playWAStep()
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::WRONG_ANSWER);
    }
    std::string line;
    // The first wrong pick of a wait gets the first line; a later pick blinks the tool that wait
    // expects (7 shampoo, 9 towel, 6 and 8 shower) and plays the second line.
    if (step >= 6 && step <= 9) {
        const int wait = step - 6;
        if (wrongToolCount == 0) {
            line = WRONG_LINES[wait][0];
        } else {
            const ButtonPtr& blinking = step == 7 ? shampooButton : step == 9 ? towelButton : showerButton;
            boost::shared_ptr<BlinkController> blink(new BlinkController(BLINK_INTERVAL));
            if (blinking) {
                blinking->addController(blink);
                blink->play();
            }
            line = WRONG_LINES[wait][1];
        }
    }
    // Touch stays off until the reaction line ends, so no further pick can start over it.
    setTouch(false);
    ++wrongToolCount;
    if (line.empty()) {
        // No line while a step runs: touch comes back at once.
        waAudioCallback(completedArgs());
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeech(line, new BathDelegate(this, &BathroomState::waAudioCallback));
    } else {
        waAudioCallback(completedArgs());
    }
}

void BathroomState::waAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != 2 && args.kind != 3) {
        return;
    }
    // Trace: the first wrong pick takes the count from 0 to 1 and leaves the buttons alone; the
    // second adds the blink at count 1 and leaves the count at 2, so the blink is stopped and
    // removed when its line ends, along with any other controllers on the three buttons.
    if (wrongToolCount >= 2) {
        for (const ButtonPtr& button : {showerButton, shampooButton, towelButton}) {
            if (button) {
                button->stopAllControllers();
                button->removeAllControllers();
            }
        }
    }
    setTouch(true);
}

void BathroomState::playSFX()
{
    // Skipped while any sound effect is playing, so a stream of move records does not restart the
    // rubbing sound on each one.
    if (audioPlayer != nullptr && step >= 0 && step <= 3 && !audioPlayer->isSfxPlaying()) {
        audioPlayer->playSfx(std::string(RUBBING_SOUNDS[step]));
    }
}

float BathroomState::getStagePercentage() const
{
    if (step < 0 || step > 3) {
        return 0.0f;
    }
    // Hide pieces take part only in step 2, so the other steps leave them out. Example with 20
    // children and HIDE_MESH_COUNT 7: step 0 needs 13 pieces marked 1, step 2 needs 20 marked 3;
    // the share is capped at 1.
    const int denominator = step == 2 ? armorMeshCount : armorMeshCount - HIDE_MESH_COUNT;
    if (denominator <= 0) {
        return 0.0f;
    }
    int done = 0;
    for (const ArmorTouch& touch : armorTouches) {
        // stateWord holds the last step that finished a piece, so pieces done in an earlier step
        // do not count toward this one.
        if (touch.stateWord == step + 1) {
            ++done;
        }
    }
    const float share = static_cast<float>(done) / static_cast<float>(denominator);
    return share > 1.0f ? 1.0f : share;
}

bool BathroomState::checkForCompletion() const
{
    return getStagePercentage() >= 1.0f;
}

void BathroomState::updateFullPercentage()
{
    // Called from the bark callback while step still names the step that just ended; endState
    // cleared only the hit counts, so the stateWord marks still give that step's share.
    percentageSum += getStagePercentage();
    ++percentageCount;
}

float BathroomState::getFullPercentage() const
{
    if (percentageCount <= 0) {
        return 0.0f;
    }
    // The mean over ended steps. Example: shares 1, 1, 0.6 and 0.4 sum to 3 over 4, a mean of
    // 0.75.
    return percentageSum / static_cast<float>(static_cast<unsigned int>(percentageCount));
}

void BathroomState::resetArmorTouches()
{
    for (ArmorTouch& touch : armorTouches) {
        // Only the hit counts go back to 0; stateWord stays so the step's share can still be read
        // afterwards.
        touch.touchCount = 0;
    }
}

void BathroomState::resetTimer()
{
    stepElapsed = 0;
}

void BathroomState::hideCursors()
{
    setShown(showerCursor, false);
    setShown(spongeCursor, false);
    setShown(towelCursor, false);
}

void BathroomState::hide2dAnimations()
{
    setShown(showerSpray, false);
    setShown(spongeBubbles, false);
}

void BathroomState::endState()
{
    // Both the time-out in update and full coverage in processTouchEvent end a step here; the
    // expired sound and the bark play in both cases, and touch stays off until barkAudioCallback
    // moves on through switchState.
    hideCursors();
    hide2dAnimations();
    if (puppyEyes) {
        puppyEyes->closeEyes(false);
    }
    resetTimer();
    resetArmorTouches();
    for (const ButtonPtr& button : {showerButton, shampooButton, towelButton}) {
        if (button) {
            button->hideHighlight();
        }
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(std::string("Time_Expired_Sfx.ogg"));
    }
    playPuppyBark();
    setTouch(false);
    timerRunning = false;
}

void BathroomState::playPuppyBark()
{
    std::string file;
    if (puppy) {
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(BATHBARK), -1, tFixed::fromRaw(-65536), 0.0f);
        file = puppy->getAnimationAudioFile(static_cast<PuppyAnimSeqType>(BATHBARK));
    }
    if (audioPlayer == nullptr) {
        return;
    }
    // A bark that cannot start (no file, no free channel) is reported completed at
    // the audio player's next update, so the bath goes on.
    AudioPlayer::wavVolume = 0;
    audioPlayer->playWav(file, false, new BathDelegate(this, &BathroomState::barkAudioCallback));
    AudioPlayer::wavVolume = 80;
}

void BathroomState::barkAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != 2) {
        return;
    }
    // The step's share is recorded before switchState moves step on.
    updateFullPercentage();
    switchState();
}

void BathroomState::switchState()
{
    // Example: ending step 1 plays STEP_CLOSING[1] and waits at step 8 for the shower; ending step
    // 3 goes to step 5 and the outro, which keeps touch off.
    if (step >= 0 && step <= 2) {
        const int closing = step;
        step = step + 7;
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech(STEP_CLOSING[closing]);
        }
        setTouch(true);
    } else if (step == 3) {
        step = 5;
        playOutroSpeech();
    }
    timerRunning = false;
}

// ---- input ----

void BathroomState::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    // Outside an active step, or once its timer has stopped, touches leave the bath alone and only
    // reach the base handler at the end.
    if (timerRunning && step >= 0 && step <= 3) {
        playSFX();
        const float x = static_cast<float>(touch.x);
        // Flips y so it grows upward: touch.y 30 gives 210. Example: a touch at (200, 30) lies in
        // the face box and closes the eyes; x outside 160-250 calls closeEyes(false); x inside
        // with y outside leaves the eyes as they are.
        const float screenY = 240.0f - static_cast<float>(touch.y);
        // touchState 0 is a lift: the tool cursor and effect are hidden until the next press or
        // move.
        if (touch.touchState == 0) {
            hideCursors();
            hide2dAnimations();
            if (puppyEyes) {
                puppyEyes->closeEyes(false);
            }
        } else {
            const bool shower = step == 0 || step == 2;
            const SpritePtr& cursor = shower ? showerCursor : step == 1 ? spongeCursor : towelCursor;
            if (cursor) {
                cursor->setPosition(Vector3<tFixed>(fixedOf(x), fixedOf(screenY), tFixed(1)));
                if (shower) {
                    cursor->movePosition(Vector3<tFixed>(tFixed(20), tFixed(-20), tFixed(0)));
                }
                setShown(cursor, true);
            }
            // The towel step has no effect character.
            const CharacterPtr& character = shower ? showerSpray : step == 1 ? spongeBubbles : CharacterPtr();
            if (character) {
                character->setPosition(Vector3<tFixed>(fixedOf(x - 40.0f), fixedOf(screenY - 40.0f), tFixed(1)));
                if (hidden(character.get())) {
                    setShown(character, true);
                    character->playAnimation(shower ? "showerspray" : "spongebubbles", RepeatType::WRAP);
                }
            }
            if (puppyEyes) {
                if (x > MIN_FACE_X_POSITION && x < MAX_FACE_X_POSITION) {
                    if (screenY > MIN_FACE_Y_POSITION && screenY < MAX_FACE_Y_POSITION) {
                        puppyEyes->closeEyes(true);
                    }
                } else {
                    puppyEyes->closeEyes(false);
                }
            }
        }

        // Rubbing: every visible piece whose bound the ray passes counts the hit.
        if (camera && armorScene) {
            Ray<tFixed> ray;
            camera->createRay(ray, touch.x, touch.y);
            TexturePtr look;
            if (step == 0 || step == 2) {
                look = sceneManager.getTexture(WATER_TEXTURE);
            } else if (step == 1) {
                look = sceneManager.getTexture(BUBBLES_TEXTURE);
            }
            for (int i = 0; i < armorMeshCount && i < static_cast<int>(armorTouches.size()); ++i) {
                SpatialPtr child = armorScene->getChild(i);
                DeformingMesh* mesh = dynamic_cast<DeformingMesh*>(child.get());
                if (mesh == nullptr || hidden(mesh) || !mesh->worldBound || !mesh->worldBound->isIntersecting(ray)) {
                    continue;
                }
                ArmorTouch& record = armorTouches[static_cast<std::size_t>(i)];
                ++record.touchCount;
                // A piece changes only once its hit count passes HIT_THRESHOLD; hits keep
                // counting, so it is marked again on each later hit within the step.
                if (record.touchCount <= HIT_THRESHOLD) {
                    continue;
                }
                record.stateWord = step + 1;
                // Towelling hides a piece outright; the other steps retexture it, and in step 2 a
                // rinsed hide piece also disappears.
                if (step == 3) {
                    setShown(child, false);
                } else {
                    mesh->setTexture(look, 0);
                    if (step == 2 && isHideMesh(mesh)) {
                        setShown(child, false);
                    }
                }
            }
        }

        // At full coverage of step 1 the hide pieces appear with bubbles, ready for step 2; every
        // other step hides them, step 2 also checks the point badges, and each step then ends
        // through endState.
        if (checkForCompletion()) {
            if (step == 1) {
                TexturePtr bubbles = sceneManager.getTexture(BUBBLES_TEXTURE);
                for (const auto& hide : hideMeshes) {
                    if (hide) {
                        hide->setTexture(bubbles, 0);
                        setShown(hide, true);
                    }
                }
            } else {
                for (const auto& hide : hideMeshes) {
                    setShown(hide, false);
                }
            }
            if (step == 2 && player != nullptr) {
                const struct {
                    BadgeName::Type badge;
                    // above is exclusive: 10 points earn the sitter badge, 50 the caretaker and
                    // 100 the chief.
                    uint32_t above;
                } pointBadges[3] = {
                    {BadgeName::PUPPY_SITTER, 9}, {BadgeName::PUPPY_CARETAKER, 49}, {BadgeName::PUPPY_CHIEF, 99}};
                for (const auto& entry : pointBadges) {
                    if (!player->hasBadge(entry.badge) && static_cast<uint32_t>(player->puppyPoints) > entry.above) {
                        player->unlockBadge(entry.badge);
                        showAchievementWindow(player->getBadgeName(entry.badge), false);
                    }
                }
                // Checked after the point badges, so one unlocked just above counts toward having
                // them all.
                if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
                    player->unlockBadge(BadgeName::PERFECT_SNORVEL);
                    showAchievementWindow(player->getBadgeName(BadgeName::PERFECT_SNORVEL), false);
                }
            }
            endState();
        }
    }
    if (touch.touchState == 0 && !uiManager.touchEnabled) {
        // The UI manager drops records while its touch is off; a lift it never saw
        // would leave the tool held and make the next press a move.
        toolReleased = true;
        uiManager.pressedWidget.reset();
        uiManager.lastTouchState = 0;
    }
    GameState::processTouchEvent(touch);
}

void BathroomState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t mask = buttons.buttonState;
    // Bits are checked in order and only the first match acts: 0x100 leaves the bath and tells the
    // dog show to quit, 0x200 replays the hint, and any of the low eight bits plays the limit
    // sound.
    if (mask & 0x100) {
        popGameState();
        if (showState != nullptr) {
            showState->quitShow = true;
        }
    } else if (mask & 0x200) {
        playHint();
    } else if (mask & 0xff) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(std::string("h_KROM_LimitSfx_6.ogg"));
        }
    }
}

// ---- opening and outro ----

void BathroomState::introCallback(const AudioEventArgs& args)
{
    if (args.kind != 2 || audioPlayer == nullptr) {
        return;
    }
    const std::string bark = puppy ? puppy->getAnimationAudioFile(static_cast<PuppyAnimSeqType>(BATHBARK)) : "";
    audioPlayer->playWav(bark, false);
    // A one-second silence times the bark; its completion, not the bark's, leads to
    // introTowelCallback.
    audioPlayer->playSpeechList({ONE_SECOND_SILENCE}, new BathDelegate(this, &BathroomState::introTowelCallback));
    if (puppy) {
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(BATHBARK), -1, tFixed::fromRaw(-65536), 0.0f);
    }
}

void BathroomState::introTowelCallback(const AudioEventArgs& args)
{
    if (args.kind != 2) {
        return;
    }
    // Clears every controller on the towel button before touch is turned on.
    if (towelButton) {
        towelButton->stopAllControllers();
        towelButton->removeAllControllers();
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeech("WV2_BN1729.ogg");
    }
    setTouch(true);
    // Sets the wait for the shower again, the same step the constructor starts in.
    step = 6;
}

void BathroomState::playOutroSpeech()
{
    // A bath counts toward the bath badges only if some ended step scored above 0; the 10th bath
    // earns one badge and the 50th the other.
    if (percentageCount > 0 && getFullPercentage() > 0.0f && player != nullptr) {
        ++player->bathCount;
        const uint32_t baths = static_cast<uint32_t>(player->bathCount);
        if (!player->hasBadge(BadgeName::SCRUB_A_DUB_DUB) && baths > 9) {
            player->unlockBadge(BadgeName::SCRUB_A_DUB_DUB);
            showAchievementWindow(player->getBadgeName(BadgeName::SCRUB_A_DUB_DUB), false);
        }
        if (!player->hasBadge(BadgeName::BATH_MASTER) && baths > 49) {
            player->unlockBadge(BadgeName::BATH_MASTER);
            showAchievementWindow(player->getBadgeName(BadgeName::BATH_MASTER), false);
        }
        if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
            player->unlockBadge(BadgeName::PERFECT_SNORVEL);
            showAchievementWindow(player->getBadgeName(BadgeName::PERFECT_SNORVEL), false);
        }
    }
    std::vector<std::string> list;
    if (location == HOUSE_BATHROOM) {
        list.push_back(QUARTER_SILENCE);
    } else {
        // At the dog show the star box appears now, still without stars, before the drum roll and
        // the score.
        list = {"WV2_DNA0196.ogg", HALF_SILENCE};
        setShown(starRating, true);
    }
    // Timer and touch stay off for the whole outro; the chain ends the state in
    // popGameStateCallback.
    timerRunning = false;
    setTouch(false);
    if (puppy) {
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(SHAKE), -1, tFixed::fromRaw(-65536), 0.0f);
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(list, new BathDelegate(this, &BathroomState::outroAudioCallback));
    }
}

void BathroomState::outroAudioCallback(const AudioEventArgs& args)
{
    // Each outro callback acts only on kind 2 and with an audio player, so without one the chain
    // stops here and does not pop the state.
    if (args.kind != 2 || audioPlayer == nullptr) {
        return;
    }
    std::vector<std::string> list;
    if (location == HOUSE_BATHROOM) {
        list.push_back(QUARTER_SILENCE);
    } else {
        list = {"WV2_DNA0184.ogg", "Drum_Roll_Sfx.ogg"};
    }
    audioPlayer->playSpeechList(list, new BathDelegate(this, &BathroomState::outroAudioCallback2));
}

// Examples: a mean of 0.49 gives 1 star, 0.5 and 0.7 give 2, 0.75 gives 3; the upper bound is
// compared in double.
int BathroomState::starsForMean(float m)
{
    if (m < 0.5f) {
        return 1;
    }
    if (static_cast<double>(m) <= 0.74) {
        return 2;
    }
    return 3;
}

void BathroomState::outroAudioCallback2(const AudioEventArgs& args)
{
    if (args.kind != 2 || audioPlayer == nullptr) {
        return;
    }
    const int stars = starsForMean(getFullPercentage());
    const int r = static_cast<int>(Random::next(3));
    std::vector<std::string> list;
    if (location == HOUSE_BATHROOM) {
        list.push_back(stars == 1 ? "WV2_BN0747.ogg" : stars == 2 ? "WV2_BN0748.ogg" : "WV2_BN0749.ogg");
        if (stars == 3) {
            // Three stars at the house set HouseMenu::bathe_point to 1; lower scores leave it as
            // it is.
            HouseMenu::bathe_point = 1;
        }
    } else {
        list.push_back(SP_NUM_STARS[stars - 1]);
        // Light applause plays for 1 star and big applause for 2 or 3.
        list.push_back(SP_APPLAUSE[stars == 1 ? 0 : 2]);
        list.push_back(stars == 1 ? SP_MIN_ENCOURAGE[r] : stars == 2 ? SP_MED_ENCOURAGE[r] : SP_MAJ_ENCOURAGE[r]);
        // starCount goes to the show as the result of stage 0 and decides how many star sprites
        // appear, counting from the first.
        starCount = stars;
        audioPlayer->playWav("StarDing_Sfx.wav", false);
        for (int i = 0; i < starCount; ++i) {
            setShown(starSprites[i], true);
        }
        if (showState != nullptr) {
            showState->setResultForStage(0, starCount);
        }
    }
    audioPlayer->playSpeechList(list, new BathDelegate(this, &BathroomState::outroAudioCallback3));
}

void BathroomState::outroAudioCallback3(const AudioEventArgs& args)
{
    if (args.kind != 2 || audioPlayer == nullptr) {
        return;
    }
    // One position per sparkle character, in the same bottom-up UI coordinates as the cursors.
    const float places[3][2] = {{5, 130}, {15, 80}, {-35, 80}};
    for (int i = 0; i < 3; ++i) {
        if (sparkles[i]) {
            sparkles[i]->setPosition(Vector3<tFixed>(tFixed(places[i][0]), tFixed(places[i][1]), tFixed(1)));
            sparkles[i]->playAnimation("sparkles", RepeatType::WRAP);
        }
    }
    // The sparkle sound plus three one-second silences keeps the sparkles on screen before
    // popGameStateCallback leaves the bath.
    audioPlayer->playSpeechList({"Sparkle_Sfx.ogg", ONE_SECOND_SILENCE, ONE_SECOND_SILENCE, ONE_SECOND_SILENCE},
                                new BathDelegate(this, &BathroomState::popGameStateCallback));
}

void BathroomState::popGameStateCallback(const AudioEventArgs& args)
{
    if (args.kind != 2) {
        return;
    }
    popGameState();
}

} // namespace Tolvane
