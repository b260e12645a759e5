/*
 * Runs the game headless on a virtual clock for tests. The constructor points the system at the
 * sample title, switches to simulated audio, chooses the real OpenGL ES renderer or a do-nothing
 * one, and installs an Application with an empty state handler. The destructor puts these global
 * settings back. Each frame updates the state handler at the current application time and then
 * advances virtual time by one frame. frame() first waits for background loads, and
 * frameWhileLoading() does not. Pixels and screenshots are read back from the headless frame
 * buffer.
 */
#include "GameRun.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Framework/StateRenderer.h>

#include <CAppManager.h>
#include <CAudioKox.h>
#include <CKernelKox.h>
#include <CLoadTracker.h>
#include <CSystemData.h>
#include <Tolvane/Foundation/System.h>
#include <KavoOpenGLConfig.h>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace Quendral::Kavo;

namespace {

// Draws nothing (GameRun without draw).
class NoRenderer : public Tolvane::StateRenderer {
public:
    // Every call is a no-op, so states update and cull without drawing anything.
    void beginVisit() override {}
    void setCamera(boost::shared_ptr<Tolvane::Camera>) override {}
    void setClearColor(float, float, float, float) override {}
    void clearBuffers(int, int, int, int) override {}
    void drawScene(Tolvane::GraphicsCuller&, Tolvane::GraphicsCuller&) override {}
    void swapBuffers() override {}
};

// Polls every 200 µs of real time until no loads are running. After 30 s it returns anyway, so a
// load that never ends leaves the frame to run with that load unfinished instead of hanging.
void waitForLoads()
{
    // As the host does on the virtual clock: time moves only once loads are over.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CLoadTracker::GetRunningLoads() > 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    // The buffer must hold exactly 4 bytes per pixel: 320x240 needs 307200 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp. The partly written file is then closed
    // and deleted, and false is returned.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows are written in buffer order, and row y starts at byte y*width*4.
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The result comes from fclose, so a failure to flush the file still returns false.
    return std::fclose(file) == 0;
}

} // namespace

GameRun::GameRun() : GameRun(Options()) {}

GameRun::GameRun(const Options& options) : options(options)
{
    // The last argument 0 keeps any SDL_AUDIODRIVER value that is already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    data.reset(new TempPlayerData(options.player));
    CSystemData::Instance()->SetCurrentTitlePath(std::string(TOLVANE_BUILD_DIR) + "/SampleTitle");
    Tolvane::System::resetPath();
    CKernelKox::EnableVirtualClock(true);
    // Virtual time is 0 while the Application is built, so application time and virtual time start
    // together.
    CKernelKox::SetVirtualTime(0);
    CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
    CAppManager::Instance()->Reset();
    KavoOpenGLConfig::requestedMode = KavoOpenGLConfig::HEADLESS;
    KavoOpenGLConfig::requestedScale = 1;
    // With draw on, the renderer factory is left unset. Otherwise every state gets a NoRenderer.
    if (options.draw) {
        Tolvane::GameState::setRendererFactory(nullptr);
    } else {
        Tolvane::GameState::setRendererFactory([] { return new NoRenderer(); });
    }
    // Application time = virtual time: the application starts at virtual 0.
    app.reset(new Tolvane::Application(nullptr));
    app->gameStateHandler = new Tolvane::GameStateHandler();
    Tolvane::Application::theApplication = app.get();
    // The clock jumps to startTime only after the application exists.
    CKernelKox::SetVirtualTime(options.startTime);
}

GameRun::~GameRun()
{
    // Exits what is on the stack, as Application::Exit does.
    delete app->gameStateHandler;
    app->gameStateHandler = nullptr;
    Tolvane::Application::theApplication = nullptr;
    app.reset();
    Tolvane::GameState::setRendererFactory(nullptr);
    Tolvane::AudioPlayer::releaseInstance();
    // Puts back the SDL mixer backend and the real clock, so code run after this GameRun sees
    // those defaults.
    CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
    CKernelKox::EnableVirtualClock(false);
    CAppManager::Instance()->Reset();
    data.reset();
}

Tolvane::SnorvelPlayer& GameRun::player()
{
    return *Tolvane::SnorvelPlayer::getCurrentPlayerData();
}

void GameRun::setPlayer(const boost::shared_ptr<Tolvane::SnorvelPlayer>& profile)
{
    Tolvane::SnorvelPlayer::setCurrentPlayerData(profile);
}

void GameRun::frame()
{
    waitForLoads();
    frameWhileLoading();
}

void GameRun::frameWhileLoading()
{
    if (app->gameStateHandler != nullptr) {
        // The state sees the time from before this frame's advance, so the first update after
        // construction sees startTime.
        app->gameStateHandler->update(now());
    }
    CKernelKox::AdvanceVirtualTime(options.frameTime);
}

void GameRun::runFor(uint32_t ms)
{
    const uint32_t start = now();
    // Whole frames run until at least ms have passed, so the run can overshoot by up to one frame.
    // The unsigned subtraction stays correct across a clock wrap.
    while (now() - start < ms) {
        frame();
    }
}

bool GameRun::runUntil(const std::function<bool()>& done, uint32_t limitMs)
{
    const uint32_t start = now();
    // done is checked before each frame. It returns true at once if done already holds, and false
    // once limitMs of application time pass without done.
    while (!done()) {
        if (now() - start >= limitMs) {
            return false;
        }
        frame();
    }
    return true;
}

uint32_t GameRun::now() const
{
    return app->getApplicationTime();
}

Tolvane::GameState* GameRun::current() const
{
    return app->gameStateHandler != nullptr ? app->gameStateHandler->currentState.get() : nullptr;
}

bool GameRun::ended() const
{
    return app->gameStateHandler != nullptr && app->gameStateHandler->hasEnded();
}

std::vector<uint8_t> GameRun::frameRGBA() const
{
    return KavoOpenGLConfig::readFrame();
}

std::array<int, 4> GameRun::pixel(int x, int y) const
{
    uint8_t p[4] = {0, 0, 0, 0};
    // Callers count y from the top while the frame buffer's rows run from the bottom, so y 0 reads
    // row HEIGHT - 1.
    KavoOpenGLConfig::readPixel(x, KavoOpenGLConfig::HEIGHT - 1 - y, p);
    return {p[0], p[1], p[2], p[3]};
}

std::string GameRun::screenshot(const std::string& name) const
{
    const std::string folder = screenshotFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/" + name;
    std::vector<uint8_t> frame = frameRGBA();
    // The size is fixed at 320x240. If the read frame has any other size, savePng refuses it and
    // the empty path reports the failure.
    if (!savePng(path, frame, 320, 240)) {
        return std::string();
    }
    return path;
}

std::string GameRun::screenshotFolder()
{
    if (const char* env = std::getenv("SNORVEL_TEST_SCREENSHOTS")) {
        // An empty variable counts as unset and falls back to the build folder.
        if (*env != '\0') {
            return env;
        }
    }
    return std::string(TOLVANE_BUILD_DIR) + "/Tests/Game/screenshots";
}

bool GameRun::writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    return savePng(path, rgba, width, height);
}
