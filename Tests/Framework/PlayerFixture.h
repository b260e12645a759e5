#ifndef TESTS_AUDIO_PLAYERFIXTURE_H
#define TESTS_AUDIO_PLAYERFIXTURE_H

#include "../Platform/AudioFiles.h"

#include <Tolvane/Framework/AudioPlayer.h>

#include <CAudioKox.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One delegate call as seen by a test.
struct Call {
    std::string who;
    int kind;
    int index;
    int count;
    bool operator==(const Call& o) const
    {
        return who == o.who && kind == o.kind && index == o.index && count == o.count;
    }
};
std::ostream& operator<<(std::ostream& out, const Call& c);

// The object a test's delegates call: logs the call, then runs `then` if set.
class Recorder {
public:
    Recorder(std::vector<Call>* log, std::string name) : log(log), name(std::move(name)) {}
    void on(const Tolvane::AudioEventArgs& args);
    const std::string& getName() const { return name; }

    std::function<void(const Tolvane::AudioEventArgs&)> then;
    int calls = 0;

private:
    std::vector<Call>* log;
    std::string name;
};

// The title folder all players of this program search ("<title>/audio/"), made once.
const std::string& titleFolder();

// A player on a fresh audio module of the given engine; every file written with
// wav()/ogg() lands in the built-in audio folder, emptied for each test.
class PlayerTest : public ::testing::Test {
protected:
    explicit PlayerTest(Quendral::Kavo::CAudioKox::EBackend backend = Quendral::Kavo::CAudioKox::kBackendSimulated)
        : backend(backend)
    {
    }
    void SetUp() override;
    void TearDown() override;

    std::string builtIn() const { return titleFolder() + "audio/"; }
    void wav(const std::string& name, uint32_t msecs, const std::string& folder = "");
    // A new delegate calling a recorder named `who` (made on first use).
    Tolvane::AudioPlayer::AudioDelegate* d(const std::string& who);
    Recorder& recorder(const std::string& who);
    // Moves the virtual clock, then runs the player's frame step.
    void frame(uint32_t msecs = 10);
    std::vector<Call> takeLog();
    // What the module plays under `id` (fails the test when it does not play it).
    Quendral::Kavo::tAudioInfo info(uint32_t id);

    Quendral::Kavo::CAudioKox::EBackend backend;
    std::vector<Call> log;
    std::deque<Recorder> recorders;
    std::unique_ptr<Tolvane::AudioPlayer> player;
};

#endif
