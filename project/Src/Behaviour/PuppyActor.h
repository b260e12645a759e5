#ifndef SNORVEL_PUPPYACTOR_H
#define SNORVEL_PUPPYACTOR_H

#include "Behaviour/BezierPath.h"
#include "Behaviour/PuppyAnimSeqType.h"
#include "Behaviour/PuppyMoodType.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Node.h>

#include <tFixed.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class PuppyAIController;
class PuppyGod;
class SceneManager;

// An event of the body's animation stack.  kind: 0 started, 1 a clip looped,
// 2 popped, 3 every frame, 4 a cross-fade finished.
struct PuppyBodyEventArgs {
    int32_t kind;
};
typedef Event<void, const PuppyBodyEventArgs&> PuppyBodyEvent;

// What the puppy behaviour needs of a puppy.  The puppy node derives from it, so
// behaviour code and its tests work on any puppy-like node.
class PuppyActor : public Node {
    TOLVANE_RTTI(PuppyActor, Node)
public:
    PuppyActor();
    ~PuppyActor() override;

    // 0 small, 1 medium, 2 large.
    virtual int getSize() const = 0;
    // The hook that would load the collision marker; it loads none.
    virtual void loadCollisionMarker(SceneManager& scenes);

    // Animation on body, ears and tail.  loops -1, blend -1.0 and speed 0 select
    // the sequence's defaults; loop count 0 plays until popped.
    virtual void pushAnimationSequence(PuppyAnimSeqType sequence, int loops, tFixed blend, float speed) = 0;
    virtual void pushAnimation(const std::string& name, int loops, tFixed blend, float speed) = 0;
    virtual void popAnimation() = 0;
    // Loads the clips a sequence needs.
    virtual void addAnimationSequence(PuppyAnimSeqType sequence) = 0;
    // Clip name of a single-clip sequence (0-46); empty for the others.
    virtual std::string getAnimName(PuppyAnimSeqType sequence) = 0;
    // Sound-effect file of a clip; empty when it has none.
    virtual std::string getAnimationAudioFile(std::string name) = 0;
    // Shows the hearts and tells the brain.
    virtual void playPet() = 0;
    virtual void closeEyes(bool closed) = 0;

    // The body's animation stack: its size, the top clip and whether a cross-fade
    // is under way.  bodyAnimationEvent carries the stack's events.
    virtual int getBodyAnimationCount() const = 0;
    virtual std::string getBodyTopClipName() const = 0;
    virtual bool isBodyCrossFading() const = 0;

    // Queues a command on the brain (a path goes with walk and run commands).  The
    // real puppy wakes a sleeping puppy first; here it only forwards.
    virtual void pushCommand(PuppyAnimSeqType sequence, std::vector<Vector3<tFixed>>* path);
    // The toy in the puppy's mouth.  Here there is no mouth: nothing is held.
    virtual void setToy(SpatialPtr toy);
    // Takes the toy out of the mouth and, when newParent is given, hangs it there
    // keeping its place in the world.
    virtual void detachToy(NodePtr newParent);
    virtual bool hasToy() const;

    // The path the movement follows; made by the puppy.
    BezierPathPtr bezierPath;
    // Marker showing the collision circle; empty unless a loader fills it.
    SpatialPtr collisionMarker;
    // The manager the puppy is registered with (not owned); null when none.
    PuppyGod* puppyGod;

    // The brain; made by the puppy and also attached as its controller.
    boost::shared_ptr<PuppyAIController> aiController;
    // The base idle of the current mood, and one idle list per mood.
    PuppyAnimSeqType moodIdle;
    std::vector<PuppyAnimSeqType> moodIdleLists[MOOD_COUNT];
    // Points earned, not yet handed to the player.
    int32_t pendingPoints;
    bool petPressed;
    bool petStarted;
    boost::shared_ptr<Billboard> heartsBillboard;
    PuppyBodyEvent bodyAnimationEvent;
};

typedef boost::shared_ptr<PuppyActor> PuppyActorPtr;

} // namespace Tolvane

#endif
