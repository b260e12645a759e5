#ifndef TESTS_GAME_WINDOWS_TRICKWINDOWKIT_H
#define TESTS_GAME_WINDOWS_TRICKWINDOWKIT_H

// The trick window as its owning state drives it: a title folder with the sample
// title's pictures and shapes and speech clips of known lengths, a temporary
// profile, the simulated audio module on the virtual clock, and a log of every
// sound the window starts.

#include "TempPlayerData.h"
#include "Windows/TaskWindow.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/UI/UIManager.h>

#include <KavoInputTypes.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TrickWindowTest {

// The program's title folder (made once, removed at exit): the sample title's
// images, metadata and fonts, a copy of its trick shapes in "data/", and every
// clip the window plays as a silent WAV of the length clipLength() gives.  Sets
// the platform's title path; must come before the first System::getPath().
const std::string& title();
// Length in milliseconds of a clip in the title's "audio/".
uint32_t clipLength(const std::string& name);
// Rewrites or removes (empty text) one file of the title's "data/" until the next
// restoreData().
void writeData(const std::string& name, const std::string& text);
void removeData(const std::string& name);
void restoreData();

// Sounds as the log shows them: "sfx NAME", "wav NAME", "speech A, B, C".
typedef std::vector<std::string> Sounds;

class TrickWindowFixture : public ::testing::Test {
protected:
    TrickWindowFixture();
    ~TrickWindowFixture() override;
    void SetUp() override;

    // Builds and loads the window (after the profile is set up).
    void makeWindow();
    Tolvane::SnorvelPlayer& profile() { return *data.profile(); }
    void learn(std::initializer_list<int> tricks);

    // One frame of the owner: the clock moves, the sound is dispatched, the window
    // updates, then the scene (blinking dots).
    void frame(uint32_t msecs = 20);
    // Frames until the window's phase.step is reached (at most `limit` frames);
    // false when it is not.
    bool runTo(int phase, int step, int limit = 2000, uint32_t msecs = 20);
    uint32_t now() const;

    void touch(int state, int x, int y);
    void button(uint32_t bits);
    // The release of trick box i as the UI manager gives it.
    void tapBox(int trick);

    // A stroke along line 0 of the task, pressed at its start guide point, one touch
    // per frame; lifted at the end unless `hold`.
    void traceLine(bool hold = false, int stepPixels = 4);
    // A press at (x, y), a move off the line, then a lift, one touch per frame.
    void strayStroke();

    // The sounds started since the last call.
    Sounds takeSounds();
    void pollSounds();

    // Whether the sprite shows the named picture (same texture, same rectangle).
    bool shows(const Tolvane::SpatialPtr& sprite, const std::string& name);

    Tolvane::TaskLine& line() { return window->task->_lines[window->currentLine]; }
    bool shown(const Tolvane::SpatialPtr& s) const { return s && s->cullMode != Tolvane::CullingMode::ALWAYS; }
    bool blinking(const Tolvane::SpatialPtr& s) const;

    TempPlayerData data;
    std::unique_ptr<Tolvane::AudioPlayer> player;
    std::unique_ptr<Tolvane::SceneManager> scene;
    Tolvane::UIManager ui;
    Tolvane::NodePtr ownerScene;
    Tolvane::TaskWindowPtr window;

    std::vector<int> menuEvents;
    // Whether the window was still shown when each closing event came.
    std::vector<bool> menuEventWhileShown;
    std::vector<bool> completedEvents;
    int notKnownEvents = 0;

private:
    struct Listener;
    std::unique_ptr<Listener> listener;
    Sounds sounds;
    uint32_t lastSfx = Tolvane::AudioPlayer::NO_AUDIO;
    uint32_t lastSpeech = Tolvane::AudioPlayer::NO_AUDIO;
    uint32_t lastWav[Tolvane::AudioPlayer::WAV_CHANNELS];
};

} // namespace TrickWindowTest

#endif
