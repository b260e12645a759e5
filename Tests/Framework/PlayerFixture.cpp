/*
 * Shared helpers for the audio player tests. Recorder objects are the targets of the delegates the
 * tests hand to the player: each call is appended to the fixture's log under the recorder's name
 * and then passed to an optional callback. PlayerTest's SetUp points the title at a single
 * temporary folder, empties its built-in audio folder, starts the virtual clock at 5000 and builds
 * a fresh AudioPlayer on the engine chosen in the constructor; TearDown puts the SDL mixer engine
 * and the real clock back. Tests then play through d() delegates, move time with frame(), and read
 * the calls back with takeLog().
 */
#include "PlayerFixture.h"
#include "TitleFolder.h"

#include <CKernelKox.h>
#include <CSystemData.h>

#include <Tolvane/Foundation/System.h>

#include <cstdlib>
#include <ostream>

using namespace Quendral::Kavo;
using namespace Tolvane;

std::ostream& operator<<(std::ostream& out, const Call& c)
{
    return out << "{" << c.who << " " << c.kind << "," << c.index << "," << c.count << "}";
}

void Recorder::on(const AudioEventArgs& args)
{
    ++calls;
    log->push_back({name, args.kind, args.index, args.count});
    if (then) {
        then(args);
    }
}

const std::string& titleFolder()
{
    // Made once; each fixture points the title at it.
    static TempDir title;
    // The static initializer runs the lambda once, so the audio subfolder is made only on the
    // first call.
    static bool made = [] {
        title.sub("audio");
        return true;
    }();
    (void)made;
    return title.path();
}

void PlayerTest::SetUp()
{
    useTitleFolder(titleFolder());
    ASSERT_EQ(System::getPath(), titleFolder());
    // Quoted with single quotes so the shell takes the path as one word; the folder is removed and
    // made again empty for each test.
    std::string clear = "rm -rf '" + builtIn() + "' && mkdir -p '" + builtIn() + "'";
    ASSERT_EQ(std::system(clear.c_str()), 0);
    // The last argument 0 keeps a value already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0); // as CTest sets it, when run by hand
    CKernelKox::EnableVirtualClock(true);
    CKernelKox::SetVirtualTime(5000);
    AudioPlayer::releaseInstance();
    CAudioKox::SetDefaultBackend(backend);
    player.reset(new AudioPlayer());
}

void PlayerTest::TearDown()
{
    player.reset();
    AudioPlayer::releaseInstance();
    CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
    CKernelKox::EnableVirtualClock(false);
}

void PlayerTest::wav(const std::string& name, uint32_t msecs, const std::string& folder)
{
    writeWav((folder.empty() ? builtIn() : folder) + name, msecs);
}

Recorder& PlayerTest::recorder(const std::string& who)
{
    // recorders is a deque, so emplace_back leaves existing recorders where they are and pointers
    // held by earlier delegates stay valid.
    for (Recorder& r : recorders) {
        if (r.getName() == who) {
            return r;
        }
    }
    recorders.emplace_back(&log, who);
    return recorders.back();
}

AudioPlayer::AudioDelegate* PlayerTest::d(const std::string& who)
{
    // Each call makes a new delegate; several delegates can point at the same recorder.
    return new AudioPlayer::AudioEvent::MethodDelegate<Recorder>(&recorder(who), &Recorder::on);
}

void PlayerTest::frame(uint32_t msecs)
{
    CKernelKox::AdvanceVirtualTime(msecs);
    player->update();
}

std::vector<Call> PlayerTest::takeLog()
{
    std::vector<Call> taken;
    // Swapping hands back the calls so far and leaves the log empty for the next check.
    taken.swap(log);
    return taken;
}

tAudioInfo PlayerTest::info(uint32_t id)
{
    tAudioInfo result;
    // On a failed lookup the test is marked failed and the default tAudioInfo is returned.
    EXPECT_TRUE(AudioPlayer::getInstance()->GetAudioInfo(id, &result)) << "sound " << id << " does not play";
    return result;
}
