/*
 * Runs one screen of the game through a visit. enter builds the renderer, the audio player and a
 * default scene, then starts a background load. idle runs each frame: it feeds touch and button
 * queues to the UI, updates audio, and draws either the loading screen or the loaded scene. After
 * load sets loaded and one scene frame is drawn, begin registers input listeners, and later frames
 * call update. exit waits for the load, tears the scene down and stops audio, while suspend and
 * resume switch input listening.
 */
#include <Tolvane/Framework/GameState.h>

#include "GLES1StateRenderer.h"
#include "StateLoader.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Graphics/GraphicsState.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/MaterialState.h>
#include <Tolvane/Graphics/PolygonState.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/BoundingVolume.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Ray.h>
#include <Tolvane/Scene/Sprite.h>

#include <CButtonKox.h>
#include <CEventKox.h>

#include <mutex>

namespace Tolvane {

namespace {

// The default scene: a perspective camera on the 320x240 screen looking from -x at the
// middle of the set, and two white directional lights.
constexpr int32_t FIELD_OF_VIEW = 45;      // degrees, vertical
constexpr float ASPECT_RATIO = 1.3333334f; // 320 / 240
constexpr int32_t NEAR_PLANE = 10;
constexpr int32_t FAR_PLANE = 1500;
constexpr int32_t CAMERA_EYE[3] = {-960, -190, 70};
constexpr int32_t CAMERA_TARGET[3] = {0, 0, 20};
constexpr int32_t CAMERA_UP[3] = {0, 0, 1};
constexpr int32_t LIGHT_SPOT_EXPONENT = 0x18000; // 1.5 in 16.16
// Light directions in 16.16 (w = 0: directional).
constexpr uint32_t LIGHT1_DIRECTION[4] = {0xFFFF4CCCu, 0xFFFF199Au, 0x0000332Bu, 0};
constexpr uint32_t LIGHT2_DIRECTION[4] = {0x00010000u, 0xFFFF3333u, 0x00013331u, 0};

// Turns whole-number coordinates into fixed-point values.
Vector3<tFixed> fixedVector(const int32_t (&v)[3])
{
    return Vector3<tFixed>(tFixed(v[0]), tFixed(v[1]), tFixed(v[2]));
}

Light::Position lightPosition(const uint32_t (&raw)[4])
{
    // The raw words are reinterpreted as signed 16.16 values rather than converted, so the
    // unsigned tables can hold negative and fractional parts.
    return {tFixed::fromRaw(static_cast<int32_t>(raw[0])), tFixed::fromRaw(static_cast<int32_t>(raw[1])),
            tFixed::fromRaw(static_cast<int32_t>(raw[2])), tFixed::fromRaw(static_cast<int32_t>(raw[3]))};
}

std::mutex& factoryLock()
{
    // Function-local statics are built on first use, so the lock and the factory exist before any
    // state uses them, whatever order static initialisation takes.
    static std::mutex lock;
    return lock;
}

StateRendererFactory& rendererFactory()
{
    static StateRendererFactory factory;
    return factory;
}

// Declared here so enter can call it; it is defined at the end of the file.
StateRenderer* makeDefaultRenderer();

} // namespace

GameState::GameState(bool useLoadingScreen, bool reenterOnUncover)
    : renderer(nullptr), audioPlayer(nullptr), exited(true), suspended(false), reenterOnUncover(reenterOnUncover),
      useLoadingScreen(useLoadingScreen), loaded(false), begun(false), firstFrameDrawn(false), drawingMode(false),
      heldRepeatButtons(0), buttonRepeatMask(0), popped(false), loader(new StateLoader())
{
}

GameState::~GameState()
{
    // The loading thread itself may drop the last reference. Waiting on its own load would never
    // return, so only other threads wait.
    if (!StateLoader::isLoadingThreadOf(this)) {
        waitForLoad();
    }
    Debug::assertion(exited, "The GameState's exit routine was not called before destruction");
    unregisterEventListeners();
    // The state owns its renderer and audio player. Both are created in enter on the first visit
    // and kept for later visits.
    delete renderer;
    delete audioPlayer;
}

void GameState::setRendererFactory(StateRendererFactory factory)
{
    std::lock_guard<std::mutex> guard(factoryLock());
    rendererFactory() = std::move(factory);
}

StateRendererFactory GameState::getRendererFactory()
{
    // Returned as a copy under the lock, so a factory set meanwhile cannot change the one being
    // called.
    std::lock_guard<std::mutex> guard(factoryLock());
    return rendererFactory();
}

void GameState::enter()
{
    // Every visit flag is reset, so a state entered again after exit starts fresh.
    popped = false;
    exited = false;
    suspended = false;
    loaded.store(false, std::memory_order_relaxed);
    begun = false;
    firstFrameDrawn = false;

    // Presses from before the visit are not delivered.
    buttonQueue.GetQueue();

    if (renderer == nullptr) {
        StateRendererFactory factory = getRendererFactory();
        // An empty factory falls back to the GLES1 renderer.
        renderer = factory ? factory() : makeDefaultRenderer();
    }
    renderer->beginVisit();

    if (audioPlayer == nullptr) {
        audioPlayer = new AudioPlayer();
        uiManager.setAudioPlayer(audioPlayer);
    }
    sceneManager.addSceneInfo("shared");

    // Needs the renderer to exist already, since the camera is handed to it.
    setUpDefaultScene();

    // The thread keeps its state alive; a state not held by a shared pointer (tests)
    // is kept alive by exit() and the destructor waiting for the load instead.
    loader->start(this, boost::weak_ptr<GameState>(weak_from_this()).lock());
}

void GameState::setUpDefaultScene()
{
    camera.reset(new Camera());
    camera->setViewport(tFixed(0), tFixed(1), tFixed(1), tFixed(0));
    camera->setPerspectiveFrustum(tFixed(FIELD_OF_VIEW), ASPECT_RATIO, tFixed(NEAR_PLANE), tFixed(FAR_PLANE));
    camera->setLookAt(fixedVector(CAMERA_EYE), fixedVector(CAMERA_TARGET), fixedVector(CAMERA_UP));
    renderer->setCamera(camera);

    // Model textures of this visit load through this state's manager.
    DeformingMesh::textureManager = &sceneManager;

    initDefaultRenderStates();

    // Blending with ONE and ONE_MINUS_SOURCE_ALPHA suits colours already multiplied by alpha. The
    // alpha test drops pixels whose alpha is zero.
    boost::shared_ptr<AlphaState> sceneAlpha(new AlphaState());
    sceneAlpha->blendEnabled = true;
    sceneAlpha->sourceBlendFactor = BlendFactor::ONE;
    sceneAlpha->destinationBlendFactor = BlendFactor::ONE_MINUS_SOURCE_ALPHA;
    sceneAlpha->alphaTestEnabled = true;
    sceneAlpha->alphaTestFunction = AlphaTestFunction::GREATER;
    sceneAlpha->alphaTestReference = 0.0f;
    boost::shared_ptr<PolygonState> scenePolygon(new PolygonState());
    scenePolygon->cullingMode = FaceCulling::COUNTER_CLOCKWISE_FRONT;
    // The UI is drawn without face culling, and lightingOff below also turns off its lighting.
    boost::shared_ptr<PolygonState> uiPolygon(new PolygonState());
    uiPolygon->cullingMode = FaceCulling::NO_CULLING;
    boost::shared_ptr<LightingState> lightingOff(new LightingState());
    lightingOff->setLightingEnabled(false);

    light1.reset(new Light(LightType::DIRECTIONAL));
    light2.reset(new Light(LightType::DIRECTIONAL));
    const ColorRGBA<tFixed> white(tFixed(1), tFixed(1), tFixed(1), tFixed(1));
    for (Light* light : {light1.get(), light2.get()}) {
        light->ambient = white;
        light->diffuse = white;
        light->spotExponent = tFixed::fromRaw(LIGHT_SPOT_EXPONENT);
    }
    light1->position = lightPosition(LIGHT1_DIRECTION);
    light2->position = lightPosition(LIGHT2_DIRECTION);

    root.reset(new Node());
    sceneRoot.reset(new Node());
    uiRoot.reset(new Node());
    root->addChild(sceneRoot);
    root->addChild(uiRoot);

    // The alpha state and the lights sit on root, so both subtrees get them; sceneRoot and uiRoot
    // add their own states on top.
    root->attachedStates.push_back(sceneAlpha);
    root->attachedLights.push_back(light1);
    root->attachedLights.push_back(light2);
    sceneRoot->attachedStates.push_back(scenePolygon);
    uiRoot->attachedStates.push_back(uiPolygon);
    uiRoot->attachedStates.push_back(lightingOff);

    uiRoot->worldBound.reset(new BoundingRectangle());
    // Set only when the new root already has a bound.
    if (root->worldBound) {
        root->worldBound->alwaysHit = true;
    }

    // A loading node is made even without a loading screen. idle then draws this empty node until
    // the load ends.
    loadingScreen.reset(new Node());
    if (useLoadingScreen) {
        setupLoadingScreen(loadingScreen);
        // These are the same state objects the scene uses, shared rather than copied.
        loadingScreen->attachedStates.push_back(lightingOff);
        loadingScreen->attachedStates.push_back(sceneAlpha);
    }
}

void* GameState::loadEntryPoint(void* argument)
{
    StateLoader::run(argument);
    return nullptr;
}

bool GameState::isLoading() const
{
    return loader->isRunning();
}

void GameState::waitForLoad()
{
    loader->wait();
}

void GameState::load()
{
    // Release ordering publishes what a derived load built before this call. Derived loads
    // therefore call it last, as GadrowLogoState::load does.
    loaded.store(true, std::memory_order_release);
}

void GameState::update(unsigned int)
{
    uiManager.updateUIInstructions();
}

void GameState::begin()
{
    // Input listening starts only here, not in enter, so no press reaches the UI before the first
    // scene frame.
    registerEventListeners();
    begun = true;
}

void GameState::exit()
{
    // The load thread may still be using the scene, so teardown waits for it first.
    waitForLoad();
    uiManager.clear();
    if (renderer != nullptr) {
        // The renderer lets go of the camera before the state's own pointer is reset.
        renderer->setCamera(boost::shared_ptr<Camera>());
    }
    camera.reset();
    loadingScreen.reset();
    root.reset();
    sceneRoot.reset();
    uiRoot.reset();
    if (audioPlayer != nullptr) {
        audioPlayer->stopAllAudio();
    }
    for (int i = 0; i < GraphicsState::MAX_STATE_TYPE; ++i) {
        // The shared default states go too; the next visit rebuilds them in
        // initDefaultRenderStates.
        GraphicsState::defaultStates[i].reset();
    }
    unregisterEventListeners();
    // Meshes built after this visit must not reach this state's manager, which may
    // be gone by then.
    if (DeformingMesh::textureManager == &sceneManager) {
        DeformingMesh::textureManager = nullptr;
    }
    exited = true;
}

void GameState::suspend()
{
    suspended = true;
    unregisterEventListeners();
}

void GameState::resume()
{
    // A state suspended before begin stays without input until begin registers the listeners.
    if (begun) {
        registerEventListeners();
    }
    suspended = false;
}

void GameState::setupLoadingScreen(boost::shared_ptr<Node> node)
{
    SpritePtr sprite = sceneManager.getSprite("shared/loading.png", PixelFormat::RGBA4444);
    // A missing sprite leaves the loading node empty.
    if (sprite) {
        node->addChild(sprite);
    }
}

bool GameState::describeLayout(std::vector<tLayoutItem>& items) const
{
    const boost::shared_ptr<Node> layer = drawnLayer.lock();
    // false once the visit has exited, or before any layer has been drawn.
    if (!layer || exited) {
        return false;
    }
    uiManager.describeLayout(*layer, items);
    return true;
}

void GameState::popGameState()
{
    // popped makes repeated calls in one visit pop only once, and a state still loading is never
    // popped.
    if (isLoaded() && !popped) {
        Application::PopGameState();
        popped = true;
    }
}

void GameState::initDefaultRenderStates()
{
    GraphicsState::defaultStates[GraphicsState::ALPHA].reset(new AlphaState());
    GraphicsState::defaultStates[GraphicsState::MATERIAL].reset(new MaterialState());
    GraphicsState::defaultStates[GraphicsState::POLYGON].reset(new PolygonState());
    GraphicsState::defaultStates[GraphicsState::LIGHTING].reset(new LightingState());
}

void GameState::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    Ray<tFixed> ray;
    if (camera) {
        camera->createRay(ray, touch.x, touch.y);
    }
    uiManager.processTouch(ray, touch.touchState);
}

