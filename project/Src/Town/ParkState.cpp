/*
 * Runs the park scene. load builds the environment, the player's puppy and up to two friend
 * puppies that wander a shared waypoint graph, along with an exit sign, a whistle button, a trick
 * window, a throwable ball and a points bubble. Throwing the ball hands the player's puppy to a
 * fetch controller; the delivery returns it to wandering and may award points and badges. The
 * whistle walks the player's puppy in two legs to a front spot and the friends to side spots, then
 * opens the trick window, where a chosen trick is followed by the friends' cheer. puppyInPosition,
 * ballObstaclePending and setPlayActive, which gates the ball and whistle, link these callbacks,
 * and the destructor detaches every handler.
 */
#include "Town/ParkState.h"

#include "Behaviour/AIController.h"
#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyWanderAIState.h"
#include "Behaviour/WaypointMap.h"
#include "Progress/AchievementTitle.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"
#include "Puppy/PuppyDataMap.h"
#include "Shell/FixedPoint.h"

#include <Tolvane/Scene/EventController.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/UIManager.h>

#include <CJSonFile.h>

namespace Tolvane {

namespace {

typedef AudioPlayer::AudioEvent::MethodDelegate<ParkState> AudioCallback;
// Delegate type for a puppy body's animation events; the destructor finds and erases delegates of
// this type that point to this state.
typedef Event<void, const DeformMeshController::DeformMeshEventArgs&>::MethodDelegate<ParkState> BodyCallback;
typedef UIBase::UIEvent::MethodDelegate<ParkState> ButtonCallback;

const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const BLOOP_SOUND = "Bloop_Sfx.wav";
const char* const POINT_SOUND = "PuppyPoint_Sfx.wav";
const char* const WHISTLE_SOUND = "Whistle_Sfx.wav";
// The bit in buttonState that processButtonEvent treats as "back".
const uint32_t BACK_BUTTON = 0x100;
// wavVolume is raised only while the ambience loop starts, then lowered to WAV_VOLUME for the
// sound effects played later.
const uint8_t AMBIENCE_VOLUME = 160;
const uint8_t WAV_VOLUME = 80;

Vector3<tFixed> ground(int x, int y)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0));
}

} // namespace

// Static, so the value survives new ParkState instances: the long intro plays on the first entry
// only, and later entries get the short one.
uint8_t ParkState::firstActivation = 1;
// Static as well. It is cleared once a trick has been performed and tells the trick window on
// later opens that this is not the first time.
uint8_t ParkState::firstActivationOfTrickPerformingActivity = 1;
const int32_t ParkState::BALL_RADIUS;
const int32_t ParkState::RUN_SPEED;
const int32_t ParkState::BLEND_RAW;
const int32_t ParkState::POINT_EVERY;
const uint32_t ParkState::BUBBLE_PERIOD;
const int ParkState::CHEER_SEQUENCE;

const char* const ParkState::ENVIRONMENT_MODEL = "varrow/park/park_environment.VR2";
const char* const ParkState::EXIT_SIGN_MODEL = "varrow/park/park_environment_exitsign.VR2";
const char* const ParkState::BALL_MODEL = "varrow/toys/ball_red.VR2";
const char* const ParkState::FRIEND_LOOKS = "data/npc_puppies_map.json";
// A non-const copy of FRIEND_LOOKS, so load can read the friends' looks from another path if one
// is set first.
std::string ParkState::friendLooksFile = ParkState::FRIEND_LOOKS;
const char* const ParkState::NAME_AUDIO = "data/puppy_name_audio_map.json";
const char* const ParkState::MUSIC = "wv2_mus_YellowbonePark.ogg";
const char* const ParkState::AMBIENCE = "Park_Amb_loop_Sfx.wav";
const char* const ParkState::BALL_OBSTACLE = "ball";
// Loaded onto every puppy in load, the player's puppy included, so the wander state can play them.
const char* const ParkState::WANDER_CLIPS[10] = {"run",    "idle",     "from_chew", "chew_loop", "to_chew",
                                                 "from_sit", "sit_loop", "to_sit",    "dance",     "sniff"};
