/*
 * Drives one puppy from the per-frame update. Each update first lets the needs model change the
 * mood (speech, alert bubble and a queued mood-change scene). It then starts the front queued
 * command, or, when nothing is queued, now and then queues an idle of the mood or puts an
 * exhausted puppy to sleep. The busy code is the shared state: startCommand, setPath and
 * randomIdleStep set it, and animDoneCallback, stopMove and idle clear it. Walk and run commands
 * take paths from a second queue in order, and the mover's arrival callback pops that path and the
 * walk animation. The other methods forward care, need queries and bubbles to the needs model and
 * tuning to the mover.
 */
#include "Behaviour/PuppyAIController.h"

#include "Behaviour/HouseLife.h"
#include "Behaviour/PuppyGod.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <algorithm>
#include <cstdio>

namespace Tolvane {

// Indexed by mood id in the order of the trailing comments; getIdleForMood guards the index before
// reading it.
const PuppyAnimSeqType PuppyAIController::MOOD_IDLE[MOOD_COUNT] = {
    ANIM_HAPPY,     // happy
    ANIM_SAD,       // sad
    ANIM_SLEEPY,    // tired
    ANIM_SLEEPY,    // exhausted
    ANIM_IDLE2,     // agitated
    ANIM_HAPPY_ALT, // excited
    ANIM_HAPPY_ALT, // frisky
    ANIM_PROUD,     // show-off
    ANIM_HAPPY_ALT, // silly
    ANIM_IDLE2,     // curious
    ANIM_SAD        // lonely
};

// Indexed by need id. NEED_NONE itself maps to happy, so moodStep makes the puppy happy again once
// no need is left. The warning ids 11-13 map to milder moods than their urgent ids 0-2.
const PuppyMoodType PuppyAIController::MOOD_FOR_NEED[NEED_NONE + 1] = {
    MOOD_SAD,       // 0 thirsty
    MOOD_SAD,       // 1 hungry
    MOOD_EXHAUSTED, // 2 sleepy
    MOOD_AGITATED,  // 3 dirty
    MOOD_SHOW_OFF,  // 4 dog show
    MOOD_EXCITED,   // 5 love
    MOOD_FRISKY,    // 6 outside
    MOOD_SILLY,     // 7 dress-up
    MOOD_FRISKY,    // 8 toy
    MOOD_CURIOUS,   // 9 trick
    MOOD_LONELY,    // 10 visit a friend
    MOOD_HAPPY,     // 11 thirsty (warning)
    MOOD_HAPPY,     // 12 hungry (warning)
    MOOD_TIRED,     // 13 sleepy (warning)
    MOOD_HAPPY,     MOOD_HAPPY, MOOD_HAPPY, MOOD_HAPPY, MOOD_HAPPY,
    MOOD_HAPPY,     MOOD_HAPPY, MOOD_HAPPY, MOOD_HAPPY // 14-21, 22 none
};

// playAudioForMoodChange picks one of these for both sleepy ids instead of reading the per-need
// tables.
const std::string PuppyAIController::SLEEP_LINES[5] = {"WV2_BN1807.ogg", "WV2_BN1808.ogg", "WV2_BN1809.ogg",
                                                       "WV2_BN1810.ogg", "WV2_BN1811.ogg"};

namespace {

// Mood-change speech by need id 0-13 (0 and 11, 1 and 12 share their lines; 2 and 13
// speak a sleep line): one puppy, several puppies, first-time explanation (0-10).
const char* const ONE_PUPPY_LINE[14] = {"WV2_BN0907.ogg", "WV2_BN0904.ogg", nullptr,          "WV2_BN0910.ogg",
                                        "WV2_BN0940.ogg", "WV2_BN0919.ogg", "WV2_BN0924.ogg", "WV2_BN0933.ogg",
                                        "WV2_BN0930.ogg", "WV2_BN0937.ogg", "WV2_BN0927.ogg", "WV2_BN0907.ogg",
                                        "WV2_BN0904.ogg", nullptr};
// Used instead of ONE_PUPPY_LINE whenever puppyCount is anything but 1.
const char* const SEVERAL_PUPPIES_LINE[14] = {"WV2_BN0908.ogg", "WV2_BN0905.ogg", nullptr,          "WV2_BN0911.ogg",
                                              "WV2_BN0941.ogg", "WV2_BN0920.ogg", "WV2_BN0925.ogg", "WV2_BN0934.ogg",
                                              "WV2_BN0931.ogg", "WV2_BN0938.ogg", "WV2_BN0928.ogg", "WV2_BN0908.ogg",
                                              "WV2_BN0905.ogg", nullptr};
// Played once per need: playAudioForMoodChange clears the need's HouseLife::first_act flag after
// queuing it. The null entry for need 2 leaves just the pause.
const char* const FIRST_TIME_LINE[NEED_CLOCK_COUNT] = {
    "WV2_BN0909.ogg", "WV2_BN0906.ogg", nullptr,          "WV2_BN0912.ogg", "WV2_BN0942.ogg", "WV2_BN0921.ogg",
    "WV2_BN0926.ogg", "WV2_BN0936.ogg", "WV2_BN0932.ogg", "WV2_BN0939.ogg", "WV2_BN0929.ogg"};
// Queued between the need's line and its first-time explanation.
const char* const FIRST_TIME_PAUSE = "half_second_silence.ogg";

// Logs to stderr; the caller then skips the operation and returns its fallback value.
void reportMissing(const char* operation, const char* what)
{
    std::fprintf(stderr, "PuppyAIController::%s called without %s (project/Src/PuppyAIController)\n", operation, what);
}

// The two commands that move the puppy and so consume a queued path.
bool isWalk(PuppyAnimSeqType command)
{
    return command == ANIM_WALK || command == ANIM_RUN;
}

} // namespace

// Example: a mood of 11 or -1 falls outside the table and gets the happy idle, ANIM_HAPPY.
PuppyAnimSeqType PuppyAIController::getIdleForMood(PuppyMoodType mood)
{
    if (mood < 0 || mood >= MOOD_COUNT) {
        return MOOD_IDLE[MOOD_HAPPY];
    }
    return MOOD_IDLE[mood];
}

// Starts free (busy 0), happy, with no current need and idleStamp 0, which update treats as unset
// and seeds on the first frame that has a puppy.
PuppyAIController::PuppyAIController(Node* puppyNode, AudioPlayer* audioPlayer)
    : audio(audioPlayer), puppyNode(puppyNode), idleDelay(DEFAULT_IDLE_DELAY), idleStamp(0), busy(0), mood(MOOD_HAPPY),
      currentNeed(NEED_NONE), randomIdlesEnabled(true), puppyCount(1), lastUpdateTime(0)
{
    repeatType = RepeatType::WRAP;
}

// Removing the delegate stops a mover still on a node's controller list from calling
// pupMoveCallback on a destroyed brain.
PuppyAIController::~PuppyAIController()
{
    // The mover may outlive the brain on the node's controller list.
    if (mover && arrivalDelegate) {
        auto& list = mover->arrivalEvent.delegates;
        list.erase(std::remove(list.begin(), list.end(), arrivalDelegate), list.end());
    }
}

bool PuppyAIController::hasMover(const char* operation) const
{
    if (!mover) {
        reportMissing(operation, "a mover");
        return false;
    }
    return true;
}

bool PuppyAIController::hasNeeds(const char* operation) const
{
    if (!needs) {
        reportMissing(operation, "a needs model");
        return false;
    }
    return true;
}

// Moves the stamp back by randomShare(0, 1000), which shortens the wait before the next random
// idle by that amount.
uint32_t PuppyAIController::randomSecondBefore(uint32_t time) const
{
    return time - static_cast<uint32_t>(PuppyNeedsController::randomShare(0, 1000));
}

// With a null node the model is created and played but attached to no node; the brain drops its
// reference to any earlier model. Always returns true.
bool PuppyAIController::addNeedsController(Node* node, int32_t* clocks, SceneManager& scenes,
                                           boost::shared_ptr<Camera> camera, bool needsEffectMood)
{
    needs.reset(new PuppyNeedsController(node, clocks, scenes, camera, needsEffectMood));
    needs->play();
    if (node != nullptr) {
        node->addController(needs);
    }
    return true;
}

bool PuppyAIController::addMoveController(Node* node, BezierPathPtr path, PuppyGod* god)
{
    // The old mover may still be attached to a node, so its arrivals must stop reaching this brain
    // before it is replaced.
    if (mover && arrivalDelegate) {
        auto& list = mover->arrivalEvent.delegates;
        list.erase(std::remove(list.begin(), list.end(), arrivalDelegate), list.end());
    }
    mover.reset(new MoveController(path, god));
    arrivalDelegate.reset(
        new Event<void, const ObjectPtr>::MethodDelegate<PuppyAIController>(this, &PuppyAIController::pupMoveCallback));
    // Each arrival calls pupMoveCallback, which pops the path of the finished walk.
    mover->arrivalEvent += arrivalDelegate;
    if (node != nullptr) {
        node->addController(mover);
    }
    return true;
}

// Maps notifications to scene ids 57-64 itself; notification 10 and ids 14 onward load nothing.
void PuppyAIController::addAnimationSeqForMoodChange(PuppyNeedsNotification n)
{
    PuppyActor* p = puppy();
    if (p == nullptr) {
        return;
    }
    int scene = ANIM_NONE;
    switch (static_cast<int>(n)) {
    case 0:
        scene = 57;
        break;
    case 1:
        scene = 58;
        break;
    case 2:
    case 13:
        scene = 59;
        break;
    case 3:
        scene = 60;
        break;
    case 4:
    case 6:
    case 9:
        scene = 61;
        break;
    case 5:
        scene = 62;
        break;
    case 7:
    case 8:
        scene = 63;
        break;
    case 11:
    case 12:
        scene = 64;
        break;
    default:
        return;
    }
    p->addAnimationSequence(static_cast<PuppyAnimSeqType>(scene));
}

// Each body event then reaches animDoneCallback, which plays clip sounds and can free the brain.
void PuppyAIController::setIdleCallback()
{
    PuppyActor* p = puppy();
    if (p != nullptr) {
        p->bodyAnimationEvent.add(this, &PuppyAIController::animDoneCallback);
    }
}

// Commands and paths are separate queues matched only by order: each walk or run that starts takes
// the front path, whichever command it was pushed with.
void PuppyAIController::pushCommand(PuppyAnimSeqType command, const Path* path)
{
    commands.push_back(command);
    if (path != nullptr) {
        paths.push_back(*path);
    }
}

PuppyAnimSeqType PuppyAIController::getCurCommand() const
{
    return commands.empty() ? ANIM_NONE : commands.front();
}

// Only a free brain or one held by a scene (busy 0 or 1) gets the walk or run animation pushed
// here. startCommand sets busy 6 or 7 first, so the animation it already pushed is not doubled.
void PuppyAIController::setPath(Path path, bool takeHeading, bool run)
{
    if (!hasMover("setPath") || path.empty()) {
        return;
    }
    PuppyActor* p = puppy();
    if ((busy == 0 || busy == 1) && p != nullptr) {
        p->pushAnimationSequence(run ? ANIM_RUN : ANIM_WALK, -1, tFixed(-1), 0.0f);
        busy = run ? 6 : 7;
    }
    mover->setPath(path, takeHeading, run);
    mover->restart();
}

// Order matters. moodStep may queue a mood-change scene that startCommand starts in the same
// frame. randomIdleStep runs only if the queue is empty and busy is still 0. randomIdleStep may
// set busy 8, and sleepStep then begins the rest in that same frame.
bool PuppyAIController::update(uint32_t now)
{
    if (puppy() != nullptr) {
        // 0 marks an unset stamp; the first frame with a puppy seeds it.
        if (idleStamp == 0) {
            idleStamp = randomSecondBefore(now);
        }
        moodStep(now);
        if (busy == 0 && !commands.empty()) {
            startCommand();
        }
        if (busy == 0 && commands.empty()) {
            randomIdleStep(now);
        }
        if (busy == 8) {
            sleepStep(now);
        }
    }
    // Recorded even without a puppy: animDoneCallback gets no time and restamps the idle from this
    // value.
    lastUpdateTime = now;
    return false;
}

// Example: NEED_HUNGRY + NEED_WARNING_FIRST gives scene 64, NEED_VISIT_FRIEND shares 59 with the
// sleepy ids, and NEED_NONE gives ANIM_NONE, so nothing is queued.
PuppyAnimSeqType PuppyAIController::getMoodChangeScene(int need)
{
    switch (need) {
    case NEED_THIRSTY:
        return static_cast<PuppyAnimSeqType>(57);
    case NEED_HUNGRY:
        return static_cast<PuppyAnimSeqType>(58);
    case NEED_SLEEPY:
    case NEED_VISIT_FRIEND:
    case NEED_SLEEPY + NEED_WARNING_FIRST:
        return static_cast<PuppyAnimSeqType>(59);
    case NEED_DIRTY:
        return static_cast<PuppyAnimSeqType>(60);
    case NEED_DOG_SHOW:
    case NEED_OUTSIDE:
    case NEED_TRICK:
        return static_cast<PuppyAnimSeqType>(61);
    case NEED_LOVE:
        return static_cast<PuppyAnimSeqType>(62);
    case NEED_DRESS_UP:
    case NEED_TOY:
        return static_cast<PuppyAnimSeqType>(63);
    case NEED_THIRSTY + NEED_WARNING_FIRST:
    case NEED_HUNGRY + NEED_WARNING_FIRST:
        return static_cast<PuppyAnimSeqType>(64);
    default:
        return ANIM_NONE;
    }
}

// Multiplying before dividing keeps integer precision: a sleepy reset time of 400 gives 1200 / 4 =
// 300, and 401 gives 1203 / 4 = 300.
int32_t PuppyAIController::wakeLevel()
{
    return PuppyNeedsController::getNeedResetTime(NEED_SLEEPY) * 3 / 4;
}

// A new priority need: its bubble, its speech, its mood and its scene.
void PuppyAIController::moodStep(uint32_t)
{
    // Mood changes happen only while the brain is free; with needsEffectMood off the mood never
    // follows the needs.
    if (!needs || !needs->needsEffectMood || busy != 0) {
        return;
    }
    // currentNeed is not yet updated here, so a change held back by playing speech is picked up on
    // a later frame.
    if (audio != nullptr && audio->isSpeechPlaying()) {
        return;
    }
    const PuppyNeedsNotification need = needs->getPriorityNeed();
    // Only a change of priority need acts, so each line, bubble and scene plays once per change
    // rather than every frame.
    if (need == currentNeed) {
        return;
    }
    currentNeed = need;
    if (need != NEED_NONE) {
        needs->newAlert(need);
    }
    playAudioForMoodChange(need);
    // Ids outside 0 to NEED_NONE fall back to happy.
    mood = need >= 0 && need <= NEED_NONE ? MOOD_FOR_NEED[need] : MOOD_HAPPY;
    pushAnimationSeqForMoodChange(need);
}

void PuppyAIController::playAudioForMoodChange(PuppyNeedsNotification need)
{
    // Example: with puppyCount 2 and need 1 the list is the several-puppies line, plus the pause
    // and the explanation on the first hunger. Need 2 uses a random sleep line, and need 22 plays
    // nothing.
    std::vector<std::string> list;
    if (need == NEED_SLEEPY || need == NEED_SLEEPY + NEED_WARNING_FIRST) {
        list.push_back(SLEEP_LINES[Random::next(5)]);
    } else if (need >= 0 && need < 14) {
        const char* line = puppyCount == 1 ? ONE_PUPPY_LINE[need] : SEVERAL_PUPPIES_LINE[need];
        list.push_back(line);
    }
    // first_act belongs to HouseLife, not to this brain, so clearing it makes the explanation play
    // once per need across all puppies.
    if (need >= 0 && need < NEED_CLOCK_COUNT && HouseLife::first_act[need] != 0) {
        list.push_back(FIRST_TIME_PAUSE);
        if (FIRST_TIME_LINE[need] != nullptr) {
            list.push_back(FIRST_TIME_LINE[need]);
        }
        HouseLife::first_act[need] = 0;
    }
    // An empty list, as for NEED_NONE, plays nothing.
    if (!list.empty() && audio != nullptr) {
        audio->playSpeechList(list);
    }
}

// The scene goes into the command queue, so startCommand plays it like any other command once the
// brain is free.
void PuppyAIController::pushAnimationSeqForMoodChange(PuppyNeedsNotification need)
{
    const PuppyAnimSeqType scene = getMoodChangeScene(need);
    if (scene != ANIM_NONE && puppy() != nullptr) {
        pushCommand(scene, nullptr);
    }
}

// A free puppy with nothing queued: an idle of its mood now and then, or sleep
// when it is exhausted.
void PuppyAIController::randomIdleStep(uint32_t now)
{
    PuppyActor* p = puppy();
    // Unsigned difference: with idleStamp 1000, idleDelay 2000 and now 3001, 2001 > 2000, so an
    // idle is chosen.
    if (!randomIdlesEnabled || !(now - idleStamp > idleDelay) || p == nullptr) {
        return;
    }
    // The sleep loop uses loop count 0, so it plays until popped; busy 8 makes update call
    // sleepStep.
    if (mood == MOOD_EXHAUSTED) {
        busy = 8;
        p->pushAnimationSequence(ANIM_SLEEP_LOOP, 0, tFixed(-1), 0.0f);
        return;
    }
    // The puppy's own idle list for the mood, with an out-of-range mood reading the happy list.
    // The pick is only queued, so the next update starts it as a command.
    const std::vector<PuppyAnimSeqType>& idles = p->moodIdleLists[mood >= 0 && mood < MOOD_COUNT ? mood : MOOD_HAPPY];
    if (idles.empty()) {
        return;
    }
    commands.push_back(idles[Random::next() % static_cast<int>(idles.size())]);
}

// Asleep: rest until the sleep clock is above three quarters of its full time.
void PuppyAIController::sleepStep(uint32_t)
{
    // Runs every frame while busy is 8. rest(true) is issued only when the model is not already
    // resting; the sleep clock rising past wakeLevel ends the rest.
    if (puppy() == nullptr || !needs) {
        return;
    }
    if (!needs->resting) {
        needs->rest(true);
    }
    // Example: with wakeLevel 300 the puppy keeps resting at a clock of 300 and stops at 301.
    if (needs->clocks != nullptr && needs->clocks[NEED_SLEEPY] > wakeLevel()) {
        needs->rest(false);
    }
}

// Pushes the front command's animation, sets its busy code and starts its side effect. The command
// is popped at the end, while a walk's path stays queued until the mover arrives.
void PuppyAIController::startCommand()
{
    PuppyActor* p = puppy();
    if (p == nullptr || commands.empty()) {
        return;
    }
    const PuppyAnimSeqType command = commands.front();
    if (isWalk(command) && paths.empty()) {
        // A walk without a path would hold the brain busy for ever: drop it.
        std::fprintf(stderr, "PuppyAIController: walk command %d without a path dropped\n", static_cast<int>(command));
        commands.pop_front();
        return;
    }
    p->pushAnimationSequence(command, -1, tFixed(-1), 0.0f);
    // 10 covers commands without a case below; each case overwrites it.
    busy = 10;
    switch (command) {
    case ANIM_FLIP_TOY:
        if (needs) {
            needs->playToy();
        }
        busy = 5;
        break;
    case ANIM_NOSE_TOY:
        if (needs) {
            needs->playToy();
        }
        busy = 4;
        break;
    case ANIM_DRINK:
    case ANIM_DRINK_POINT:
        if (needs) {
            // ANIM_DRINK passes 0, ANIM_DRINK_POINT passes 1.
            needs->drink(command == ANIM_DRINK ? 0 : 1);
        }
        busy = 3;
        break;
    case ANIM_EAT:
    case ANIM_EAT_POINT:
    case ANIM_EAT_TWO_POINTS:
        if (needs) {
            // The offset from ANIM_EAT is the points: 16 gives 0, 17 gives 1, 18 gives 2.
            needs->eat(command - ANIM_EAT);
        }
        busy = 2;
        break;
    case ANIM_SNIFF:
        p->playPet();
        busy = 9;
        break;
    case ANIM_RUN:
    case ANIM_WALK: {
        // busy is already 6 or 7 when setPath runs, so setPath does not push a second walk
        // animation over the one pushed above.
        busy = command == ANIM_RUN ? 6 : 7;
        // The queued path stays at the front until pupMoveCallback pops it on arrival.
        Path copy = paths.front();
        setPath(copy, false, true);
        // Moving off ends any petting: both pet flags are cleared and the hearts are hidden by
        // culling.
        p->petPressed = false;
        p->petStarted = false;
        if (p->heartsBillboard) {
            p->heartsBillboard->cullMode = CullingMode::ALWAYS;
        }
        break;
    }
    default:
        break;
    }
    if (!commands.empty()) {
        commands.pop_front();
    }
}

// Arrival of the current walk: its path leaves the path queue and its walk or run animation is
// popped from the body.
void PuppyAIController::pupMoveCallback(const ObjectPtr)
{
    PuppyActor* p = puppy();
    if (p == nullptr) {
        return;
    }
    if (!paths.empty()) {
        paths.pop_front();
    }
    p->popAnimation();
}

void PuppyAIController::playMoodIdle(PuppyActor& p, PuppyAnimSeqType idleSequence)
{
    // n caps the pops at the starting stack size, and the second test stops early if the stack
    // empties first.
    for (int n = p.getBodyAnimationCount(); n > 0 && p.getBodyAnimationCount() > 0; --n) {
        p.popAnimation();
    }
    // Loop count 0 keeps the idle playing until popped; IDLE_BLEND_RAW is the header's raw blend
    // value.
    p.pushAnimationSequence(idleSequence, 0, tFixed::fromRaw(IDLE_BLEND_RAW), 0.0f);
}

void PuppyAIController::animDoneCallback(const PuppyBodyEventArgs& args)
{
    // Only loop (1) and cross-fade-finished (4) events act. Both play the top clip's sound effect,
    // if it has one. Only a finished cross-fade that leaves one clip on the stack frees the brain.
    if (args.kind != 1 && args.kind != 4) {
        return;
    }
    PuppyActor* p = puppy();
    if (p == nullptr) {
        return;
    }
    if (p->getBodyAnimationCount() > 0) {
        const std::string sound = p->getAnimationAudioFile(p->getBodyTopClipName());
        if (!sound.empty() && audio != nullptr) {
            audio->playWav(sound, false);
        }
    }
    if (args.kind != 4 || p->getBodyAnimationCount() != 1) {
        return;
    }
    busy = 0;
    const PuppyAnimSeqType moodIdle = getIdleForMood(mood);
    // The idle is replayed only when the mood's idle changed, so a running idle is not restarted
    // on every event.
    if (p->moodIdle != moodIdle) {
        p->moodIdle = moodIdle;
        playMoodIdle(*p, moodIdle);
    }
    // The callback carries no time, so the stamp is taken from the last update's time.
    idleStamp = randomSecondBefore(lastUpdateTime);
}

void PuppyAIController::stopMove()
{
    // Only a walk or run in progress (busy 6 or 7) is stopped; a walk still waiting in the queue
    // is left alone here.
    if (!mover || (busy != 6 && busy != 7)) {
        return;
    }
    PuppyActor* p = puppy();
    if (p != nullptr) {
        p->popAnimation();
    }
    busy = 0;
    mover->stop();
}

void PuppyAIController::idle()
{
    stopMove();
    PuppyActor* p = puppy();
    if (p == nullptr) {
        return;
    }
    // Ends a sleeping puppy's rest here, because sleepStep stops running once busy is cleared
    // below.
    if (busy == 8 && needs) {
        needs->rest(false);
    }
    // Both queues are cleared together, so no stale path is paired with a later walk.
    commands.clear();
    paths.clear();
    playMoodIdle(*p, getIdleForMood(mood));
    busy = 0;
}

// Busy while a path is queued, while the code is a care action, a move or petting, or while any
// queued command lies in walk through eat-two-points (12-18) or sniff through flip-toy (21-23).
// Sleeping (8), scenes (1) and other commands (10) do not count.
bool PuppyAIController::isBusy() const
{
    if (puppy() == nullptr) {
        return false;
    }
    if (!paths.empty()) {
        return true;
    }
    switch (busy) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
        return true;
    default:
        break;
    }
    for (PuppyAnimSeqType command : commands) {
        if ((command >= ANIM_WALK && command <= ANIM_EAT_TWO_POINTS) ||
            (command >= ANIM_SNIFF && command <= ANIM_FLIP_TOY)) {
            return true;
        }
    }
    return false;
}

