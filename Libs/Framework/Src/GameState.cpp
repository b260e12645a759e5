#include <Tolvane/Framework/GameState.h>

#include "GLES1StateRenderer.h"

#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/BoundingVolume.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Graphics/GraphicsState.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/MaterialState.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Graphics/PolygonState.h>
#include <Tolvane/Scene/Ray.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/DeformingMesh.h>

#include <CButtonKox.h>
#include <CLoadTracker.h>
#include <CEventKox.h>

#include <pthread.h>

#include <mutex>

namespace Tolvane {

namespace {

struct LoadStart {
    GameState* state;
    GameStatePtr keepAlive;
};

// Set on each loading thread: the state it loads (its destructor must not wait for
// the thread it runs on).  Static TLS: a dynamic block of the loaded game library
// is malloc'd by glibc, and GCC 12's leak checker can misread where it lies.
thread_local const GameState* loadingState __attribute__((tls_model("initial-exec"))) = nullptr;

std::mutex& factoryLock()
{
    static std::mutex lock;
    return lock;
}

StateRendererFactory& rendererFactory()
{
    static StateRendererFactory factory;
    return factory;
}

StateRenderer* makeDefaultRenderer();

} // namespace

GameState::GameState(bool useLoadingScreen, bool reenterOnUncover)
    : renderer(nullptr), audioPlayer(nullptr), exited(true), suspended(false), reenterOnUncover(reenterOnUncover),
      useLoadingScreen(useLoadingScreen), loaded(false), begun(false), firstFrameDrawn(false), drawingMode(false),
      heldRepeatButtons(0), buttonRepeatMask(0), popped(false), loadControl(std::make_shared<LoadControl>())
{
}

GameState::~GameState()
{
    if (loadingState != this) {
        waitForLoad();
    }
    Debug::assertion(exited, "The GameState's exit routine was not called before destruction");
    unregisterEventListeners();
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
    std::lock_guard<std::mutex> guard(factoryLock());
    return rendererFactory();
}

void GameState::enter()
{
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
        renderer = factory ? factory() : makeDefaultRenderer();
    }
    renderer->beginVisit();

    camera.reset(new Camera());
    camera->setViewport(tFixed(0), tFixed(1), tFixed(1), tFixed(0));
    camera->setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(1500));
    camera->setLookAt(Vector3<tFixed>(tFixed(-960), tFixed(-190), tFixed(70)),
                      Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(20)),
                      Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
    renderer->setCamera(camera);

    // Model textures of this visit load through this state's manager.
    DeformingMesh::textureManager = &sceneManager;

    initDefaultRenderStates();

    boost::shared_ptr<AlphaState> sceneAlpha(new AlphaState());
    sceneAlpha->blendEnabled = true;
    sceneAlpha->sourceBlendFactor = BlendFactor::ONE;
    sceneAlpha->destinationBlendFactor = BlendFactor::ONE_MINUS_SOURCE_ALPHA;
    sceneAlpha->alphaTestEnabled = true;
    sceneAlpha->alphaTestFunction = AlphaTestFunction::GREATER;
    sceneAlpha->alphaTestReference = 0.0f;
    boost::shared_ptr<PolygonState> scenePolygon(new PolygonState());
    scenePolygon->cullingMode = FaceCulling::COUNTER_CLOCKWISE_FRONT;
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
        light->spotExponent = tFixed::fromRaw(0x18000);
    }
    light1->position = {tFixed::fromRaw(static_cast<int32_t>(0xFFFF4CCCu)), tFixed::fromRaw(static_cast<int32_t>(0xFFFF199Au)),
                        tFixed::fromRaw(0x0000332B), tFixed::fromRaw(0)};
    light2->position = {tFixed::fromRaw(0x00010000), tFixed::fromRaw(static_cast<int32_t>(0xFFFF3333u)),
                        tFixed::fromRaw(0x00013331), tFixed::fromRaw(0)};

    if (audioPlayer == nullptr) {
        audioPlayer = new AudioPlayer();
        uiManager.setAudioPlayer(audioPlayer);
    }

    sceneManager.addSceneInfo("shared");

    root.reset(new Node());
    sceneRoot.reset(new Node());
    uiRoot.reset(new Node());
    root->addChild(sceneRoot);
    root->addChild(uiRoot);

    root->attachedStates.push_back(sceneAlpha);
    root->attachedLights.push_back(light1);
    root->attachedLights.push_back(light2);
    sceneRoot->attachedStates.push_back(scenePolygon);
    uiRoot->attachedStates.push_back(uiPolygon);
    uiRoot->attachedStates.push_back(lightingOff);

    uiRoot->worldBound.reset(new BoundingRectangle());
    if (root->worldBound) {
        root->worldBound->alwaysHit = true;
    }

    loadingScreen.reset(new Node());
    if (useLoadingScreen) {
        setupLoadingScreen(loadingScreen);
        loadingScreen->attachedStates.push_back(lightingOff);
        loadingScreen->attachedStates.push_back(sceneAlpha);
    }

    startLoadThread();
}