void GameState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    uiManager.processButton(buttons.buttonState);
}

void GameState::propagateRenderStates(Spatial& top)
{
    // Pushes and pops balance, so the stacks are empty again afterwards; clearing
    // keeps their storage.
    renderStateStacks.resize(GraphicsState::MAX_STATE_TYPE);
    for (std::vector<GraphicsStatePtr>& stack : renderStateStacks) {
        stack.clear();
    }
    renderLights.clear();
    top.updateRenderStates(renderStateStacks, renderLights);
}

boost::shared_ptr<Font> GameState::getDefaultFont()
{
    if (!defaultFont) {
        // Loaded once and cached. A failed load leaves defaultFont empty, so the next call tries
        // again.
        defaultFont = Font::fromFile(System::getPath() + "fonts/QebCurry.ttf", 14);
        if (defaultFont) {
            defaultFont->spaceWidth = 4;
        }
    }
    return defaultFont;
}

void GameState::processTouchEvents()
{
    for (const Quendral::Kavo::tTouchData& touch : touchQueue.GetQueue()) {
        processTouchEvent(touch);
    }
}

void GameState::processButtonEvents()
{
    std::vector<Quendral::Kavo::tButtonData2>& records = buttonQueue.GetQueue();
    // When no new record arrives, the held repeat buttons are sent again as a made-up record each
    // frame. Example: the mask covers A and B, and the last record held A and C. A then repeats
    // every frame until a record releases it.
    if (records.empty() && heldRepeatButtons != 0) {
        Quendral::Kavo::tButtonData2 repeat = {heldRepeatButtons, heldRepeatButtons, 0, 0};
        processButtonEvent(repeat);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        Quendral::Kavo::tButtonData2 record = records[i];
        processButtonEvent(record);
        // Only the last record of the frame decides which buttons repeat.
        heldRepeatButtons = record.buttonState & buttonRepeatMask;
    }
}