// Idle means nothing queued and a body stack holding only the clip of the mood's base idle.
bool PuppyAIController::isIdle() const
{
    PuppyActor* p = puppy();
    return p != nullptr && commands.empty() && p->getBodyAnimationCount() == 1 &&
           p->getBodyTopClipName() == p->getAnimName(p->moodIdle);
}

// The petting sound plays even without a needs model; the result is then false.
bool PuppyAIController::playPet()
{
    if (audio != nullptr) {
        audio->playWav("Petting_Puppy_Sfx.wav", false);
    }
    return needs ? needs->playPet() : false;
}

void PuppyAIController::setSpeed(tFixed speed)
{
    // Each mover forward logs and does nothing when there is no mover.
    if (hasMover("setSpeed")) {
        mover->setSpeed(speed);
    }
}

void PuppyAIController::setArrivalRadius(tFixed radius)
{
    if (hasMover("setArrivalRadius")) {
        mover->setArrivalRadius(radius);
    }
}

void PuppyAIController::setTurnRate(tFixed rate)
{
    if (hasMover("setTurnRate")) {
        mover->setTurnRate(rate);
    }
}

void PuppyAIController::setAngle(tFixed degrees)
{
    if (hasMover("setAngle")) {
        mover->setAngle(degrees);
    }
}

