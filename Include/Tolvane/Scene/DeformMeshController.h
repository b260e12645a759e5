#ifndef TOLVANE_DEFORMMESHCONTROLLER_H
#define TOLVANE_DEFORMMESHCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>

#include <Varrow/Varrow.h>

#include <tFixed.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class DeformingMesh;
class DeformMeshController;
typedef boost::shared_ptr<DeformMeshController> DeformMeshControllerPtr;

// Plays named animations on the DeformingMesh it is attached to, as a stack: the top
// entry plays, a new top cross-fades in over its blend time, a finite entry pops itself
// when it has played out and the entry below starts again from its beginning.
//
// Events (raised synchronously, in the order their delegates were added):
//   0 an entry's animation started (describes the incoming control)
//   1 the playing animation completed another pass (at most one per update)
//   2 the top entry is being popped (raised while it is still on the stack)
//   3 a frame was posed while one animation plays alone
//   4 the cross-fade finished
// An entry whose animation cannot start (a name not in the table, no track group for
// the model, a mesh without a model) counts as played out at the update that would start
// it: kind 2, then it is popped.
class DeformMeshController : public Controller {
    TOLVANE_RTTI(DeformMeshController, Controller)
public:
    struct AniStruct {
        std::string name;
        tFixed blend;  // seconds
        int32_t loops; // 0 plays endlessly
        float speed;
    };

    enum DeformMeshEventType : int32_t {
        ANIMATION_STARTED = 0,
        ANIMATION_LOOPED = 1,
        ANIMATION_POPPED = 2,
        ANIMATION_POSED = 3,
        CROSSFADE_FINISHED = 4
    };

    // Without a control to describe, the numbers are 0.
    struct DeformMeshEventArgs {
        DeformMeshEventType type;
        std::string name; // the top entry's, empty for an empty stack
        DeformMeshController* controller;
        DeformingMesh* mesh;
        float duration;
        float clock;
        float progress; // clock / duration; 0 for a duration of 0
        int32_t loopCount;
        int32_t loopIndex;
    };

    // The argument has no effect.
    explicit DeformMeshController(unsigned int unused = 0);
    ~DeformMeshController() override;

    // -1 when the name is in the table; otherwise the table size afterwards.  A file
    // without animations (or an empty pointer) changes nothing.
    int addAnimation(boost::shared_ptr<varrow_file> file, const std::string& name);
    bool isAnimationAdded(const std::string& name) const;
    void removeAllAnimations();

    void pushAnimation(std::string name, int loops, tFixed blend, float speed);
    void popAnimation();
    void playAnimation(const std::string& name, int loops, tFixed blend, float speed);
    void transitionControls(unsigned int now);
    void fireEvent(DeformMeshEventType type);

    bool update(uint32_t now) override;

    // The entry on top, or null.
    const AniStruct* top() const { return stack.empty() ? nullptr : &stack.back(); }
    // The model clock in seconds: control time / 1000.
    float getModelClock() const { return static_cast<float>(controlTime) / 1000.0f; }

    Event<void, const DeformMeshEventArgs&> animationEvent;
    std::vector<boost::shared_ptr<varrow_file>> files;
    std::map<std::string, const varrow_animation*> animations;
    std::deque<AniStruct> stack; // top at the back
    varrow_control* currentControl;
    varrow_control* incomingControl;
    tFixed blendTime;
    int32_t lastLoopIndex;
    bool crossFadeArmed;
    bool pending;

private:
    DeformingMesh* getMesh() const;

    // One argument per nesting depth of raised events, reused so that raising
    // allocates nothing in steady state; handlers may raise events again.
    std::deque<DeformMeshEventArgs> eventArgs;
    std::size_t eventDepth;
    std::string startName; // the top entry's name while it starts
};

} // namespace Tolvane

#endif
