#include "Behaviour/PuppyAIController.h"

#include "Behaviour/PuppyGod.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Foundation/Random.h>

#include <algorithm>
#include <cstdio>

namespace Tolvane {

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

namespace {

void reportMissing(const char* operation, const char* what)
{
    std::fprintf(stderr, "PuppyAIController::%s called without %s (project/Src/PuppyAIController)\n", operation,
                 what);
}

bool isWalk(PuppyAnimSeqType command)
{
    return command == ANIM_WALK || command == ANIM_RUN;
}

} // namespace

PuppyAnimSeqType PuppyAIController::getIdleForMood(PuppyMoodType mood)
{
    if (mood < 0 || mood >= MOOD_COUNT) {
        return MOOD_IDLE[MOOD_HAPPY];
    }
    return MOOD_IDLE[mood];
}

PuppyAIController::PuppyAIController(Node* puppyNode, AudioPlayer* audioPlayer)
    : audio(audioPlayer), puppyNode(puppyNode), idleDelay(DEFAULT_IDLE_DELAY), idleStamp(0), busy(0),
      mood(MOOD_HAPPY), currentNeed(NEED_NONE), randomIdlesEnabled(true), puppyCount(1), lastUpdateTime(0)
{
    repeatType = RepeatType::WRAP;
}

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

uint32_t PuppyAIController::randomSecondBefore(uint32_t time) const
{
    return time - static_cast<uint32_t>(PuppyNeedsController::randomShare(0, 1000));
}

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
    if (mover && arrivalDelegate) {
        auto& list = mover->arrivalEvent.delegates;
        list.erase(std::remove(list.begin(), list.end(), arrivalDelegate), list.end());
    }
    mover.reset(new MoveController(path, god));
    arrivalDelegate.reset(
        new Event<void, const ObjectPtr>::MethodDelegate<PuppyAIController>(this, &PuppyAIController::pupMoveCallback));
    mover->arrivalEvent += arrivalDelegate;
    if (node != nullptr) {
        node->addController(mover);
    }
    return true;
}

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

void PuppyAIController::setIdleCallback()
{
    PuppyActor* p = puppy();
    if (p != nullptr) {
        p->bodyAnimationEvent.add(this, &PuppyAIController::animDoneCallback);
    }
}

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

bool PuppyAIController::update(uint32_t now)
{
    if (puppy() != nullptr) {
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
    lastUpdateTime = now;
    return false;
}

// The mood change, the random idles and sleeping come with the brain's mood half.
void PuppyAIController::moodStep(uint32_t)
{
}

void PuppyAIController::randomIdleStep(uint32_t)
{
}

void PuppyAIController::sleepStep(uint32_t)
{
}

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
            needs->drink(command == ANIM_DRINK ? 0 : 1);
        }
        busy = 3;
        break;
    case ANIM_EAT:
    case ANIM_EAT_POINT:
    case ANIM_EAT_TWO_POINTS:
        if (needs) {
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
        busy = command == ANIM_RUN ? 6 : 7;
        Path copy = paths.front();
        setPath(copy, false, true);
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
    for (int n = p.getBodyAnimationCount(); n > 0 && p.getBodyAnimationCount() > 0; --n) {
        p.popAnimation();
    }
    p.pushAnimationSequence(idleSequence, 0, tFixed::fromRaw(IDLE_BLEND_RAW), 0.0f);
}

void PuppyAIController::animDoneCallback(const PuppyBodyEventArgs& args)
{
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
    if (p->moodIdle != moodIdle) {
        p->moodIdle = moodIdle;
        playMoodIdle(*p, moodIdle);
    }
    idleStamp = randomSecondBefore(lastUpdateTime);
}

void PuppyAIController::stopMove()
{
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
    if (busy == 8 && needs) {
        needs->rest(false);
    }
    commands.clear();
    paths.clear();
    playMoodIdle(*p, getIdleForMood(mood));
    busy = 0;
}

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

bool PuppyAIController::isIdle() const
{
    PuppyActor* p = puppy();
    return p != nullptr && commands.empty() && p->getBodyAnimationCount() == 1 &&
           p->getBodyTopClipName() == p->getAnimName(p->moodIdle);
}

bool PuppyAIController::playPet()
{
    if (audio != nullptr) {
        audio->playWav("Petting_Puppy_Sfx.wav", false);
    }
    return needs ? needs->playPet() : false;
}

void PuppyAIController::setSpeed(tFixed speed)
{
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
    needs->clocks[id] = seconds;
    return true;
}

void PuppyAIController::setNeedsEffectMood(bool on)
{
    if (hasNeeds("setNeedsEffectMood")) {
        needs->needsEffectMood = on;
    }
}

} // namespace Tolvane