// A 3×3 grid: x from {-110, -50, 10}, y from {-85, -25, 35}. Index 0 is the centre (-50, -25).
const float ParkState::WAYPOINTS[9][2] = {{-50, -25}, {10, -25},  {-110, -25}, {-50, 35}, {-50, -85},
                                          {10, -85},  {10, 35},   {-110, -85}, {-110, 35}};
// Pairs of WAYPOINTS indices joining grid neighbours. For example, {8, 3} joins (-110, 35) to
// (-50, 35).
const int ParkState::LINKS[12][2] = {{8, 3}, {8, 2}, {3, 0}, {3, 6}, {6, 1}, {2, 0},
                                     {2, 7}, {0, 1}, {0, 4}, {1, 5}, {7, 4}, {4, 5}};
// The ball's start, the point the fetch controller returns to, the initial ball obstacle and the
// spot the friends face when whistled.
const Vector3<tFixed> ParkState::BALL_HOME = ground(-50, -120);
const Vector3<tFixed> ParkState::FIRST_STOP = ground(-50, -100);
const Vector3<tFixed> ParkState::FRONT_SPOT = ground(-50, -110);
const Vector3<tFixed> ParkState::FRONT_LOOK_AT = ground(-50, -200);
const Vector3<tFixed> ParkState::FRIEND_SPOTS[2] = {ground(10, 0), ground(-110, 0)};
const Vector3<tFixed> ParkState::CAMERA_EYE = rawVector(0xFFC90CCDu, 0xFEE8C51Eu, 0x004B0000u);
const Vector3<tFixed> ParkState::CAMERA_TARGET = rawVector(0xFFC90CCDu, 0x00AA1C29u, 0x001E122Du);

// The flags and counter start at zero: the puppy is not in position, no fetches have been made and
// no obstacle update is pending.
ParkState::ParkState() : puppyInPosition(0), fetchCount(0), ballObstaclePending(0) {}

ParkState::~ParkState()
{
    // Widgets and puppies may outlive the state in a UI manager or a scene: take our
    // handlers off them.
    for (const ButtonPtr& button : {exitSign, whistleButton}) {
        if (button) {
            button->releaseEvent.delegates.clear();
        }
    }
    if (ball) {
        ball->thrownEvent.delegates.clear();
    }
    if (pointsBubbleTimer) {
        pointsBubbleTimer->event.delegates.clear();
    }
    if (playerMover) {
        playerMover->arrivalEvent.delegates.clear();
    }
    // The player's puppy pointer may be null here; bodyEvent returns null for it and the loop then
    // skips the controller scan.
    std::vector<Puppy*> puppies = {playerPuppy.get()};
    for (const boost::shared_ptr<Puppy>& friendPuppy : npcPuppies) {
        puppies.push_back(friendPuppy.get());
    }
    for (Puppy* puppy : puppies) {
        if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(puppy)) {
            auto& list = event->delegates;
            // Erases only BodyCallback delegates bound to this state and keeps any others on the
            // same event.
            for (auto it = list.begin(); it != list.end();) {
                BodyCallback* mine = dynamic_cast<BodyCallback*>(it->get());
                it = mine != nullptr && mine->getObject() == this ? list.erase(it) : it + 1;
            }
        }
        if (puppy == nullptr) {
            continue;
        }
        // Movers made for a fetch or a whistle hold our handlers.
        for (int i = 0; i < puppy->getControllerQuantity(); ++i) {
            ControllerPtr controller = puppy->getController(i);
            if (PuppyFetchController* fetch = typeCast<PuppyFetchController>(controller.get())) {
                fetch->fetchEvent.delegates.clear();
            }
            if (MoveController* mover = typeCast<MoveController>(controller.get())) {
                mover->arrivalEvent.delegates.clear();
            }
        }
    }
    if (trickWindow) {
        // An open window holds the scene it hid (our root, its own ancestor).
        trickWindow->previousUIScene.reset();
        trickWindow->trickMenuEvent.delegates.clear();
    }
}