// Care forwards return false without a needs model and, unlike the queries, log nothing.
bool PuppyAIController::visitFriend()
{
    return needs ? needs->visitFriend() : false;
}

bool PuppyAIController::playTrick()
{
    return needs ? needs->playTrick() : false;
}

bool PuppyAIController::dressUp()
{
    return needs ? needs->dressUp() : false;
}

bool PuppyAIController::goOut()
{
    return needs ? needs->goOut() : false;
}

bool PuppyAIController::dogShow()
{
    return needs ? needs->dogShow() : false;
}

bool PuppyAIController::bathe()
{
    return needs ? needs->bathe() : false;
}

bool PuppyAIController::playToy()
{
    return needs ? needs->playToy() : false;
}

bool PuppyAIController::eat(int points)
{
    return needs ? needs->eat(points) : false;
}

bool PuppyAIController::drink(int points)
{
    return needs ? needs->drink(points) : false;
}

bool PuppyAIController::isDehydrated() const
{
    // hasNeeds logs and returns false first, so needs is dereferenced only when present.
    return hasNeeds("isDehydrated") && needs->checkNeed(NEED_THIRSTY);
}

bool PuppyAIController::isStarving() const
{
    return hasNeeds("isStarving") && needs->checkNeed(NEED_HUNGRY);
}

