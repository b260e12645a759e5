/*
 * Keeps named animations as children. Each is an AnimatedSprite carrying an AnimationController,
 * and a map from name to child index finds them. Play shows an animation and restarts its
 * controller, hide culls it, and controller lookups take the first attached AnimationController.
 */
#include <Tolvane/Scene/Character.h>

namespace Tolvane {

Character::Character() = default;

Character::~Character() = default;

void Character::addAnimation(const std::string& name, AnimatedSpritePtr sprite)
{
    if (!sprite) {
        return;
    }
    // A controller is added only when the sprite has none, and the sprite starts hidden.
    if (!getAnimationController(sprite)) {
        sprite->addController(AnimationControllerPtr(new AnimationController()));
    }
    sprite->cullMode = CullingMode::ALWAYS;
    auto it = animations.find(name);
    if (it == animations.end()) {
        // A new name takes a new child slot. Re-adding an existing name replaces the child in its
        // old slot, so the map stays valid.
        animations[name] = addChild(sprite);
    } else {
        setChild(sprite, it->second);
    }
}

void Character::playAnimation(const std::string& name, RepeatType::Type repeatType)
{
    SpatialPtr animation = getAnimation(name);
    if (!animation) {
        return;
    }
    // Other animations are left as they are; the caller hides them.
    animation->name = name;
    animation->cullMode = CullingMode::NEVER;
    if (AnimationControllerPtr controller = getAnimationController(animation)) {
        controller->repeatType = repeatType;
        controller->restart();
    }
}

void Character::hideAnimation(const std::string& name)
{
    if (SpatialPtr animation = getAnimation(name)) {
        animation->cullMode = CullingMode::ALWAYS;
    }
}

void Character::hideAnimation(AnimationControllerPtr controller)
{
    if (!controller) {
        return;
    }
    if (Spatial* animation = typeCast<Spatial>(controller->getObject())) {
        animation->cullMode = CullingMode::ALWAYS;
    }
    // This form also stops the controller, unlike hiding by name.
    controller->stop();
}

bool Character::isAnimating(const std::string& name) const
{
    AnimationControllerPtr controller = getAnimationController(getAnimation(name));
    return controller && controller->isPlaying();
}

bool Character::hasAnimation(const std::string& name) const
{
    return animations.find(name) != animations.end();
}

SpatialPtr Character::getAnimation(const std::string& name) const
{
    auto it = animations.find(name);
    return it == animations.end() ? SpatialPtr() : getChild(it->second);
}

AnimationControllerPtr Character::getAnimationController(SpatialPtr animation) const
{
    if (!animation) {
        return AnimationControllerPtr();
    }
    for (int i = 0; i < animation->getControllerQuantity(); ++i) {
        AnimationControllerPtr controller = typeCast<AnimationController>(animation->getController(i));
        if (controller) {
            return controller;
        }
    }
    return AnimationControllerPtr();
}

void Character::replaceAnimationController(const std::string& name, AnimationControllerPtr controller)
{
    SpatialPtr animation = getAnimation(name);
    if (!animation) {
        return;
    }
    // Only the first AnimationController found is removed before the new one is added.
    if (AnimationControllerPtr old = getAnimationController(animation)) {
        animation->removeController(old);
    }
    animation->addController(controller);
}

} // namespace Tolvane