void ParkState::enter()
{
    // The log events are created before the base enter runs; exit completes and releases them in
    // reverse order.
    gameLog.reset(new GameLogEvent("DE"));
    areaLog.reset(new GameAreaLogEvent("4"));
    SnorvelGameState::enter();
}

// One map is shared by every puppy's AIController.
boost::shared_ptr<WaypointMap> ParkState::makeWaypointMap()
{
    boost::shared_ptr<WaypointMap> map(new WaypointMap());
    for (const auto& point : WAYPOINTS) {
        map->addWaypoint(Vector3<tFixed>(tFixed(point[0]), tFixed(point[1]), tFixed(0)));
    }
    for (const auto& link : LINKS) {
        map->addWaypointConnection(link[0], link[1], true);
    }
    return map;
}

void ParkState::load()
{
    NodePtr environment = varrow_helper::loadStaticScene(ENVIRONMENT_MODEL);
    if (environment) {
        sceneRoot->addChild(environment);
    }

    puppyGod.reset(new PuppyGod());
    boost::shared_ptr<WaypointMap> waypoints = makeWaypointMap();

    {
        // If the name-audio file fails to load, the map stays as it is and friend-name lookups in
        // playSubsequentActivationIntro use it unchanged.
        Zuq::CJSonFile file(System::getPath() + NAME_AUDIO, 0);
        if (file.Load()) {
            puppyNameAudio.load(file.GetRoot());
        }
    }
    PuppyDataMap looks;
    {
        Zuq::CJSonFile file(System::getPath() + friendLooksFile, 0);
        if (file.Load()) {
            looks.load(file.GetRoot());
        }
    }

    // Only slots 0 to 2 are accepted; anything else loads slot 0.
    int slot = player->activeSlot;
    if (slot < 0 || slot > 2) {
        slot = 0;
    }
    // An empty look list makes no friends: the park runs with the player's puppy.
    const int puppyCount = looks.looks.empty() ? 1 : 3;
    for (int i = 0; i < puppyCount; ++i) {
        boost::shared_ptr<Puppy> puppy;
        if (i == 0) {
            // Index 0 is always the player's puppy; indices 1 and 2 take random looks from the
            // loaded list.
            puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot, true, false, nullptr);
            playerPuppy = puppy;
        } else {
            PuppyData look = looks.getRandomPuppyData();
            look.dropUnsafeNames();
            puppy.reset(new Puppy(audioPlayer, sceneManager, camera, look, false, nullptr));
            // friendName is set only for a friend whose index lies in 0–9 and whose friendship is
            // nonzero; when both friends qualify, the second one wins.
            const int friendIndex = SnorvelPlayer::getNPCEnumFromName(look.name);
            if (friendIndex >= 0 && friendIndex < 10 && player->friendship[friendIndex] != 0) {
                friendName = look.name;
            }
            npcPuppies.push_back(puppy);
        }
        puppy->pettingEnabled = false;
        puppyGod->addPuppy(puppy, sceneManager);
        // Clears any existing controllers so that only the wander AI added next drives the puppy.
        puppy->removeAllControllers();
        boost::shared_ptr<AIController> ai(new AIController());
        ai->setState(PuppyWanderAIState::getSingleton());
        ai->setWaypointMap(waypoints);
        puppy->addController(ai);
        if (i == 0) {
            playerAI = ai;
        } else {
            npcAIs.push_back(ai);
        }
        for (const char* clip : WANDER_CLIPS) {
            puppy->addAnimation(clip);
        }
        if (puppy->pettingButton) {
            puppy->pettingButton->active = false;
        }
        // Starts the puppies side by side at x = -100, 0 and 100.
        puppy->movePosition(tFixed(i * 100 - 100), tFixed(0), tFixed(0));
        sceneRoot->addChild(puppy);
        if (puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
        if (i != 0) {
            // The cheer's clips ("to_situp", "situp_bark", "from_situp").
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(CHEER_SEQUENCE));
        }
    }

    // Only the player's puppy gets the happy clip and every trick sequence from the trick window.
    playerPuppy->addAnimation("happy_alt");
    for (int trick = 0; trick < TaskWindow::TRICK_COUNT; ++trick) {
        playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(TaskWindow::TrickAnims[trick]));
    }
    // The petting button is switched back on for the player's puppy only.
    if (playerPuppy->pettingButton) {
        playerPuppy->pettingButton->active = true;
    }

    DeformingMeshPtr sign(new DeformingMesh(EXIT_SIGN_MODEL, ""));
    exitSign.reset(new Button(sign, SpatialPtr(), SpatialPtr()));
    exitSign->releaseEvent += new ButtonCallback(this, &ParkState::exitSignCallback);
    sceneRoot->addChild(exitSign);

    trickWindow.reset(new TaskWindow(sceneManager, *audioPlayer, uiManager));
    trickWindow->trickMenuEvent.add(this, &ParkState::trickMenuCallback);
    trickWindow->load();
    uiRoot->addChild(trickWindow);

    whistleButton.reset(new Button(sceneManager.getSprite("shared/whistle_up.png", PixelFormat::RGBA4444),
                                   sceneManager.getSprite("shared/whistle_down.png", PixelFormat::RGBA4444),
                                   SpatialPtr()));
    whistleButton->releaseEvent += new ButtonCallback(this, &ParkState::whistleCallback);
    whistleButton->movePosition(Vector3<tFixed>(tFixed(0), tFixed(180), tFixed(0)));
    uiRoot->addChild(whistleButton);

    // The scene root becomes the active UI scene, so the whistle button and trick window receive
    // touches.
    uiManager.setActiveUIScene(root, true);

    DeformingMeshPtr ballMesh(new DeformingMesh(BALL_MODEL, ""));
    ball.reset(new ThrowableObject(ballMesh));
    ball->setPosition(BALL_HOME);
    // A flick ends wherever the finger leaves the glass, mostly off the small ball.
    ball->releaseOutside = true;
    ball->thrownEvent.add(this, &ParkState::thrownObjectCallback);
    sceneRoot->addChild(ball);
    // A round obstacle of BALL_RADIUS at the ball's home, so the wandering puppies keep clear of
    // the resting ball.
    puppyGod->addObstacle(BALL_OBSTACLE, Vector2<tFixed>(BALL_HOME.x, BALL_HOME.y), tFixed(BALL_RADIUS));

    pointsBubble.reset(new Billboard(camera));
    NodePtr bubbleArt(new Node());
    bubbleArt->setUniformScale(tFixed(0.5f));
    SpritePtr bubble = sceneManager.getSprite("shared/single_bubble.png", PixelFormat::RGBA4444);
    SpritePtr points = sceneManager.getSprite("shared/points_1.png", PixelFormat::RGBA4444);
    if (bubble) {
        bubbleArt->addChild(bubble);
    }
    if (points) {
        points->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
        bubbleArt->addChild(points);
    }
    pointsBubble->addChild(bubbleArt);
    playerPuppy->addChild(pointsBubble);
    pointsBubble->movePosition(Vector3<tFixed>(tFixed(-20), tFixed(0), tFixed(45)));
    // Hidden until a point is earned in fetchCallback.
    pointsBubble->cullMode = CullingMode::ALWAYS;

    // A repeating timer whose callback hides the bubble; fetchCallback resets it, so the bubble
    // disappears one period after the latest point.
    pointsBubbleTimer.reset(new EventController(BUBBLE_PERIOD, -1));
    pointsBubbleTimer->event.add(this, &ParkState::puppyPointTimerCallback);
    root->addController(pointsBubbleTimer);

    if (camera) {
        Vector3<tFixed> eye;
        Vector3<tFixed> target;
        Vector3<tFixed> up;
        // The current look-at is read only to keep its up vector; eye and target are replaced.
        camera->getLookAt(eye, target, up);
        camera->setLookAt(CAMERA_EYE, CAMERA_TARGET, up);
        camera->setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(2500));
    }

    // The base load runs last, after every node has been added.
    SnorvelGameState::load();
}