void GameState::registerEventListeners()
{
    Quendral::Kavo::CEventKox().RegisterEventListener(&touchQueue, 0);
    Quendral::Kavo::CButtonKox buttons;
    buttons.RegisterEventListener(&buttonQueue);
    // Touch mode is applied again, since drawingMode may have changed while the state was not
    // registered.
    buttons.SetTouchMode(drawingMode);
    heldRepeatButtons = 0;
}

void GameState::unregisterEventListeners()
{
    Quendral::Kavo::CEventKox().UnregisterEventListener(&touchQueue);
    Quendral::Kavo::CButtonKox().UnregisterEventListener(&buttonQueue);
    // Queued input is dropped so none of it is delivered after listening starts again.
    touchQueue.GetQueue().clear();
    buttonQueue.GetQueue().clear();
    heldRepeatButtons = 0;
}

void GameState::useDrawingMode(bool on)
{
    // The platform is told only when the mode changes.
    if (on != drawingMode) {
        drawingMode = on;
        Quendral::Kavo::CButtonKox().SetTouchMode(on);
    }
}

void GameState::idle(unsigned int now)
{
    // Input and audio are handled every frame, before the scene is updated or drawn.
    processTouchEvents();
    processButtonEvents();
    if (audioPlayer != nullptr) {
        audioPlayer->update();
    }

    if (isLoaded() && root) {
        if (begun) {
            update(now);
        } else if (firstFrameDrawn) {
            begin();
        }
        // update()/begin() may have ended the visit (a state exits itself only
        // through the stack, but be safe with a released tree).
        if (root) {
            root->update(now);
            propagateRenderStates(*root);
            // Once the scene draws, the loading screen is no longer needed and is freed.
            loadingScreen.reset();
            sceneCuller.computeVisible(sceneRoot);
            uiCuller.computeVisible(uiRoot);
            // Kept weak, for describeLayout to report what was last drawn.
            drawnLayer = uiRoot;
            firstFrameDrawn = true;
        }
    } else if (loadingScreen) {
        loadingScreen->update(now);
        propagateRenderStates(*loadingScreen);
        sceneCuller.visible.clear();
        uiCuller.computeVisible(loadingScreen);
        drawnLayer = loadingScreen;
    } else {
        // Exited: draw nothing.
        sceneCuller.visible.clear();
        uiCuller.visible.clear();
        drawnLayer.reset();
    }

    if (renderer != nullptr) {
        // Clears the whole 320x240 screen each frame.
        renderer->clearBuffers(0, 0, 320, 240);
        renderer->drawScene(sceneCuller, uiCuller);
        renderer->swapBuffers();
    }
}

namespace {

StateRenderer* makeDefaultRenderer()
{
    return new GLES1StateRenderer();
}

} // namespace

} // namespace Tolvane
