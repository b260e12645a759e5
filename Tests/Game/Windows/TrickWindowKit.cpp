/*
 * Builds a throwaway title folder for trick-window tests and a gtest fixture that drives a
 * TaskWindow by hand, on the virtual clock with the simulated audio backend. The folder is made
 * once per process, on the first title() call. It holds linked sample pictures, metadata and
 * fonts, a copied data folder, and a silent WAV for every clip in the clips() table. Each test's
 * SetUp points the platform at that folder and starts a fresh AudioPlayer and scene. makeWindow()
 * then builds the window with a Listener wired to its three events. The frame, input and stroke
 * helpers all call pollSounds(), which turns changes in the player's sfx, speech and WAV ids into
 * text lines that takeSounds() hands out and clears.
 */
#include "TrickWindowKit.h"
#include "TitleFolder.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/BlinkController.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/Sprite.h>

#include <CAudioBackend.h>
#include <CAudioKox.h>
#include <CKernelKox.h>
#include <CSystemData.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Tolvane;
using Quendral::Kavo::CAudioKox;
using Quendral::Kavo::CKernelKox;
namespace fs = std::filesystem;

namespace TrickWindowTest {

namespace {

// The sample title's images, metadata, fonts and data are read from here; the test folder links or
// copies them rather than changing this tree.
const std::string SAMPLE_TITLE = TOLVANE_BUILD_DIR "/SampleTitle/";

// Every clip the window plays, with its length.
const std::map<std::string, uint32_t>& clips()
{
    // The lambda runs once, on the first call, and the static map is then shared. Because
    // operator[] overwrites, a name that appears in more than one list keeps the length set last.
    static const std::map<std::string, uint32_t> table = [] {
        std::map<std::string, uint32_t> t;
        for (const char* name : {"h_SX_SelectSfx_6.ogg", "h_KROM_LimitSfx_6.ogg", "h_KROM_WrongAnswerSfx_6.ogg",
                                 "h_KROM_CorrectAnswerSfx_6.ogg", "h_KROM_AchievementNtfctnSfx_6.ogg"}) {
            t[name] = 100;
        }
        t["WV2_BN0828.ogg"] = 600;
        // Every trick's callout clip gets 400 ms, whatever names TaskWindow gives them.
        for (int i = 0; i < TaskWindow::TRICK_COUNT; ++i) {
            t[TaskWindow::_trickAudioCallouts[i]] = 400;
        }
        for (const char* name : {"WV2_BN1781.ogg", "WV2_BN1782.ogg", "WV2_BN1627.ogg", "WV2_BN1783.ogg",
                                 "WV2_BN0840.ogg", "WV2_BN0842.ogg", "WV2_BN1785.ogg", "WV2_BN1786.ogg"}) {
            t[name] = 300;
        }
        for (const char* name : {"WV2_BN0841.ogg", "WV2_BN0843.ogg", "WV2_BN0849.ogg", "WV2_BN0850.ogg"}) {
            t[name] = 1000;
        }
        for (const char* name :
             {"WV2_BN0029.ogg", "WV2_BN0018.ogg", "WV2_BN0852.ogg", "WV2_BN0041.ogg", "WV2_BN0853.ogg",
              "WV2_BN0845.ogg", "WV2_BN0820.ogg", "WV2_BN0846.ogg", "WV2_BN0847.ogg", "WV2_BN0848.ogg"}) {
            t[name] = 200;
        }
        t["quarter_second_silence.ogg"] = 250;
        t["half_second_silence.ogg"] = 500;
        t["one_second_silence.ogg"] = 1000;
        t["TrickAccomplished_Sfx.wav"] = 300;
        return t;
    }();
    return table;
}

// Writes little-endian, as the RIFF format needs: 0x1234 goes out as 0x34 then 0x12.
void put16(std::ofstream& out, uint16_t v)
{
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

void put32(std::ofstream& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// Silent 16-bit mono PCM at 8 kHz (the simulated module reads the kind from the bytes).
void writeSilence(const std::string& path, uint32_t msecs)
{
    // At 8000 samples per second there are 8 frames per millisecond. For example, 250 ms gives
    // 2000 frames, 4000 data bytes, and a RIFF size of 36 + 4000 = 4036.
    const uint32_t frames = msecs * 8;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes: PCM format 1, one channel, 8000 Hz, 16000 bytes per second (8000
    // × 2), block align 2 and 16 bits per sample.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, 8000);
    put32(out, 16000);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    std::string zeros(frames * 2, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// Owns the per-process title folder and removes it, with everything in it, when the static
// instance is destroyed at program exit.
struct Title {
    std::string path;
    Title()
    {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array. When it
        // returns null, the fixed path is used instead.
        char pattern[] = "/tmp/trickwindow_XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? std::string(made) + "/" : std::string("/tmp/trickwindow/");
        for (const char* folder : {"images", "metadata", "fonts"}) {
            std::error_code ignored;
            // Errors are dropped, so a link that already exists leaves the constructor running.
            fs::create_directory_symlink(SAMPLE_TITLE + folder, path + folder, ignored);
        }
        fs::create_directories(path + "audio");
        for (const auto& clip : clips()) {
            writeSilence(path + "audio/" + clip.first, clip.second);
        }
        copyData();
    }
    ~Title()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // The data folder is copied, not linked, so writeData() and removeData() never touch the
    // sample title's own files. Wiping the folder first also drops files that tests added.
    void copyData()
    {
        std::error_code ignored;
        fs::remove_all(path + "data", ignored);
        fs::create_directories(path + "data");
        for (const auto& entry : fs::directory_iterator(SAMPLE_TITLE + "data")) {
            fs::copy_file(entry.path(), path + "data/" + entry.path().filename().string(), ignored);
        }
    }
};

Title& theTitle()
{
    // A function-local static: it is built on the first call and lives until exit.
    static Title t;
    return t;
}

std::string baseName(const std::string& path)
{
    // Returns the part after the last slash: "x/audio/a.ogg" gives "a.ogg", and a name with no
    // slash comes back unchanged.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

const std::string& title()
{
    return theTitle().path;
}

uint32_t clipLength(const std::string& name)
{
    auto it = clips().find(name);
    // An unknown clip name gives 0.
    return it == clips().end() ? 0 : it->second;
}

void writeData(const std::string& name, const std::string& text)
{
    // The file is truncated, so the old contents are gone. An empty text leaves an empty file, not
    // a missing one.
    std::ofstream out(title() + "data/" + name, std::ios::binary | std::ios::trunc);
    out << text;
}

void removeData(const std::string& name)
{
    std::error_code ignored;
    fs::remove(title() + "data/" + name, ignored);
}

void restoreData()
{
    theTitle().copyData();
}

// Each handler polls sounds before logging its event, so in the sounds log any sound started
// earlier stays ahead of the event's own line.
struct TrickWindowFixture::Listener {
    TrickWindowFixture* owner;
    void onMenu(const TrickNames::Type trick)
    {
        owner->pollSounds();
        owner->menuEvents.push_back(trick);
        // This is sampled at the moment the menu event fires, so it tells whether the window was
        // still shown when it raised the event.
        owner->menuEventWhileShown.push_back(owner->window->isShown());
        owner->sounds.push_back("menu " + std::to_string(static_cast<int>(trick)));
    }
    void onCompleted(const TaskWindow::TrickCompletedEventArgs& args)
    {
        owner->pollSounds();
        owner->completedEvents.push_back(args.traced);
        owner->sounds.push_back(args.traced ? "completed true" : "completed false");
    }
    void onNotKnown(VOID)
    {
        owner->pollSounds();
        ++owner->notKnownEvents;
        owner->sounds.push_back("not known");
    }
};

TrickWindowFixture::TrickWindowFixture()
{
    // This call makes the title folder before SetUp points the platform at it.
    title();
    // All channels start as NO_AUDIO, so the first poll logs every WAV already playing.
    std::fill(std::begin(lastWav), std::end(lastWav), AudioPlayer::NO_AUDIO);
}

TrickWindowFixture::~TrickWindowFixture()
{
    // The window is released before the player because it was built holding a reference to
    // *player.
    window.reset();
    player.reset();
    AudioPlayer::releaseInstance();
    CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
    CKernelKox::EnableVirtualClock(false);
    // This puts the sample data back for the next test, after writeData() or removeData().
    restoreData();
}

void TrickWindowFixture::SetUp()
{
    useTitleFolder(title());
    ASSERT_EQ(System::getPath(), title());
    CKernelKox::EnableVirtualClock(true);
    CKernelKox::SetVirtualTime(10000);
    // The old player instance is released and the simulated backend chosen before the new
    // AudioPlayer is made.
    AudioPlayer::releaseInstance();
    CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
    player.reset(new AudioPlayer());
    scene.reset(new SceneManager());
    scene->addSceneInfo("shared");
    ui.setAudioPlayer(player.get());
    ownerScene.reset(new Node());
    ui.setActiveUIScene(ownerScene, false);
    // A new profile knows the back flip; the tests start from no trick learned.
    std::fill(std::begin(profile().tricksLearned), std::end(profile().tricksLearned), 0);
}

void TrickWindowFixture::makeWindow()
{
    window.reset(new TaskWindow(*scene, *player, ui));
    // The delegates are attached before load(), so events raised from then on reach the Listener,
    // which points back at this fixture.
    listener.reset(new Listener{this});
    window->trickMenuEvent +=
        new Event<void, const TrickNames::Type>::MethodDelegate<Listener>(listener.get(), &Listener::onMenu);
    window->trickCompletedEvent +=
        new Event<void, const TaskWindow::TrickCompletedEventArgs&>::MethodDelegate<Listener>(listener.get(),
                                                                                              &Listener::onCompleted);
    window->trickNotKnownEvent +=
        new Event<void, VOID>::MethodDelegate<Listener>(listener.get(), &Listener::onNotKnown);
    window->load();
}

void TrickWindowFixture::learn(std::initializer_list<int> tricks)
{
    for (int trick : tricks) {
        profile().setTrickLearned(static_cast<TrickType::Type>(trick));
    }
}

uint32_t TrickWindowFixture::now() const
{
    return CKernelKox::GetVirtualTime();
}

void TrickWindowFixture::frame(uint32_t msecs)
{
    // The order matters: the player dispatches first, then the window updates, then the scene
    // update runs the blink controllers. Polling between the steps keeps the log in the order the
    // sounds started.
    CKernelKox::AdvanceVirtualTime(msecs);
    player->update();
    pollSounds();
    window->update(now());
    pollSounds();
    window->Spatial::update(now());
}

// The check comes before each frame, so a phase that has already been reached costs no frame. With
// the defaults, that is up to 2000 frames of 20 ms, or 40 s of virtual time.
bool TrickWindowFixture::runTo(int phase, int step, int limit, uint32_t msecs)
{
    for (int i = 0; i < limit; ++i) {
        if (window->phase == phase && window->step == step) {
            return true;
        }
        frame(msecs);
    }
    return window->phase == phase && window->step == step;
}

void TrickWindowFixture::touch(int state, int x, int y)
{
    Quendral::Kavo::tTouchData t{};
    // The state is 1 for pressed and 0 for lifted, as the stroke helpers use it. Coordinates are
    // cut to 16 bits.
    t.touchState = static_cast<uint16_t>(state);
    t.x = static_cast<int16_t>(x);
    t.y = static_cast<int16_t>(y);
    window->processTouchEvent(t);
    pollSounds();
}

void TrickWindowFixture::button(uint32_t bits)
{
    Quendral::Kavo::tButtonData2 b{};
    b.buttonState = bits;
    // Setting both the state and the transition to the same bits makes every bit read as newly
    // pressed.
    b.buttonTransition = bits;
    window->processButtonEvent(b);
    pollSounds();
}

void TrickWindowFixture::tapBox(int trick)
{
    // In phase 0 the window prints the chosen trick's index and a newline, so the output is only
    // checked then.
    testing::internal::CaptureStdout();
    window->trickButtons[trick]->onPress(100, 40);
    window->trickButtons[trick]->onRelease(100, 40);
    std::string printed = testing::internal::GetCapturedStdout();
    if (window->phase == 0) {
        EXPECT_EQ(printed, std::to_string(trick) + "\n");
    }
    pollSounds();
}

void TrickWindowFixture::traceLine(bool hold, int stepPixels)
{
    const std::vector<Vector2<tFixed>>& points = line()._points;
    // tFixed points are rounded to the nearest whole pixel.
    auto px = [](tFixed v) { return static_cast<int>(std::lround(v.toDouble())); };
    testing::internal::CaptureStdout();
    touch(1, px(points.front().x), px(points.front().y));
    double travelled = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        travelled += std::hypot((points[i].x - points[i - 1].x).toDouble(), (points[i].y - points[i - 1].y).toDouble());
        // A touch is sent each time the distance along the guide points reaches stepPixels, and
        // always at the last point. For example, with points 1 px apart and stepPixels 4, every
        // fourth point is touched, plus the end.
        if (travelled >= stepPixels || i + 1 == points.size()) {
            touch(1, px(points[i].x), px(points[i].y));
            travelled = 0;
        }
    }
    if (!hold) {
        touch(0, px(points.back().x), px(points.back().y));
    }
    testing::internal::GetCapturedStdout();
}

void TrickWindowFixture::strayStroke()
{
    const Vector2<tFixed>& start = line()._points.front();
    int x = static_cast<int>(std::lround(start.x.toDouble())), y = static_cast<int>(std::lround(start.y.toDouble()));
    testing::internal::CaptureStdout();
    touch(1, x, y);
    // The stray point is 100 px below the start, unless that would pass y 230; then it is 100 px
    // above. For example, y = 150 gives 50.
    touch(1, x, y + 100 > 230 ? y - 100 : y + 100);
    touch(0, x, y + 100 > 230 ? y - 100 : y + 100);
    testing::internal::GetCapturedStdout();
}

Sounds TrickWindowFixture::takeSounds()
{
    pollSounds();
    Sounds taken;
    // The log is polled first so it is current, then swapped out, which leaves it empty.
    taken.swap(sounds);
    return taken;
}

void TrickWindowFixture::pollSounds()
{
    // With no player there is nothing to read.
    if (!player) {
        return;
    }
    auto nameOf = [](uint32_t id) {
        Quendral::Kavo::tAudioInfo info;
        // When the player cannot give the clip's path, "?" is logged.
        return AudioPlayer::getInstance()->GetAudioInfo(id, &info) ? baseName(info.path) : std::string("?");
    };
    uint32_t sfx = player->getSfxId();
    // A sound is logged only when the id changes to a real sound, so a clip that keeps playing
    // across polls is logged once.
    if (sfx != lastSfx && sfx != AudioPlayer::NO_AUDIO) {
        sounds.push_back("sfx " + nameOf(sfx));
    }
    lastSfx = sfx;
    uint32_t speech = player->getSpeechId();
    // Logging only at index 0 records a speech list once, when its first clip starts, with all its
    // clips joined by ", ". The later clips of the same list add nothing.
    if (speech != lastSpeech && speech != AudioPlayer::NO_AUDIO && player->getSpeechIndex() == 0) {
        std::string list;
        for (const std::string& clip : player->getSpeechList()) {
            list += (list.empty() ? "" : ", ") + clip;
        }
        sounds.push_back("speech " + list);
    }
    lastSpeech = speech;
    for (int c = 0; c < AudioPlayer::WAV_CHANNELS; ++c) {
        uint32_t id = player->getWavId(c);
        if (id != lastWav[c] && id != AudioPlayer::NO_AUDIO) {
            sounds.push_back("wav " + nameOf(id));
        }
        lastWav[c] = id;
    }
}

bool TrickWindowFixture::shows(const SpatialPtr& sprite, const std::string& name)
{
    boost::shared_ptr<Geometry> a = boost::dynamic_pointer_cast<Geometry>(sprite);
    SpritePtr b = scene->getSprite(name, PixelFormat::RGBA4444);
    // The sprite counts as showing the picture only when both are Geometry with vertex buffers and
    // share the first texture.
    if (!a || !b || a->textures[0] != b->textures[0] || !a->vertexBuffer || !b->vertexBuffer) {
        return false;
    }
    const tFixed* ta = a->vertexBuffer->getTextureCoordinates(0);
    const tFixed* tb = b->vertexBuffer->getTextureCoordinates(0);
    // Eight values are the u and v of the four corners, so the same texture rectangle is needed.
    return ta && tb && std::equal(ta, ta + 8, tb);
}

bool TrickWindowFixture::blinking(const SpatialPtr& s) const
{
    // The sprite must carry exactly one controller, an active BlinkController with a 250 ms
    // interval.
    if (!s || s->getControllerQuantity() != 1) {
        return false;
    }
    boost::shared_ptr<BlinkController> blink = boost::dynamic_pointer_cast<BlinkController>(s->getController(0));
    return blink && blink->active && blink->interval == 250;
}

} // namespace TrickWindowTest