void ParkState::begin()
{
    audioPlayer->setMusicVolume(60);
    audioPlayer->playMusic(MUSIC, true);
    AudioPlayer::wavVolume = AMBIENCE_VOLUME;
    audioPlayer->playWav(AMBIENCE, true);
    AudioPlayer::wavVolume = WAV_VOLUME;
    // The flag is cleared after the first intro, so each later begin takes the short intro.
    if (firstActivation != 0) {
        playFirstActivationIntro();
        firstActivation = 0;
    } else {
        playSubsequentActivationIntro();
    }
    SnorvelGameState::begin();
}

void ParkState::playFirstActivationIntro()
{
    audioPlayer->playSpeechList({"WV2_BN1362.ogg", HALF_SILENCE, "WV2_BN0501.ogg", HALF_SILENCE, "WV2_BN1620.ogg",
                                 HALF_SILENCE, "WV2_BN1621.ogg"});
}

void ParkState::playSubsequentActivationIntro()
{
    std::vector<std::string> list = {"WV2_BN0463.ogg"};
    // With a qualifying friend, the greeting adds a pause, a second line and the friend's name
    // clip, and the player's puppy is sent to visit that friend.
    if (!friendName.empty()) {
        list.push_back(HALF_SILENCE);
        list.push_back("WV2_BN0502.ogg");
        list.push_back(puppyNameAudio.getKeyValue(friendName));
        if (playerPuppy && playerPuppy->aiController) {
            playerPuppy->aiController->visitFriend();
        }
    }
    audioPlayer->playSpeechList(list);
}

