#ifndef SNORVEL_SOCIALMOODFOLLOWUP_H
#define SNORVEL_SOCIALMOODFOLLOWUP_H

#include "Behaviour/MoveController.h"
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
class Character;
class CharacterController;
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
    // A new mover on the puppy's own path, no puppy manager, attached, aimed at
    // `to`; not started.  Null without a puppy.
    static MoveControllerPtr newMover(const PuppyPtr& puppy, Vector3<tFixed> to, bool flag);
    // Adds a guarded arrival delegate to the mover.
    template <typename T>
    void onArrival(const MoveControllerPtr& mover, void (T::*method)(const ObjectPtr))
    {
        if (mover) {
            mover->arrivalEvent += guard.bind<void, const ObjectPtr, T>(static_cast<T*>(this), method);
        }
    }
    static void setCull(const SpatialPtr& spatial, CullingMode::Type mode)
    {
        if (spatial) {
            spatial->cullMode = mode;
        }
    }
    static void pop(const PuppyPtr& puppy)
    {
        if (puppy) {
            puppy->popAnimation();
        }
    }
    // v scaled to length 1 in 16.16: the length through a double square root,
    // truncated, then 2^48 / length >> 16 as the reciprocal.  Zero stays zero.
    static Vector3<tFixed> unit(Vector3<tFixed> v);
    static Vector3<tFixed> scaled(Vector3<tFixed> v, tFixed k) { return Vector3<tFixed>(v.x * k, v.y * k, v.z * k); }
    static Vector3<tFixed> worldPlace(const SpatialPtr& spatial)
    {
        return spatial ? spatial->worldTransform.translation : Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0));
    }
    // The "anim2d" sparkle moved by (15, -20, 0) with its controller, in the UI
    // root; both stay empty when the scene has no such character.
    void makeSparkles(boost::shared_ptr<Character>& sparkles, boost::shared_ptr<CharacterController>& controller);
    // The reaction table of the item kinds: 54, 45, 46.
    static PuppyAnimSeqType reaction(int index);
    // Draws a, then b until b % 3 differs from a % 3: two different reactions.
    static void drawReactions(int& first, int& second);
    // A draw reduced to 0..n-1 whatever its sign.
    static int residue(int draw, int n) { return ((draw % n) + n) % n; }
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