bool PuppyAIController::isFilthy() const
{
    return hasNeeds("isFilthy") && needs->checkNeed(NEED_DIRTY);
}

bool PuppyAIController::isThirsty() const
{
    // Warning ids are the urgent id plus NEED_WARNING_FIRST, matching the pairs in MOOD_FOR_NEED.
    return hasNeeds("isThirsty") && needs->checkNeed(NEED_THIRSTY + NEED_WARNING_FIRST);
}

bool PuppyAIController::isHungry() const
{
    return hasNeeds("isHungry") && needs->checkNeed(NEED_HUNGRY + NEED_WARNING_FIRST);
}

bool PuppyAIController::isDirty() const
{
    return hasNeeds("isDirty") && needs->checkNeed(NEED_DIRTY + NEED_WARNING_FIRST);
}

bool PuppyAIController::isDesperate() const
{
    return hasNeeds("isDesperate") && needs->isDesperate();
}

int32_t PuppyAIController::getNeedLevel(int id) const
{
    // Valid ids run from 0 to NEED_CLOCK_COUNT - 1 and need a clock row; anything else reads 0.
    if (!hasNeeds("getNeedLevel") || id < 0 || id >= NEED_CLOCK_COUNT || needs->clocks == nullptr) {
        return 0;
    }
    return needs->clocks[id];
}

