/*
 * Runs the game library inside the host. It checks the title and the script, prepares the data
 * folder and the system settings, loads the game library with dlopen, and drives its app through
 * Enter, one Update per frame, and Exit. Each frame, in order: wait for loads when on the virtual
 * clock, read window events, post the script events that are due, repeat the touch record of a
 * held stylus, update, then take the screenshots that are due. Application time is the kernel
 * clock since the app was created, minus the time spent suspended; scripts and scheduled
 * screenshots are keyed to it.
 */
#include "HostRun.h"

#include "HostKeys.h"
#include "LayoutReport.h"
#include "Screenshot.h"
#include "ScreenshotSchedule.h"
#include "Script.h"

#include <CAppInterface.h>
#include <CAppManager.h>
#include <CAudioKox.h>
#include <CButtonKox.h>
#include <CEventKox.h>
#include <CKernelKox.h>
#include <CLoadTracker.h>
#include <CSystemData.h>
#include <KavoOpenGLConfig.h>
#include <SdlLibrary.h>

#include <GLES/gl.h>

#include <boost/shared_ptr.hpp>

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace Quendral::Kavo;

namespace {

// The signature of the library's CreateApp export, looked up by name after dlopen; run passes it
// nullptr.
typedef boost::shared_ptr<CAppInterface> (*CreateAppFunction)(void*);

// stat follows symbolic links, so a link to a regular file counts as a file.
bool fileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool folderExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A path with no slash gives "."; "/x" gives an empty string.
std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// --game, then $SNORVEL_GAME, then beside the host's folder (build/Host/snorvel ->
// build/libsnorvel.so), then beside the host.
std::string findGameLibrary(const HostOptions& options, const char* argv0)
{
    if (!options.game.empty()) {
        return options.game;
    }
    if (const char* env = std::getenv("SNORVEL_GAME")) {
        if (*env != '\0') {
            return env;
        }
    }
    // /proc/self/exe names the real executable even when argv0 is a relative name. argv0 is used
    // only if readlink fails. readlink adds no terminator, so the string is built from the
    // returned length.
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string exe = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string(argv0);
    std::string dir = folderOf(exe);
    for (const std::string& candidate : {folderOf(dir) + "/libsnorvel.so", dir + "/libsnorvel.so"}) {
        if (fileExists(candidate)) {
            return candidate;
        }
    }
    // When neither candidate exists, the parent-folder path is returned anyway, and dlopen's error
    // then names that path.
    return folderOf(dir) + "/libsnorvel.so";
}

// One run of the game. It keeps a reference to the options, which must outlive it, and its
// destructor removes the temporary data folder.
class Host {
public:
    Host(const HostOptions& options) : options(options) {}
    ~Host();

    int run(const char* argv0);

private:
    // For example: app created at 1000 ms, 500 ms spent suspended, clock at 4000 gives 2500.
    uint32_t applicationTime() const { return CKernelKox::ElapsedMSecs() - appStart - suspendedFor; }
    void postTouch(uint16_t state, int x, int y);
    void postHeldTouch();
    void postButtons(uint32_t held);
    void screenshot(const std::string& name); // a scheduled one, into --out
    bool writeScreenshot(const std::string& path);
    void keyScreenshot();
    void waitForLoads();
    bool pollWindow(); // false when the window was closed
    void suspend();
    void resume();

    const HostOptions& options;
    boost::shared_ptr<CAppInterface> app;
    uint32_t appStart = 0;
    uint32_t suspendedFor = 0;
    uint32_t suspendedAt = 0;
    bool suspended = false;
    bool paused = false; // P key
    // The last button state posted; postButtons compares against it to compute the transitions.
    uint32_t heldButtons = 0;
    // Set only by the mouse. Focus loss and mouse release lift only a stylus the mouse pressed,
    // never one held by a script.
    bool mouseDown = false;
    // The stylus: down from a press (mouse or script) until its release.
    bool touchHeld = false;
    int touchX = 0;
    int touchY = 0;
    bool touchPosted = false; // a record went out this frame
    // SDL, loaded for a window only.
    const SdlFunctions* sdl = nullptr;
    bool sdlVideo = false;
    bool failed = false;
    std::string dataFolder;      // ends with "/"
    std::string temporaryFolder; // --temporary-data: removed with the host
};

// Runs on every return path of run, including the early error returns after the folder was made;
// removal errors are ignored.
Host::~Host()
{
    if (!temporaryFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryFolder, ignored);
    }
}

