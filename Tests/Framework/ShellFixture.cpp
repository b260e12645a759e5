/*
 * Supplies the shell tests' fixture and defines Application::pushFirstState and
 * GadrowLogoState::pushGameState to do nothing but call global hooks, so a test decides what each
 * pushes. SetUp points the title at the built SampleTitle folder, starts the virtual clock at
 * 1000, makes the simulated audio engine the default, resets the application manager, and has
 * every GameState get a RecordingRenderer that writes into the fixture's counts. TearDown undoes
 * each of these, and frame() waits for the current state's loading before each update.
 */
#include "ShellFixture.h"
#include "TitleFolder.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/GadrowLogoState.h>

#include <CAppManager.h>
#include <CAudioKox.h>
#include <CKernelKox.h>
#include <CSystemData.h>

#include <cstdlib>

using namespace Tolvane;

// Empty unless a test sets them; SetUp and TearDown both reset them, so a hook never carries over
// to the next test.
std::function<void(GameStateHandler*)> firstStateHook;
std::function<void()> logoSuccessorHook;

namespace Tolvane {

void Application::pushFirstState()
{
    if (firstStateHook) {
        firstStateHook(gameStateHandler);
    }
}

void GadrowLogoState::pushGameState()
{
    if (logoSuccessorHook) {
        logoSuccessorHook();
    }
}

} // namespace Tolvane

void ShellTest::SetUp()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    useTitleFolder(std::string(TOLVANE_BUILD_DIR) + "/SampleTitle");
    ASSERT_EQ(System::getPath(), std::string(TOLVANE_BUILD_DIR) + "/SampleTitle/");
    Quendral::Kavo::CKernelKox::EnableVirtualClock(true);
    Quendral::Kavo::CKernelKox::SetVirtualTime(1000);
    Quendral::Kavo::CAudioKox::SetDefaultBackend(Quendral::Kavo::CAudioKox::kBackendSimulated);
    CAppManager::Instance()->Reset();
    RecordingRenderer::Counts* c = &counts;
    // The factory keeps a pointer to this fixture's counts, so every renderer made during the test
    // reports into the same counters.
    GameState::setRendererFactory([c] { return new RecordingRenderer(c); });
    firstStateHook = nullptr;
    logoSuccessorHook = nullptr;
}

void ShellTest::TearDown()
{
    // Cleared before the application manager is reset, so no later state gets a renderer holding
    // the old counts pointer.
    GameState::setRendererFactory(nullptr);
    firstStateHook = nullptr;
    logoSuccessorHook = nullptr;
    AudioPlayer::releaseInstance();
    Quendral::Kavo::CAudioKox::SetDefaultBackend(Quendral::Kavo::CAudioKox::kBackendSdlMixer);
    Quendral::Kavo::CKernelKox::EnableVirtualClock(false);
    CAppManager::Instance()->Reset();
}

void ShellTest::frame(GameStateHandler& handler, unsigned int now)
{
    // Waiting first makes each update see a state whose loading is done, so frame order does not
    // depend on the loading thread.
    if (handler.currentState) {
        handler.currentState->waitForLoad();
    }
    handler.update(now);
}