bool PuppyAIController::setNeed(int id, int32_t seconds)
{
    if (!hasNeeds("setNeed") || id < 0 || id >= NEED_CLOCK_COUNT || needs->clocks == nullptr) {
        return false;
    }
    // Writes into the clock row given to addNeedsController, so its owner sees the change.
    needs->clocks[id] = seconds;
    return true;
}

void PuppyAIController::setNeedsEffectMood(bool on)
{
    if (hasNeeds("setNeedsEffectMood")) {
        needs->needsEffectMood = on;
    }
}

bool PuppyAIController::bubbleShowing() const
{
    // Unlike the other bubble forwards, this one does not log when the model is missing.
    return needs && needs->bubbleShowing();
}

PuppyNeedsNotification PuppyAIController::pushAlert(PuppyNeedsNotification id)
{
    // Without a needs model the given id comes back unchanged.
    return hasNeeds("pushAlert") ? needs->pushAlert(id) : id;
}

PuppyNeedsNotification PuppyAIController::newAlert(PuppyNeedsNotification id)
{
    return hasNeeds("newAlert") ? needs->newAlert(id) : id;
}

void PuppyAIController::popNextNeedsBubble()
{
    if (hasNeeds("popNextNeedsBubble")) {
        needs->popNextNeedsBubble();
    }
}

PuppyNeedsNotification PuppyAIController::getNextNeedsBubble() const
{
    // NEED_NONE when there is no needs model.
    return hasNeeds("getNextNeedsBubble") ? needs->getNextNeedsBubble() : NEED_NONE;
}

bool PuppyAIController::pushNeedsNotifications()
{
    return hasNeeds("pushNeedsNotifications") && needs->pushNeedsNotifications();
}

} // namespace Tolvane
