/*
 * Drives a Character's named animations from a queue of one-shot clips, and falls back to a
 * looping idle clip when the queue is empty. The front of the queue is always the clip on screen.
 * pushAnimation starts a clip at once when the queue was empty. update calls playNextAnimation
 * once the character stops animating the current clip, which pops the finished clip, starts the
 * next one or the idle one, and raises animationEvent. Blinks play only while the queue is empty,
 * at random times drawn by drawNextBlinkTime. Blink and lip-flap clips are moved forward in depth
 * so they draw over the body.
 */
#include <Tolvane/Scene/CharacterController.h>

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/LipFlapController.h>

namespace Tolvane {

const char* const CharacterController::DEFAULT_IDLE_ANIMATION = "idle";

namespace {

// Blinks sit just in front of the idle frames, the mouth further in front (16.16).
const int32_t BLINK_DEPTH = 655;
// In 16.16, 655 raw is about 0.01 and 6553 raw about 0.1, so the mouth sits ten times further
// forward than the blink.
const int32_t LIP_FLAP_DEPTH = 6553;

// Does nothing when the character has no clip of that name.
void lift(Character& character, const std::string& name, int32_t depth)
{
    if (SpatialPtr animation = character.getAnimation(name)) {
        animation->setPosition(Vector3<tFixed>(tFixed(), tFixed(), tFixed::fromRaw(depth)));
    }
}

} // namespace

CharacterController::CharacterController()
    : idleAnimation(DEFAULT_IDLE_ANIMATION), nextBlinkTime(0), minBlinkInterval(2000), maxBlinkInterval(5000),
      lipFlapPlaying(false)
{
    maxTime = 0xFFFFFFFFu;
}

CharacterController::~CharacterController() = default;

Character* CharacterController::getCharacter() const
{
    return typeCast<Character>(object);
}

// Example: with the default 2000 and 5000 the span is 3001, so the next blink comes 2000 plus the
// random draw after from. The sum is unsigned and wraps past the largest uint32_t.
void CharacterController::drawNextBlinkTime(uint32_t from)
{
    // Both ends of the interval included; an empty or inverted range waits the minimum.
    const int64_t span = int64_t(maxBlinkInterval) - int64_t(minBlinkInterval) + 1;
    const int32_t extra = span > 0 && span <= INT32_MAX ? Random::next(static_cast<int>(span)) : 0;
    nextBlinkTime = from + static_cast<uint32_t>(minBlinkInterval) + static_cast<uint32_t>(extra);
}

bool CharacterController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    Character* character = getCharacter();
    if (character == nullptr) {
        return false;
    }
    // A clamped clip that has ended is no longer animating, so the queue moves on. The idle clip
    // wraps and keeps animating, so blinks are only checked in the other branch.
    if (!character->isAnimating(currentAnimation)) {
        playNextAnimation();
    } else if (queue.empty()) {
        const uint32_t t = computeControlTime();
        if (t > nextBlinkTime) {
            character->playAnimation(blinkAnimation, RepeatType::CLAMP);
            drawNextBlinkTime(t);
        }
    }
    return true;
}

void CharacterController::pushAnimation(const std::string& name)
{
    if (!hasAnimation(name)) {
        return;
    }
    // The front of the queue is what plays, so only a push into an empty queue starts a clip, and
    // later pushes wait. The character is non-null here because hasAnimation succeeded.
    if (queue.empty()) {
        Character* character = getCharacter();
        character->hideAnimation(currentAnimation);
        character->hideAnimation(blinkAnimation);
        currentAnimation = name;
        character->playAnimation(name, RepeatType::CLAMP);
    }
    queue.push_back(name);
}

void CharacterController::playNextAnimation()
{
    Character* character = getCharacter();
    if (character == nullptr) {
        return;
    }
    CharacterEventArgs args;
    args.previousAnimation = currentAnimation;
    character->hideAnimation(currentAnimation);
    // The front is the clip that just ended. With an empty queue, as from setIdleAnimation,
    // nothing is popped and the idle clip restarts.
    if (!queue.empty()) {
        queue.pop_front();
    }
    if (!queue.empty()) {
        currentAnimation = queue.front();
        character->playAnimation(currentAnimation, RepeatType::CLAMP);
        args.idle = false;
    } else {
        playIdleAnimation();
        args.idle = true;
    }
    args.nextAnimation = currentAnimation;
    animationEvent(args);
}

void CharacterController::playIdleAnimation()
{
    if (Character* character = getCharacter()) {
        character->playAnimation(idleAnimation, RepeatType::WRAP);
    }
    currentAnimation = idleAnimation;
    // Each return to idle schedules a fresh blink from the current control time.
    drawNextBlinkTime(computeControlTime());
}

void CharacterController::setIdleAnimation(const std::string& name)
{
    if (!hasAnimation(name)) {
        return;
    }
    idleAnimation = name;
    // Only an empty queue shows the idle clip, so only then is it restarted. Otherwise the new
    // idle clip is used when the queue drains.
    if (queue.empty()) {
        playNextAnimation();
    }
}

void CharacterController::clearIdleAnimation()
{
    // Only the name changes; a clip already playing keeps going until the next return to idle.
    idleAnimation = DEFAULT_IDLE_ANIMATION;
}

std::string CharacterController::getCurrentAnimationName() const
{
    // Reports the queued or idle name, not currentAnimation, so a running blink never shows here.
    return queue.empty() ? idleAnimation : queue.front();
}

bool CharacterController::hasAnimation(const std::string& name) const
{
    Character* character = getCharacter();
    return character != nullptr && character->hasAnimation(name);
}

void CharacterController::setBlinkAnimation(const std::string& name)
{
    Character* character = getCharacter();
    // Without a character only the name is kept, and no depth lift is applied for it.
    if (character == nullptr) {
        blinkAnimation = name;
        return;
    }
    character->hideAnimation(blinkAnimation);
    blinkAnimation = name;
    lift(*character, name, BLINK_DEPTH);
}

void CharacterController::setLipFlapAnimation(const std::string& name, bool random)
{
    Character* character = getCharacter();
    if (character == nullptr) {
        lipFlapAnimation = name;
        return;
    }
    character->hideAnimation(lipFlapAnimation);
    lipFlapAnimation = name;
    if (!character->hasAnimation(name)) {
        return;
    }
    // The random flag picks a LipFlapController for the clip; otherwise a plain
    // AnimationController replaces whatever drove it.
    AnimationControllerPtr controller(random ? new LipFlapController() : new AnimationController());
    character->replaceAnimationController(name, controller);
    lift(*character, name, LIP_FLAP_DEPTH);
}

void CharacterController::playLipFlapAnimation(bool loop)
{
    if (Character* character = getCharacter()) {
        character->playAnimation(lipFlapAnimation, loop ? RepeatType::WRAP : RepeatType::CLAMP);
    }
    // The flag is set even when there is no character to play on.
    lipFlapPlaying = true;
}

void CharacterController::stopLipFlapAnimation()
{
    if (Character* character = getCharacter()) {
        character->hideAnimation(lipFlapAnimation);
    }
    lipFlapPlaying = false;
}

} // namespace Tolvane