void ParkState::update(unsigned int now)
{
    // After a delivery, the ball obstacle is moved only once the ball's square no longer overlaps
    // the puppy's square. For example, with r 10, half 5 and the puppy at x 0, a ball at x 20 has
    // a left edge of 15, which is beyond 10, so it is clear. Moving it earlier would place the
    // puppy inside the obstacle.
    if (ballObstaclePending != 0 && ball && playerPuppy && puppyGod) {
        const Vector3<tFixed>& p = playerPuppy->localTransform.translation;
        const Vector3<tFixed>& b = ball->localTransform.translation;
        const tFixed r = puppyGod->getPuppyCollisionRadius(playerPuppy.get());
        const tFixed half(BALL_RADIUS);
        if (b.x + half < p.x - r || b.x - half > p.x + r || b.y + half < p.y - r || b.y - half > p.y + r) {
            puppyGod->removeObstacle(BALL_OBSTACLE);
            puppyGod->addObstacle(BALL_OBSTACLE, Vector2<tFixed>(b.x, b.y), half);
            ballObstaclePending = 0;
        }
    }
    if (trickWindow) {
        trickWindow->update(now);
    }
    SnorvelGameState::update(now);
}

void ParkState::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    if (trickWindow) {
        trickWindow->processTouchEvent(touch);
    }
    // Touches go to the trick window first, then to the base handling, so the window never
    // swallows a touch.
    GameState::processTouchEvent(touch);
}

void ParkState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (trickWindow) {
        // A window shown when the record arrives takes it alone, also when it closes on it.
        const bool shown = trickWindow->isShown();
        trickWindow->processButtonEvent(buttons);
        if (shown || trickWindow->isShown()) {
            return;
        }
    }
    // A back press with no trick window shown leaves the park.
    if (buttons.buttonState & BACK_BUTTON) {
        popGameState();
    }
}

void ParkState::exit()
{
    // The area log is completed before the game log, the reverse of the order enter created them
    // in.
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

void ParkState::exitSignCallback(const UIEventArgs&)
{
    // The state is popped only after the select sound completes or is stopped, so the sound is
    // heard before leaving.
    audioPlayer->playSfx(BaseAudio::SELECT, new AudioCallback(this, &ParkState::exitSignAudioCallback));
}

void ParkState::exitSignAudioCallback(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::COMPLETED || args.kind == AudioEventArgs::STOPPED) {
        popGameState();
    }
}

// ---- fetch ----