void GameState::startLoadThread()
{
    LoadStart* start = new LoadStart{this, GameStatePtr()};
    // The thread keeps its state alive; a state not held by a shared pointer (tests)
    // is kept alive by exit() and the destructor waiting for the load instead.
    start->keepAlive = boost::weak_ptr<GameState>(weak_from_this()).lock();
    {
        std::lock_guard<std::mutex> guard(loadControl->lock);
        loadControl->running = true;
    }
    CLoadTracker::LoadStarted();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t loadThread;
    int result = pthread_create(&loadThread, &attributes, &GameState::loadEntryPoint, start);
    pthread_attr_destroy(&attributes);
    if (result != 0) {
        // No thread: the state keeps showing its loading screen.
        delete start;
        loadControl->finish();
    }
}

void* GameState::loadEntryPoint(void* argument)
{
    LoadStart* start = static_cast<LoadStart*>(argument);
    GameStatePtr keepAlive;
    keepAlive.swap(start->keepAlive);
    GameState* state = start->state;
    delete start;
    std::shared_ptr<LoadControl> control = state->loadControl;
    loadingState = state;
    state->load();
    // Let go of the state before the load counts as over, so that once the main
    // thread sees it over this thread no longer holds or touches the state, and
    // the main thread is the one that deletes it.
    keepAlive.reset();
    loadingState = nullptr;
    control->finish();
    return nullptr;
}

void GameState::LoadControl::finish()
{
    CLoadTracker::LoadFinished();
    std::lock_guard<std::mutex> guard(lock);
    running = false;
    done.notify_all();
}

bool GameState::isLoading() const
{
    std::lock_guard<std::mutex> guard(loadControl->lock);
    return loadControl->running;
}

void GameState::waitForLoad()
{
    LoadControl& control = *loadControl;
    std::unique_lock<std::mutex> guard(control.lock);
    control.done.wait(guard, [&control] { return !control.running; });
}

void GameState::load()
{
    loaded.store(true, std::memory_order_release);
}

void GameState::update(unsigned int)
{
    uiManager.updateUIInstructions();
}

void GameState::begin()
{
    registerEventListeners();
    begun = true;
}

void GameState::exit()
{
    waitForLoad();
    uiManager.clear();
    if (renderer != nullptr) {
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
        GraphicsState::defaultStates[i].reset();
    }
    unregisterEventListeners();
    exited = true;
}

void GameState::suspend()
{
    suspended = true;
    unregisterEventListeners();
}

void GameState::resume()
{
    if (begun) {
        registerEventListeners();
    }
    suspended = false;
}

void GameState::setupLoadingScreen(boost::shared_ptr<Node> node)
{
    SpritePtr sprite = sceneManager.getSprite("shared/loading.png", PixelFormat::RGBA4444);
    if (sprite) {
        node->addChild(sprite);
    }
}

void GameState::popGameState()
{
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

boost::shared_ptr<Font> GameState::getDefaultFont()
{
    if (!defaultFont) {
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
    if (records.empty() && heldRepeatButtons != 0) {
        Quendral::Kavo::tButtonData2 repeat = {heldRepeatButtons, heldRepeatButtons, 0, 0};
        processButtonEvent(repeat);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        Quendral::Kavo::tButtonData2 record = records[i];
        processButtonEvent(record);
        heldRepeatButtons = record.buttonState & buttonRepeatMask;
    }
}

void GameState::registerEventListeners()
{
    Quendral::Kavo::CEventKox().RegisterEventListener(&touchQueue, 0);
    Quendral::Kavo::CButtonKox buttons;
    buttons.RegisterEventListener(&buttonQueue);
    buttons.SetTouchMode(drawingMode);
    heldRepeatButtons = 0;
}

void GameState::unregisterEventListeners()
{
    Quendral::Kavo::CEventKox().UnregisterEventListener(&touchQueue);
    Quendral::Kavo::CButtonKox().UnregisterEventListener(&buttonQueue);
    touchQueue.GetQueue().clear();
    buttonQueue.GetQueue().clear();
    heldRepeatButtons = 0;
}

void GameState::useDrawingMode(bool on)
{
    if (on != drawingMode) {
        drawingMode = on;
        Quendral::Kavo::CButtonKox().SetTouchMode(on);
    }
}

void GameState::idle(unsigned int now)
{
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
            root->updateRenderStates();
            loadingScreen.reset();
            sceneCuller.computeVisible(sceneRoot);
            uiCuller.computeVisible(uiRoot);
            firstFrameDrawn = true;
        }
    } else if (loadingScreen) {
        loadingScreen->update(now);
        loadingScreen->updateRenderStates();
        sceneCuller.visible.clear();
        uiCuller.computeVisible(loadingScreen);
    } else {
        // Exited: draw nothing.
        sceneCuller.visible.clear();
        uiCuller.visible.clear();
    }

    if (renderer != nullptr) {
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
