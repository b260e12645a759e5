#ifndef SNORVEL_BASESOCIAL_H
#define SNORVEL_BASESOCIAL_H

#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Scene/Node.h>

#include <KavoInputTypes.h>
#include <ZuqValue.h>

#include <boost/shared_ptr.hpp>

#include <functional>

namespace Tolvane {

class AudioPlayer;
class Camera;
class PuppyData;
class SceneManager;
class UIManager;

// One social activity of a friend visit.  The visit state writes the shared members
// (nodes, managers, camera and the leave hook), calls loadPuppies and loadData on its
// loading thread, then start once the greeting is over, update every frame after it,
// processButtonEvent for every button record and exit once before deleting it.
class BaseSocial {
public:
    enum Kind { MOOD = 0, JOKE = 1, TRICK = 2, SHARING = 3 };

    BaseSocial();
    virtual ~BaseSocial();
    BaseSocial(const BaseSocial&) = delete;
    BaseSocial& operator=(const BaseSocial&) = delete;

    // Reads the activity file's "data" object and builds the activity's scene.
    virtual void loadData(const Zuq::Value& data) = 0;
    virtual void start() {}
    virtual void update(unsigned now) { (void)now; }
    // Releases the scene roots, the camera and both puppies.
    virtual void exit();
    virtual void processButtonEvent(const Quendral::Kavo::tButtonData2& button) { (void)button; }

    // The player's current puppy at (-100, 20, 0) idling on "idle2", and the friend of
    // `look` at (30, 20, 0) turned -30 degrees about z, without a brain.
    void loadPuppies(const PuppyData& look);
    // Leaves the visit: the hook the state gives, else a plain pop of the top state.
    void leave();

    // The player's idle sequences during a visit.
    static const PuppyAnimSeqType IDLE_LIST[7];

    Event<void, VOID> finished;
    int kind;
    NodePtr sceneRoot;
    NodePtr uiRoot;
    SceneManager* sceneManager;
    UIManager* uiManager;
    AudioPlayer* audioPlayer;
    boost::shared_ptr<Camera> camera;
    PuppyPtr friendPuppy;
    PuppyPtr playerPuppy;
    // Set by loadData when the activity's data cannot be played; the state then drops it.
    bool dataError = false;
    // The visit's own once-only pop; set by the state.
    std::function<void()> leaveHook;
};

} // namespace Tolvane

#endif
