// The trick window in a test-only game state on the sample title, drawn headless
// through the real OpenGL ES back end: the menu and the tracing face with its dots
// are on the screen, and a touch on a trick box reaches the window through the UI
// manager.  The frames are kept as PNGs in the build folder ("TrickWindowShots").

#include "TitleFolder.h"
#include "TrickWindowKit.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Scene/Node.h>

#include <CAudioKox.h>
#include <CKernelKox.h>
#include <KavoOpenGLConfig.h>

#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace Tolvane;
using namespace TrickWindowTest;
using Quendral::Kavo::CAudioKox;
using Quendral::Kavo::CKernelKox;
using Quendral::Kavo::KavoOpenGLConfig;

namespace {

// A state that owns a trick window the way the house and the park do: built in
// load(), added to the UI root, driven before the state's own handling.
class TrickWindowState : public GameState {
public:
    TrickWindowState() : GameState(false, false) {}
    void load() override
    {
        window.reset(new TaskWindow(sceneManager, *audioPlayer, uiManager));
        window->load();
        uiRoot->addChild(window);
        ownScene.reset(new Node());
        uiRoot->addChild(ownScene);
        GameState::load();
    }
    void begin() override
    {
        uiManager.setActiveUIScene(ownScene, false);
        GameState::begin();
    }
    void update(unsigned int now) override
    {
        window->update(now);
        GameState::update(now);
    }
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override
    {
        window->processTouchEvent(touch);
        GameState::processTouchEvent(touch);
    }
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override
    {
        window->processButtonEvent(buttons);
    }

    TaskWindowPtr window;
    NodePtr ownScene;
};

typedef std::vector<uint8_t> Frame;

bool savePng(const std::string& path, const Frame& rgba)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, 320, 240, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < 240; ++y) {
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * 320 * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Pixel (x, y) of a frame, y up from the bottom as in the UI.
std::array<int, 3> at(const Frame& f, int x, int y)
{
    const uint8_t* p = &f[(static_cast<size_t>(239 - y) * 320 + x) * 4];
    return {p[0], p[1], p[2]};
}

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance = 24)
{
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

int differingPixels(const Frame& a, const Frame& b)
{
    int count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) {
            ++count;
        }
    }
    return count;
}

std::string str(const std::array<int, 3>& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

class TrickWindowShots : public ::testing::Test {
protected:
    void SetUp() override
    {
        useTitleFolder(title());
        CKernelKox::EnableVirtualClock(true);
        CKernelKox::SetVirtualTime(1000);
        AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
        data.profile();
        std::fill(std::begin(data.profile()->tricksLearned), std::end(data.profile()->tricksLearned), 0);
        data.profile()->setTrickLearned(TrickType::SIT);
        std::filesystem::create_directories(shots);
    }
    void TearDown() override
    {
        if (state) {
            state->exit();
            state.reset();
        }
        AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
        CKernelKox::EnableVirtualClock(false);
    }
    void frame()
    {
        CKernelKox::AdvanceVirtualTime(20);
        state->idle(CKernelKox::GetVirtualTime());
    }
    Frame shot(const std::string& name)
    {
        Frame f = KavoOpenGLConfig::readFrame();
        EXPECT_EQ(f.size(), 320u * 240u * 4u);
        EXPECT_TRUE(savePng(shots + name + ".png", f)) << shots + name;
        return f;
    }
    void touch(int state_, int x, int y)
    {
        Quendral::Kavo::tTouchData t{};
        t.touchState = static_cast<uint16_t>(state_);
        t.x = static_cast<int16_t>(x);
        t.y = static_cast<int16_t>(y);
        state->processTouchEvent(t);
    }

    TempPlayerData data;
    boost::shared_ptr<TrickWindowState> state;
    const std::string shots = TOLVANE_BUILD_DIR "/TrickWindowShots/";
};

} // namespace

TEST_F(TrickWindowShots, TheMenuAndTheTracingFaceWithItsDotsAreDrawn)
{
    state.reset(new TrickWindowState());
    state->enter();
    state->waitForLoad();
    ASSERT_TRUE(state->isLoaded());
    for (int i = 0; i < 3 && !state->hasBegun(); ++i) {
        frame();
    }
    ASSERT_TRUE(state->hasBegun());
    frame();
    const Frame empty = shot("empty");
    const std::array<int, 3> clear = at(empty, 160, 120);
    Frame cleared(empty.size());
    for (size_t i = 0; i + 3 < cleared.size(); i += 4) {
        cleared[i] = static_cast<uint8_t>(clear[0]);
        cleared[i + 1] = static_cast<uint8_t>(clear[1]);
        cleared[i + 2] = static_cast<uint8_t>(clear[2]);
    }
    EXPECT_EQ(differingPixels(empty, cleared), 0); // nothing shown while the window is closed

    state->window->open(true);
    frame();
    frame();
    const Frame menu = shot("menu");
    EXPECT_GT(differingPixels(menu, empty), 320 * 60);
    // The panel, the first box with its question mark, the right arrow.
    EXPECT_TRUE(near(at(menu, 300, 8), {17, 51, 102})) << str(at(menu, 300, 8));
    EXPECT_TRUE(near(at(menu, 93, 37), {255, 255, 255})) << str(at(menu, 93, 37));
    EXPECT_TRUE(near(at(menu, 100, 23), {170, 170, 187})) << str(at(menu, 100, 23));
    EXPECT_TRUE(near(at(menu, 250, 37), {255, 221, 34})) << str(at(menu, 250, 37));
    // Above the panel the owner's scene shows through.
    EXPECT_TRUE(near(at(menu, 160, 200), clear)) << str(at(menu, 160, 200));

    // Sit (learned) is the second box: a touch there picks it through the UI manager.
    touch(1, 164, 240 - 37);
    touch(0, 164, 240 - 37);
    EXPECT_EQ(state->window->selectedTrick, 1);
    for (int i = 0; i < 8 && state->window->phase != 3; ++i) {
        frame();
    }
    ASSERT_EQ(state->window->phase, 3);
    frame();
    const Frame tracing = shot("tracing");
    EXPECT_GT(differingPixels(tracing, empty), 320 * 200);
    EXPECT_GT(differingPixels(tracing, menu), 320 * 150);
    // Paper, the line to trace, the green start dot and the red end dot of sit's arc
    // (from (60, 70) to (260, 70), screen y down), the sit icon in the trick box.
    EXPECT_TRUE(near(at(tracing, 300, 30), {255, 255, 204})) << str(at(tracing, 300, 30));
    EXPECT_TRUE(near(at(tracing, 160, 240 - 135), {85, 102, 170}, 40)) << str(at(tracing, 160, 240 - 135));
    EXPECT_TRUE(near(at(tracing, 60, 170), {34, 204, 51}, 40)) << str(at(tracing, 60, 170));
    EXPECT_TRUE(near(at(tracing, 260, 170), {221, 34, 34}, 40)) << str(at(tracing, 260, 170));
    EXPECT_TRUE(near(at(tracing, 15, 193), {255, 170, 34})) << str(at(tracing, 15, 193));
}
