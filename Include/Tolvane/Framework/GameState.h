#ifndef TOLVANE_GAMESTATE_H
#define TOLVANE_GAMESTATE_H

#include <Tolvane/Framework/StateRenderer.h>
#include <Tolvane/Scene/GraphicsCuller.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/UI/UIManager.h>

#include <CButtonEventQueue.h>
#include <CTouchEventQueue.h>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class Camera;
class Font;
class Light;
class Node;
class AlphaState;
class PolygonState;
class LightingState;
class StateLoader;

// Base of every screen and activity.  Each visit is enter() on the main thread,
// load() on a detached loading thread (ending with GameState::load()), then begin()
// once and update(now) every frame, and finally exit().  Overrides call the base.
//
// The loading thread holds a shared pointer to its state, so a state outlives its
// load; exit() and the destructor wait for a load that is still running (the stack
// does not switch away from a loading state, see GameStateHandler).
class GameState : public boost::enable_shared_from_this<GameState> {
public:
    GameState(bool useLoadingScreen, bool reenterOnUncover);
    virtual ~GameState();

    virtual void enter();
    virtual void load();
    virtual void update(unsigned int now);
    virtual void begin();
    virtual void exit();
    virtual void suspend();
    virtual void resume();
    virtual void setupLoadingScreen(boost::shared_ptr<Node> node);
    virtual void processTouchEvent(const Quendral::Kavo::tTouchData& touch);
    virtual void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons);
    virtual void popGameState();

    // One frame: input, sound, update, propagation, culling, drawing, swap.
    void idle(unsigned int now);
    void processTouchEvents();
    void processButtonEvents();
    void registerEventListeners();
    void unregisterEventListeners();
    void useDrawingMode(bool on);
    void showFPS(bool) {}
    void initDefaultRenderStates();
    // "fonts/QebCurry.ttf" of the title at 14 pixels, space width 4; loaded once and
    // kept.  Null when the file cannot be read (asked again next time).
    boost::shared_ptr<Font> getDefaultFont();

    static void* loadEntryPoint(void* state);

    // The loaded flag as the main thread reads it (acquire).
    bool isLoaded() const { return loaded.load(std::memory_order_acquire); }
    // True while this visit's loading thread has not finished.
    bool isLoading() const;
    // Blocks until no loading thread of this state runs.  Not from load() itself.
    void waitForLoad();

    // The 2D layer of the frame this state drew last (its UI root, or the loading
    // screen while loading), for layout checks; false when that layer is gone.
    bool describeLayout(std::vector<tLayoutItem>& items) const;

    bool isSuspended() const { return suspended; }
    bool isReenterable() const { return reenterOnUncover; }
    bool isExited() const { return exited; }
    bool hasBegun() const { return begun; }

    // How states make their renderer (the first enter() of each state calls it).
    static void setRendererFactory(StateRendererFactory factory);
    static StateRendererFactory getRendererFactory();

    SceneManager sceneManager;
    UIManager uiManager;
    StateRenderer* renderer;
    boost::shared_ptr<Camera> camera;
    GraphicsCuller sceneCuller;
    GraphicsCuller uiCuller;
    AudioPlayer* audioPlayer;
    boost::shared_ptr<Node> sceneRoot;
    boost::shared_ptr<Node> uiRoot;
    boost::shared_ptr<Node> loadingScreen;
    boost::shared_ptr<Node> root;
    bool exited;
    bool suspended;
    bool reenterOnUncover;
    bool useLoadingScreen;
    std::atomic<bool> loaded;
    bool begun;
    bool firstFrameDrawn;
    bool drawingMode;
    uint32_t heldRepeatButtons;
    uint32_t buttonRepeatMask;
    Quendral::Kavo::CTouchEventQueue touchQueue;
    Quendral::Kavo::CButtonEventQueue buttonQueue;
    boost::shared_ptr<Font> defaultFont;
    bool popped;
    boost::shared_ptr<Light> light1;
    boost::shared_ptr<Light> light2;

private:
    // The camera, render states, lights and node tree every visit starts with.
    void setUpDefaultScene();
    // Render-state propagation with stacks kept from frame to frame, so a steady
    // frame allocates nothing.
    void propagateRenderStates(Spatial& top);

    std::unique_ptr<StateLoader> loader;
    boost::weak_ptr<Node> drawnLayer;
    StateStacks renderStateStacks;
    LightList renderLights;
};

typedef boost::shared_ptr<GameState> GameStatePtr;

} // namespace Tolvane

#endif
