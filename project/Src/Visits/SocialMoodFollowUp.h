#ifndef SNORVEL_SOCIALMOODFOLLOWUP_H
#define SNORVEL_SOCIALMOODFOLLOWUP_H

#include "Puppy/Puppy.h"
#include "Visits/SceneGuard.h"

#include <Tolvane/Scene/DeformMeshController.h>
#include <Tolvane/Scene/Node.h>

#include <ZuqValue.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class Camera;
class SceneManager;

// The scripted scene between the player's puppy and the friend after a mood answer.
// A step machine: step 0 subscribes and starts the first stage, odd steps wait for
// a callback to add one, even steps start the next stage; update() returns true
// from the kind's final step on.
//
// Callbacks: animation callbacks on a puppy's body controller (plain ones count
// every pop, named ones only pops of their clips), arrival callbacks on movers and
// audio callbacks (kind 2 only).  Every delegate goes through the scene's guard,
// so events that reach it after it is deleted call nothing.
class SocialMoodFollowUp {
public:
    SocialMoodFollowUp();
    virtual ~SocialMoodFollowUp();
    SocialMoodFollowUp(const SocialMoodFollowUp&) = delete;
    SocialMoodFollowUp& operator=(const SocialMoodFollowUp&) = delete;

    // The kind the name selects with both puppies set, or null: silently for an
    // empty name, with "wrong name specified for a followup" for an unknown one.
    static SocialMoodFollowUp* create(const std::string& name, PuppyPtr player, PuppyPtr friendPup);

    virtual void init(const Zuq::Value& extraData) = 0;
    virtual bool update(unsigned now) = 0;

    void setManagers(AudioPlayer* audio, SceneManager* scenes);
    void setNodes(NodePtr ui, NodePtr scene);
    void setCamera(boost::shared_ptr<Camera> cam);
    void setPuppies(PuppyPtr player, PuppyPtr friendPup);
    // Names the item (its object name) and appends it.
    void addItem(SpatialPtr item, const std::string& itemName);
    // The first item of exactly that name, or empty.
    SpatialPtr getItem(const std::string& itemName) const;

    typedef DeformMeshController::DeformMeshEventArgs AnimationArgs;

    int step;
    AudioPlayer* audioPlayer;
    SceneManager* sceneManager;
    PuppyPtr playerPuppy;
    PuppyPtr friendPuppy;
    NodePtr uiRoot;
    NodePtr sceneRoot;
    boost::shared_ptr<Camera> camera;
    std::vector<SpatialPtr> items;

    static const char* const WRONG_NAME;

protected:
    // True from `last` on: a counter pushed past the end by foreign pops still ends.
    bool finished(int last) const { return step >= last; }
    // Adds a guarded delegate to the puppy's body controller event.
    template <typename T>
    void subscribe(const PuppyPtr& puppy, void (T::*method)(const AnimationArgs&))
    {
        if (puppy && puppy->bodyController) {
            puppy->bodyController->animationEvent += guard.bind(static_cast<T*>(this), method);
        }
    }
    // A pop (event type 2), and a pop of the named clip.
    static bool popped(const AnimationArgs& args) { return args.type == DeformMeshController::ANIMATION_POPPED; }
    static bool popped(const AnimationArgs& args, const char* clip) { return popped(args) && args.name == clip; }
    // Clip pushes: blend 0.2 s and speed 1.0 unless given.
    static void push(const PuppyPtr& puppy, const std::string& clip, int loops, tFixed blend = tFixed::fromRaw(0x3333),
                     float speed = 1.0f);
    // A sequence with its own defaults.
    static void pushSequence(const PuppyPtr& puppy, PuppyAnimSeqType sequence);
    // The trick table by one draw: 24, 46, 31, 36.
    static PuppyAnimSeqType drawTrick();
    // The laugh pick: a then b; the two clips always differ.
    static void drawLaughs(std::string& friendLaugh, std::string& playerLaugh);

    SceneGuard guard;
};

} // namespace Tolvane

#endif
