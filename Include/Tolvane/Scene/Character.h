#ifndef TOLVANE_CHARACTER_H
#define TOLVANE_CHARACTER_H

#include <Tolvane/Foundation/RepeatType.h>
#include <Tolvane/Scene/AnimatedSprite.h>
#include <Tolvane/Scene/AnimationController.h>
#include <Tolvane/Scene/Node.h>

#include <cstdint>
#include <map>
#include <string>

namespace Tolvane {

class Character;
typedef boost::shared_ptr<Character> CharacterPtr;

// A 2D character made of named frame animations.  Each animation is a child
// AnimatedSprite carrying its own AnimationController.  Any number of animations may
// be shown at once; playing one never hides another.  Unknown names do nothing.
class Character : public Node {
    TOLVANE_RTTI(Character, Node)
public:
    Character();
    ~Character() override;

    // Adds (or replaces, in the same slot) the named animation, hidden.  A sprite
    // without a frame controller gets a new, stopped AnimationController.
    void addAnimation(const std::string& name, AnimatedSpritePtr sprite);
    // Shows the animation and restarts its controller with the repeat type.
    void playAnimation(const std::string& name, RepeatType::Type repeatType);
    // Hides it; its controller keeps running.
    void hideAnimation(const std::string& name);
    // Hides the controller's sprite and stops the controller.
    void hideAnimation(AnimationControllerPtr controller);

    bool isAnimating(const std::string& name) const;
    bool hasAnimation(const std::string& name) const;
    SpatialPtr getAnimation(const std::string& name) const;
    // The first controller of the spatial that is an AnimationController.
    AnimationControllerPtr getAnimationController(SpatialPtr animation) const;
    void replaceAnimationController(const std::string& name, AnimationControllerPtr controller);

    // Animation name -> child slot.
    std::map<std::string, int32_t> animations;
};

} // namespace Tolvane

#endif