void Host::postTouch(uint16_t state, int x, int y)
{
    // Coordinates are clamped to the 320x240 screen, so x = 400 is sent as 319. A clock of 12345
    // ms is split into 12 s and 345000 µs. State 0 is a lift and clears touchHeld; the position is
    // kept for the repeat records.
    tTouchData touch = {};
    touch.touchState = state;
    touch.x = static_cast<int16_t>(std::clamp(x, 0, 319));
    touch.y = static_cast<int16_t>(std::clamp(y, 0, 239));
    uint32_t now = CKernelKox::ElapsedMSecs();
    touch.timeSeconds = now / 1000;
    touch.timeMicroseconds = (now % 1000) * 1000;
    CEventKox::PostTouchEvent(touch);
    touchHeld = state != 0;
    touchX = touch.x;
    touchY = touch.y;
    touchPosted = true;
}

// The tablet sends a record on every frame while the stylus is down, moving or not.
void Host::postHeldTouch()
{
    // Runs once per frame, after the script events. If no record went out this frame, the last
    // position is sent again with state 1. The flag is then cleared for the next frame.
    if (touchHeld && !touchPosted) {
        postTouch(1, touchX, touchY);
    }
    touchPosted = false;
}

void Host::postButtons(uint32_t held)
{
    // The transition mask is the XOR with the last state posted: held 0b101 after 0b001 gives
    // transition 0b100. heldButtons is updated before posting, so the next call compares against
    // this one.
    tButtonData2 buttons = {};
    buttons.buttonState = held;
    buttons.buttonTransition = held ^ heldButtons;
    uint32_t now = CKernelKox::ElapsedMSecs();
    buttons.timeSeconds = now / 1000;
    buttons.timeMicroseconds = (now % 1000) * 1000;
    heldButtons = held;
    CButtonKox::PostButtonEvent(buttons);
}