void ParkState::setPlayActive(bool on)
{
    // Turns the ball and the whistle on or off together, so neither flow can start while the other
    // runs.
    if (ball) {
        ball->active = on;
    }
    if (whistleButton) {
        whistleButton->active = on;
    }
}

void ParkState::pushLoop(Puppy& puppy, const char* clip, tFixed blend)
{
    // Every run and idle clip in this file goes through this helper, with count 0 and speed 1.0.
    puppy.pushAnimation(clip, 0, blend, 1.0f);
}

void ParkState::thrownObjectCallback(const ThrowableObject::ThrowableEventArgs& args)
{
    // Kind 0 turns the ball and whistle off; kind 1 starts the fetch below; any other kind is
    // ignored.
    if (args.kind == 0) {
        setPlayActive(false);
        return;
    }
    if (args.kind != 1 || !playerPuppy) {
        return;
    }
    // The obstacle is removed so that the fetching puppy can path to the ball.
    puppyGod->removeObstacle(BALL_OBSTACLE);
    PuppyFetchControllerPtr fetch(
        new PuppyFetchController(playerPuppy->bezierPath, playerPuppy->puppyGod, BALL_HOME));
    // This detaches the wander AI; backToWandering attaches it again after the delivery.
    playerPuppy->removeAllControllers();
    fetch->fetchEvent.add(this, &ParkState::fetchCallback);
    playerPuppy->addController(fetch);
    fetch->setItem(ball);
    fetch->setSpeed(tFixed(RUN_SPEED));
    fetch->play();
    pushLoop(*playerPuppy, "run", tFixed::fromRaw(BLEND_RAW));
    audioPlayer->playWav(BLOOP_SOUND, false);
}

void ParkState::fetchCallback(const PuppyFetchController::FetchEventArgs& args)
{
    if (args.type != PuppyFetchController::DELIVERED) {
        return;
    }
    // The obstacle is not re-added here; update re-adds it at the ball's new spot once the puppy
    // has moved off.
    ballObstaclePending = 1;
    if (ball) {
        const Vector3<tFixed> at = ball->localTransform.translation;
        // The delivered ball is dropped to ground level at its current x and y.
        ball->setPosition(Vector3<tFixed>(at.x, at.y, tFixed(0)));
    }
    setPlayActive(true);
    playerPuppy->popAnimation();
    backToWandering(*playerPuppy, playerAI);

    const int32_t done = fetchCount;
    ++fetchCount;
    // A point is given on the first fetch and then on every POINT_EVERY-th one. For example, with
    // POINT_EVERY 5, counts 0, 5 and 10 score and counts 1 to 4 do not.
    if (done != 0 && done % POINT_EVERY != 0) {
        return;
    }
    showNewTitleWindow(static_cast<AchievementTitle::Type>(player->incrementPuppyPoints(1)));
    queueEarnedBadges();
    // Thresholds of 10, 50 and 100 points; awardBadge skips badges the player already has, so
    // checking every time is harmless.
    if (player->puppyPoints > 9) {
        awardBadge(BadgeName::PUPPY_SITTER);
    }
    if (player->puppyPoints > 49) {
        awardBadge(BadgeName::PUPPY_CARETAKER);
    }
    if (player->puppyPoints > 99) {
        awardBadge(BadgeName::PUPPY_CHIEF);
    }
    if (player->hasAllBadges()) {
        awardBadge(BadgeName::PERFECT_SNORVEL);
    }
    // Shows the bubble and restarts the timer that will hide it again.
    if (pointsBubble) {
        pointsBubble->cullMode = CullingMode::NEVER;
    }
    audioPlayer->playWav(POINT_SOUND, false);
    if (pointsBubbleTimer) {
        pointsBubbleTimer->reset();
    }
}

void ParkState::puppyPointTimerCallback(VOID)
{
    if (pointsBubble) {
        pointsBubble->cullMode = CullingMode::ALWAYS;
    }
}

void ParkState::awardBadge(int badge)
{
    const BadgeName::Type id = static_cast<BadgeName::Type>(badge);
    // Unlocks a badge and shows its window once; repeated calls for an owned badge do nothing.
    if (!player->hasBadge(id)) {
        player->unlockBadge(id);
        showAchievementWindow(player->getBadgeName(id), false);
    }
}

