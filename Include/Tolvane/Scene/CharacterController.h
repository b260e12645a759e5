#ifndef TOLVANE_CHARACTERCONTROLLER_H
#define TOLVANE_CHARACTERCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>

#include <cstdint>
#include <deque>
#include <string>

namespace Tolvane {

class Character;
class CharacterController;
typedef boost::shared_ptr<CharacterController> CharacterControllerPtr;

// Brings a Character to life: queued animations play once each, one after the
// other; with nothing queued the idle animation loops, with a blink animation over
// it at random intervals.  A lip-flap (mouth) animation may be shown on top.
// Attach it to the character with addController.
class CharacterController : public Controller {
    TOLVANE_RTTI(CharacterController, Controller)
public:
    struct CharacterEventArgs {
        std::string previousAnimation;
        std::string nextAnimation;
        bool idle = false; // the idle animation was started
    };
    typedef Event<void, const CharacterEventArgs&> AnimationEvent;

    CharacterController();
    ~CharacterController() override;

    // Moves on when the current animation has run out; plays blinks while idle.
    bool update(uint32_t now) override;

    // Queues an animation of the character (others are ignored); starts it at once
    // when nothing is queued.
    void pushAnimation(const std::string& name);
    // Ends the current animation and plays the next queued one, or the idle one.
    void playNextAnimation();
    void popAnimation() { playNextAnimation(); }
    void playIdleAnimation();

    void setIdleAnimation(const std::string& name);
    void clearIdleAnimation();
    std::string getIdleAnimationName() const { return idleAnimation; }
    std::string getCurrentAnimationName() const;
    bool hasAnimation(const std::string& name) const;

    void setBlinkAnimation(const std::string& name);
    // random: frames drawn at random (LipFlapController) rather than in order.
    void setLipFlapAnimation(const std::string& name, bool random);
    void playLipFlapAnimation(bool loop);
    void stopLipFlapAnimation();
    bool isLipFlapPlaying() const { return lipFlapPlaying; }

    AnimationEvent animationEvent;
    std::string idleAnimation;
    std::string blinkAnimation;
    uint32_t nextBlinkTime;
    int32_t minBlinkInterval;
    int32_t maxBlinkInterval;
    std::string lipFlapAnimation;
    bool lipFlapPlaying;
    std::string currentAnimation;
    std::deque<std::string> queue;

    static const char* const DEFAULT_IDLE_ANIMATION; // "idle"

private:
    Character* getCharacter() const;
    void drawNextBlinkTime(uint32_t from);
};

} // namespace Tolvane

#endif