bool Host::writeScreenshot(const std::string& path)
{
    // Only a frame of exactly 320x240 pixels at 4 bytes each (307200 bytes) is written; any other
    // size counts as a failure.
    std::vector<uint8_t> frame = KavoOpenGLConfig::readFrame();
    if (frame.size() != 320u * 240u * 4u || !writePng(path, frame, 320, 240)) {
        std::fprintf(stderr, "snorvel: could not write the screenshot %s\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "snorvel: screenshot %s at %u ms\n", path.c_str(), applicationTime());
    // The layout report is written only after the PNG has succeeded, and a failed report fails the
    // whole screenshot.
    if (options.layoutReport && !writeLayoutReport(path)) {
        std::fprintf(stderr, "snorvel: could not write the layout report of %s\n", path.c_str());
        return false;
    }
    return true;
}

void Host::screenshot(const std::string& name)
{
    // A failed scheduled screenshot makes the run exit with status 1, but the run keeps going.
    if (!writeScreenshot(options.out + "/" + name)) {
        failed = true;
    }
}

// F12: into the data folder's screenshots/, under a name of its own, whatever the
// current folder; a failure is told and the game goes on.
void Host::keyScreenshot()
{
    std::string error;
    // An empty path means no file could be had; the reason is in error.
    const std::string path = reserveScreenshotFile(dataFolder + "screenshots", std::time(nullptr), error);
    if (path.empty()) {
        std::fprintf(stderr, "snorvel: could not write a screenshot: %s\n", error.c_str());
    } else if (!writeScreenshot(path)) {
        // The file at path is removed when writing fails.
        std::remove(path.c_str());
    }
}

void Host::waitForLoads()
{
    // On the virtual clock time only moves once the content loads are over, so a
    // run does not depend on how fast the loading threads are.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CLoadTracker::GetRunningLoads() > 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Host::suspend()
{
    // Both focus loss and P can ask for a suspend. Only the first request records suspendedAt and
    // calls the app.
    if (suspended) {
        return;
    }
    suspended = true;
    suspendedAt = CKernelKox::ElapsedMSecs();
    app->Suspend();
}

void Host::resume()
{
    if (!suspended) {
        return;
    }
    suspended = false;
    // For example, suspended at 5000 ms and resumed at 8000 ms adds 3000, so application time
    // picks up where it stopped.
    suspendedFor += CKernelKox::ElapsedMSecs() - suspendedAt;
    app->Resume();
}

bool Host::pollWindow()
{
    SDL_Event event;
    while (sdl->SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown) {
                // The button may come up where the window does not see it: lift the stylus now.
                mouseDown = false;
                postTouch(0, touchX, touchY);
            }
            // While P has paused the game, focus changes neither suspend nor resume it, so
            // regaining focus does not undo the pause.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused) {
                suspend();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !paused) {
                resume();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            int x = 0, y = 0;
            // Button events and motion events keep their coordinates in different union members,
            // chosen by the event type.
            windowToScreen(event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x,
                           event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y,
                           KavoOpenGLConfig::currentScale(), x, y);
            // Only the left button starts a touch. A release counts only if its press was seen,
            // and motion is sent only while the button is pressed.
            if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown = true;
                postTouch(1, x, y);
            } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                postTouch(0, x, y);
            } else if (event.type == SDL_MOUSEMOTION && mouseDown) {
                postTouch(1, x, y);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeats are ignored, so a held key posts a single press.
            if (event.key.repeat != 0) {
                break;
            }
            bool down = event.type == SDL_KEYDOWN;
            // F12 and P are handled below. Any key with a button bit also updates the held
            // buttons, on both press and release.
            const uint32_t bit = buttonForKey(event.key.keysym.sym);
            switch (event.key.keysym.sym) {
            case SDLK_F12:
                if (down) {
                    keyScreenshot();
                }
                break;
            case SDLK_p:
                if (down) {
                    paused = !paused;
                    if (paused) {
                        suspend();
                    } else {
                        resume();
                    }
                }
                break;
            default:
                break;
            }
            if (bit != 0) {
                // The bit is set or cleared in the last posted state, so holding Z and then
                // pressing X holds both A and B.
                postButtons(down ? (heldButtons | bit) : (heldButtons & ~bit));
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}

int Host::run(const char* argv0)
{
    // Status 2 marks a bad command line or setup; status 1 marks a failure to load or run the
    // game.
    if (!options.title.empty() && !folderExists(options.title)) {
        struct stat info;
        if (stat(options.title.c_str(), &info) != 0) {
            std::fprintf(stderr, "snorvel: the title folder %s does not exist\n", options.title.c_str());
        } else {
            std::fprintf(stderr, "snorvel: the title %s is not a folder\n", options.title.c_str());
        }
        return 2;
    }
    std::vector<ScriptEvent> script;
    if (!options.script.empty()) {
        std::ifstream in;
        // Only regular files are opened, so a folder is reported as a folder rather than as an
        // unreadable script.
        if (fileExists(options.script)) {
            in.open(options.script);
        }
        std::string error;
        if (!in.is_open() || !in) {
            std::fprintf(stderr, "snorvel: cannot open the script %s%s\n", options.script.c_str(),
                         folderExists(options.script) ? ": it is a folder" : "");
            return 2;
        }
        if (!parseScript(in, script, error)) {
            std::fprintf(stderr, "snorvel: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
    }
    std::string scheduleError;
    if (!checkScreenshotSchedule(options, script, scheduleError)) {
        std::fprintf(stderr, "snorvel: %s\n", scheduleError.c_str());
        return 2;
    }
    std::string data = options.data;
    if (options.temporaryData) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/snorvel-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the new folder's name.
        if (mkdtemp(&pattern[0]) == nullptr) {
            std::fprintf(stderr, "snorvel: cannot make a temporary folder %s: %s\n", pattern.c_str(),
                         std::strerror(errno));
            return 2;
        }
        // Recorded as soon as the folder exists, so the destructor removes it on every later
        // return.
        temporaryFolder = data = pattern;
    } else if (data.empty()) {
        const char* home = std::getenv("HOME");
        // Without $HOME, the account database supplies the home folder.
        if (home == nullptr || *home == '\0') {
            const passwd* account = getpwuid(getuid());
            home = account != nullptr ? account->pw_dir : nullptr;
        }
        data = defaultDataFolder(std::getenv("XDG_DATA_HOME"), home);
        if (data.empty()) {
            std::fprintf(stderr, "snorvel: no home folder to keep the progress in: give --data DIR\n");
            return 2;
        }
    }
    // The --out folder is made only when a scheduled or scripted screenshot may be written; F12
    // screenshots go to the data folder.
    if (options.screenshotEvery > 0 || !options.screenshotAt.empty() || !script.empty()) {
        makeFolder(options.out);
    }

    CSystemData* system = CSystemData::Instance();
    system->SetCurrentTitlePath(options.title);
    makeFolder(data);
    system->SetDataPath(data);
    // Read back from CSystemData rather than taken from data, so later messages and F12 paths use
    // the form it stores.
    dataFolder = system->GetDataPath();
    if (options.player == 3) {
        std::fprintf(stderr, "snorvel: no player selected (--player 3): progress is not kept\n");
    } else if (!temporaryFolder.empty()) {
        std::fprintf(
            stderr,
            "snorvel: player %d's progress is kept for this run only, in %splayer%d/, and thrown away at the end\n",
            options.player, dataFolder.c_str(), options.player);
    } else {
        std::fprintf(stderr, "snorvel: player %d's progress is kept in %splayer%d/\n", options.player,
                     system->GetDataPath().c_str(), options.player);
    }
    system->SetCurrentPlayer(options.player);
    system->SetLocale(options.locale);
    system->SetDeveloper(options.developer);
    if (!options.startState.empty() && !options.developer) {
        std::fprintf(stderr, "snorvel: --start-state is honoured only with --developer\n");
    }
    system->SetStartState(options.developer ? options.startState : std::string());
    system->SetGrade(options.grade);
    for (const std::string& content : options.content) {
        system->AddContentPath(content);
    }

    // Set before the app is made, so its start already sees virtual time 0 and the simulated audio
    // backend.
    if (options.virtualClock) {
        CKernelKox::EnableVirtualClock(true);
        CKernelKox::SetVirtualTime(0);
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
    }
    KavoOpenGLConfig::requestedMode = options.headless ? KavoOpenGLConfig::HEADLESS : KavoOpenGLConfig::WINDOW;
    KavoOpenGLConfig::windowTitle = "Snorvel (" + mainButtonKeys() + ")";
    // Headless frames are drawn at 320x240 whatever the scale.
    KavoOpenGLConfig::requestedScale = options.headless ? 1 : options.scale;
    if (!options.headless) {
        sdl = SdlLibrary::Sdl();
        // sdlVideo stays false when SDL is missing or fails to start; the loop then polls no
        // events.
        sdlVideo = sdl != nullptr && sdl->SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }

    std::string library = findGameLibrary(options, argv0);
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "snorvel: cannot load the game library %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    CreateAppFunction createApp = reinterpret_cast<CreateAppFunction>(dlsym(handle, "CreateApp"));
    if (createApp == nullptr) {
        std::fprintf(stderr, "snorvel: %s has no CreateApp\n", library.c_str());
        return 1;
    }

    // Taken just before CreateApp, so application time counts from the app's creation.
    appStart = CKernelKox::ElapsedMSecs();
    app = createApp(nullptr);
    if (!app) {
        std::fprintf(stderr, "snorvel: CreateApp returned nothing\n");
        return 1;
    }
    app->Enter();

    // Only windowed runs on the wall clock are held to the frame period; headless runs on the wall
    // clock go as fast as they can.
    const bool paced = !options.virtualClock && !options.headless;
    // 16667 µs is one sixtieth of a second.
    const auto framePeriod = std::chrono::microseconds(16667);
    auto nextFrame = std::chrono::steady_clock::now();
    size_t nextEvent = 0;
    size_t nextShotAt = 0;
    std::vector<uint32_t> shotTimes = options.screenshotAt;
    // Sorted so the times can be consumed in order with a single index.
    std::sort(shotTimes.begin(), shotTimes.end());
    bool quit = false;

    // frames below 0 means no limit. frame counts from 0, so --frames 3 runs frames 0, 1 and 2.
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (options.virtualClock) {
            waitForLoads();
        }
        if (sdlVideo && !pollWindow()) {
            break;
        }
        uint32_t now = applicationTime();
        std::vector<std::string> scriptShots;
        // Every event whose time is at or before now runs in this frame, in file order. Events a
        // slow frame stepped past all arrive together.
        while (nextEvent < script.size() && script[nextEvent].at <= now) {
            const ScriptEvent& event = script[nextEvent++];
            switch (event.kind) {
            case ScriptEvent::TOUCH:
                postTouch(event.touchState, event.x, event.y);
                break;
            case ScriptEvent::BUTTON:
                postButtons(event.buttons);
                break;
            case ScriptEvent::SCREENSHOT:
                scriptShots.push_back(event.name);
                break;
            case ScriptEvent::QUIT:
                quit = true;
                break;
            }
        }
        // Runs after the script's touches, so a script touch in this frame replaces the repeat
        // record.
        postHeldTouch();

        app->Update();
        if (KavoOpenGLConfig::currentMode() == KavoOpenGLConfig::HEADLESS) {
            // A pbuffer's swap draws nothing: without this the driver queues every
            // frame's commands, and memory grows for as long as the run lasts.
            glFinish();
        }
        // The window size is printed once, after the first Update.
        if (frame == 0 && sdlVideo) {
            int width = 0, height = 0;
            if (SDL_Window* window = sdl->SDL_GL_GetCurrentWindow()) {
                sdl->SDL_GetWindowSize(window, &width, &height);
            }
            std::fprintf(stderr, "snorvel: window %dx%d, scale %d\n", width, height, KavoOpenGLConfig::currentScale());
        }

        // Taken after Update, so the image shows the frame that the due events fed.
        for (const std::string& name : scriptShots) {
            screenshot(name);
        }
        // Frame 0 is always captured; every 10 gives frame-000000.png, frame-000010.png and so on.
        if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) {
            char name[64];
            std::snprintf(name, sizeof(name), "frame-%06ld.png", frame);
            screenshot(name);
        }
        bool shotTaken = false;
        // Several due times may pass in one frame, but only one file is written, named after the
        // first of them. With 16 ms frames, times 100 and 110 both fall due at 112, giving only
        // at-100.png.
        while (nextShotAt < shotTimes.size() && shotTimes[nextShotAt] <= now) {
            if (!shotTaken) {
                screenshot("at-" + std::to_string(shotTimes[nextShotAt]) + ".png");
                shotTaken = true;
            }
            ++nextShotAt;
        }
        // The frame of the quit still runs, so screenshots of the same moment are taken.
        if (quit) {
            std::fprintf(stderr, "snorvel: quit at %u ms\n", now);
            break;
        }

        // A pop request from the app is taken as the end of the game.
        if (CAppManager::Instance()->GetPopRequests() > 0) {
            std::fprintf(stderr, "snorvel: the game ended at %u ms after %ld frames\n", now, frame + 1);
            break;
        }

        if (options.virtualClock) {
            // The virtual clock moves only between frames, after that frame's screenshots.
            CKernelKox::AdvanceVirtualTime(options.msPerFrame);
        } else if (paced) {
            // nextFrame advances by fixed steps, so the sleep makes up for the time the frame
            // took. When behind schedule, it is reset to now rather than rushing to catch up.
            nextFrame += framePeriod;
            auto current = std::chrono::steady_clock::now();
            if (nextFrame > current) {
                std::this_thread::sleep_for(nextFrame - current);
            } else {
                nextFrame = current;
            }
        }
    }

    // Resumed before Exit, so Exit reaches a running app.
    if (suspended) {
        resume();
    }
    app->Exit();
    app.reset();
    if (sdlVideo) {
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // The library stays loaded: objects it made may still be released at exit.
    return failed ? 1 : 0;
}

} // namespace

// Integer division maps window pixels onto the 320x240 screen: at scale 2, window point (641, 100)
// gives 320, clamped to 319, and 50. A scale below 1 is treated as 1.
void windowToScreen(int windowX, int windowY, int scale, int& x, int& y)
{
    const int n = scale < 1 ? 1 : scale;
    x = std::clamp(windowX / n, 0, 319);
    y = std::clamp(windowY / n, 0, 239);
}

// The temporary data folder, if any, is removed when host goes out of scope at the end of this
// call.
int runHost(const HostOptions& options, const char* argv0)
{
    Host host(options);
    return host.run(argv0);
}