// ---- whistle ----

void ParkState::whistleCallback(const UIEventArgs&)
{
    audioPlayer->playWav(WHISTLE_SOUND, false);
    if (!playerPuppy) {
        return;
    }
    // When the puppy is already in position, the whistle sends only the player's puppy back to
    // wandering.
    if (puppyInPosition != 0) {
        backToWandering(*playerPuppy, playerAI);
        puppyInPosition = 0;
        return;
    }
    playerPuppy->removeAllControllers();
    // The new mover is kept in playerMover so the arrival callbacks can chain a second leg onto
    // it.
    playerMover.reset(new MoveController(playerPuppy->bezierPath, playerPuppy->puppyGod));
    playerPuppy->addController(playerMover);
    if (playerAI) {
        playerAI->stop();
    }
    // The first leg goes to FIRST_STOP; playerPuppyMoveCallback1 then sends the puppy on to
    // FRONT_SPOT.
    playerMover->setDestination(FIRST_STOP, false);
    playerMover->arrivalEvent.add(this, &ParkState::playerPuppyMoveCallback1);
    playerMover->setSpeed(tFixed(RUN_SPEED));
    pushLoop(*playerPuppy, "run", tFixed::fromRaw(BLEND_RAW));
    playerMover->play();

    // At most two friends move, each to its own FRIEND_SPOTS entry, facing the ball's home.
    for (size_t i = 0; i < npcPuppies.size() && i < 2; ++i) {
        Puppy& friendPuppy = *npcPuppies[i];
        friendPuppy.removeAllControllers();
        boost::shared_ptr<MoveController> mover(new MoveController(friendPuppy.bezierPath, friendPuppy.puppyGod));
        friendPuppy.addController(mover);
        mover->setDestination(FRIEND_SPOTS[i], true);
        mover->setLookAt(BALL_HOME);
        mover->arrivalEvent.add(this, &ParkState::npcPuppyMoveCallback);
        if (i < npcAIs.size() && npcAIs[i]) {
            npcAIs[i]->stop();
        }
        pushLoop(friendPuppy, "run", tFixed::fromRaw(BLEND_RAW));
        mover->play();
    }
    setPlayActive(false);
}

void ParkState::playerPuppyMoveCallback1(const ObjectPtr)
{
    if (!playerMover) {
        return;
    }
    // The handler is swapped before the second leg, so callback 1 does not run again on the next
    // arrival.
    playerMover->arrivalEvent.delegates.clear();
    playerMover->arrivalEvent.add(this, &ParkState::playerPuppyMoveCallback2);
    playerMover->setDestination(FRONT_SPOT, false);
    playerMover->setLookAt(FRONT_LOOK_AT);
    playerMover->play();
}

void ParkState::playerPuppyMoveCallback2(const ObjectPtr)
{
    // Marks the puppy as ready, so trickMenuCallback accepts a trick choice.
    puppyInPosition = 1;
    playerPuppy->removeAllControllers();
    playerPuppy->popAnimation();
    pushLoop(*playerPuppy, "idle", tFixed::fromRaw(BLEND_RAW));
    // The argument is true once a trick has been performed in any earlier visit.
    trickWindow->open(firstActivationOfTrickPerformingActivity == 0);
}

void ParkState::npcPuppyMoveCallback(const ObjectPtr object)
{
    // The arriving object is whatever the mover drives; only a Puppy starts its idle clip.
    if (Puppy* friendPuppy = typeCast<Puppy>(object.get())) {
        friendPuppy->pushAnimation("idle", 0, tFixed(0), 1.0f);
    }
}

// ---- tricks ----

void ParkState::trickMenuCallback(const TrickNames::Type trick)
{
    // A valid trick while the puppy is in position plays that trick's sequence and hooks
    // performTrickCallback; any other choice releases every puppy.
    if (puppyInPosition != 0 && trick >= 0 && trick < TaskWindow::TRICK_COUNT) {
        playerPuppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(TaskWindow::TrickAnims[trick]),
                                           TaskWindow::TrickAnimLoopCounts[trick], tFixed::fromRaw(BLEND_RAW), 1.0f);
        if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(playerPuppy.get())) {
            *event += new BodyCallback(this, &ParkState::performTrickCallback);
        }
        trickWindow->playPerformTrickCASequence();
        firstActivationOfTrickPerformingActivity = 0;
        return;
    }
    releaseEveryone();
}

void ParkState::releaseEveryone()
{
    // The player's animation handlers are cleared before the puppy is returned to the wander AI.
    if (playerPuppy) {
        clearAnimationEvent(*playerPuppy);
        backToWandering(*playerPuppy, playerAI);
    }
    puppyInPosition = 0;
    for (size_t i = 0; i < npcPuppies.size(); ++i) {
        Puppy& friendPuppy = *npcPuppies[i];
        clearAnimationEvent(friendPuppy);
        friendPuppy.removeAllControllers();
        backToWandering(friendPuppy, i < npcAIs.size() ? npcAIs[i] : boost::shared_ptr<AIController>());
    }
    setPlayActive(true);
}

void ParkState::performTrickCallback(const DeformMeshController::DeformMeshEventArgs& args)
{
    // Reacts only when an animation is popped, which ends the trick.
    if (args.type != DeformMeshController::ANIMATION_POPPED) {
        return;
    }
    // Clearing the event removes this handler, so the follow-up runs once per trick.
    clearAnimationEvent(*playerPuppy);
    backToWandering(*playerPuppy, playerAI);
    puppyInPosition = 0;
    const tFixed blend = tFixed::fromRaw(BLEND_RAW);
    for (const boost::shared_ptr<Puppy>& friendPuppy : npcPuppies) {
        // The clips are pushed in reverse of the cheer's order, so from_situp pops last and its
        // pop ends the cheer in npcCheerCallback.
        friendPuppy->pushAnimation("from_situp", 1, blend, 1.0f);
        friendPuppy->pushAnimation("situp_bark", 3, blend, 1.0f);
        friendPuppy->pushAnimation("to_situp", 1, blend, 1.0f);
        if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(friendPuppy.get())) {
            *event += new BodyCallback(this, &ParkState::npcCheerCallback);
        }
    }
    setPlayActive(true);
}

void ParkState::npcCheerCallback(const DeformMeshController::DeformMeshEventArgs& args)
{
    // The first friend whose from_situp pops releases all the friends at once.
    if (args.type != DeformMeshController::ANIMATION_POPPED || args.name != "from_situp") {
        return;
    }
    for (size_t i = 0; i < npcPuppies.size(); ++i) {
        Puppy& friendPuppy = *npcPuppies[i];
        clearAnimationEvent(friendPuppy);
        friendPuppy.removeAllControllers();
        backToWandering(friendPuppy, i < npcAIs.size() ? npcAIs[i] : boost::shared_ptr<AIController>());
    }
}

// ---- helpers ----

void ParkState::backToWandering(Puppy& puppy, const boost::shared_ptr<AIController>& ai)
{
    // A null AI does nothing. An AI found on another object is moved back onto this puppy before
    // it restarts wandering.
    if (!ai) {
        return;
    }
    if (ai->getObject() != &puppy) {
        if (ai->getObject() != nullptr) {
            ai->getObject()->removeController(ai);
        }
        puppy.addController(ai);
    }
    ai->setState(PuppyWanderAIState::getSingleton());
    ai->play();
}

void ParkState::clearAnimationEvent(Puppy& puppy)
{
    if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(&puppy)) {
        // Clears every delegate on the body event, not only the ones this state added.
        event->clear();
    }
}

Event<void, const DeformMeshController::DeformMeshEventArgs&>* ParkState::bodyEvent(Puppy* puppy)
{
    // Returns null for a null puppy or a puppy without a body controller, so callers can skip
    // them.
    return puppy != nullptr && puppy->bodyController ? &puppy->bodyController->animationEvent : nullptr;
}

} // namespace Tolvane
