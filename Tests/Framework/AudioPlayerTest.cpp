// The audio player on the simulated module and the virtual clock.

#include "PlayerFixture.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/MissingAssets.h>

#include <CAudioEventMessage.h>
#include <CKernelKox.h>

#include <cstdlib>

using namespace Quendral::Kavo;
using namespace Tolvane;

namespace {

typedef std::vector<Call> Calls;

// The size check comes first so the compare offset cannot underflow. An empty tail always matches.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class AudioPlayerTest : public PlayerTest {};

} // namespace

// Each Call reads as delegate, kind, item index and list length. Every finished item before the
// last reports kind 1 with its index, and the last item reports kind 2.
TEST_F(AudioPlayerTest, ThreeClipListReportsEachItemThenCompletes)
{
    wav("WV2_BN0001.ogg", 100);
    wav("WV2_BN0002.ogg", 200);
    wav("WV2_BN0003.ogg", 100);
    player->playSpeechList({"WV2_BN0001.ogg", "WV2_BN0002.ogg", "WV2_BN0003.ogg"}, d("d"));
    EXPECT_EQ(player->getSpeechIndex(), 0);
    uint32_t first = player->getSpeechId();
    EXPECT_TRUE(endsWith(info(first).path, "audio/WV2_BN0001.ogg"));
    EXPECT_EQ(info(first).priority, 101);
    EXPECT_EQ(info(first).volume, 127);
    EXPECT_EQ(player->getCurrentSpeechFile(), "WV2_BN0001.ogg");

    // The 100 ms first clip is not reported after 99 ms and is reported as soon as the remaining 1
    // ms passes.
    frame(99);
    EXPECT_TRUE(log.empty());
    frame(1); // clip 0 ends: reported, and clip 1 starts in the same frame
    EXPECT_EQ(takeLog(), (Calls{{"d", 1, 0, 3}}));
    EXPECT_EQ(player->getSpeechIndex(), 1);
    EXPECT_TRUE(endsWith(info(player->getSpeechId()).path, "WV2_BN0002.ogg"));

    frame(199);
    EXPECT_TRUE(log.empty());
    frame(1);
    EXPECT_EQ(takeLog(), (Calls{{"d", 1, 1, 3}}));
    // The third clip is the last, so its end gives a completion (kind 2) with index 2 instead of a
    // next-item. After that nothing else arrives, for three calls in all.
    frame(100);
    EXPECT_EQ(takeLog(), (Calls{{"d", 2, 2, 3}}));
    frame(1000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(recorder("d").calls, 3);
}

TEST_F(AudioPlayerTest, AnEndedClipIsPendingUntilTheNextUpdate)
{
    wav("a.ogg", 100);
    wav("b.ogg", 100);
    player->playSpeechList({"a.ogg", "b.ogg"}, d("d"));
    EXPECT_FALSE(player->isSpeechEventPending());
    // The clock passes the first clip's end; update() has not run yet.
    CKernelKox::AdvanceVirtualTime(100);
    EXPECT_FALSE(player->isSpeechPlaying());
    EXPECT_TRUE(player->isSpeechEventPending());
    EXPECT_TRUE(log.empty()) << "asking does not dispatch";
    // The same update() dispatches the next-item and starts b, so speech is playing again right
    // after it.
    player->update();
    EXPECT_EQ(takeLog(), (Calls{{"d", 1, 0, 2}}));
    EXPECT_TRUE(player->isSpeechPlaying());
    EXPECT_FALSE(player->isSpeechEventPending());
    CKernelKox::AdvanceVirtualTime(100);
    EXPECT_TRUE(player->isSpeechEventPending());
    player->update();
    EXPECT_EQ(takeLog(), (Calls{{"d", 2, 1, 2}}));
    EXPECT_FALSE(player->isSpeechEventPending());

    // A clip that cannot start is pending at once; a stop is told at once.
    player->playSpeech("missing.ogg", d("m"));
    EXPECT_TRUE(player->isSpeechEventPending());
    player->update();
    // A single playSpeech counts as a list of one, so the failed start completes with index 0 and
    // length 1.
    EXPECT_EQ(takeLog(), (Calls{{"m", 2, 0, 1}}));
    player->playSpeech("a.ogg", d("s"));
    CKernelKox::AdvanceVirtualTime(50);
    // A stop 50 ms into the 100 ms clip is reported as kind 3 inside stopSpeech, without any
    // update, and leaves nothing pending.
    player->stopSpeech();
    EXPECT_EQ(takeLog(), (Calls{{"s", 3, 0, 1}}));
    EXPECT_FALSE(player->isSpeechEventPending());
}

TEST_F(AudioPlayerTest, ListItemThatCannotStartIsSkippedAsIfPlayed)
{
    struct Case {
        const char* what;
        std::vector<std::string> list;
        Calls expected;
    } cases[] = {
        {"missing middle", {"a.ogg", "missing.ogg", "c.ogg"}, {{"d", 1, 0, 3}, {"d", 1, 1, 3}, {"d", 2, 2, 3}}},
        {"missing first", {"missing.ogg", "a.ogg"}, {{"d", 1, 0, 2}, {"d", 2, 1, 2}}},
        {"missing last", {"a.ogg", ""}, {{"d", 1, 0, 2}, {"d", 2, 1, 2}}},
        {"all missing", {"x.ogg", "y.ogg"}, {{"d", 1, 0, 2}, {"d", 2, 1, 2}}},
        {"empty list", {}, {{"d", 2, 0, 0}}},
    };
    // In each case, an item that cannot start still gets its own report, so indices run 0 to n-1
    // as if every clip had played. An empty name counts as missing, and an empty list completes at
    // once with index 0 and length 0.
    wav("a.ogg", 100);
    wav("c.ogg", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->playSpeechList(c.list, d("d"));
        // Forty 10 ms frames give 400 ms, longer than any list here needs. takeLog returns and
        // clears the log, so each case starts empty.
        for (int i = 0; i < 40; ++i) {
            frame(10);
        }
        EXPECT_EQ(takeLog(), c.expected);
    }
}

TEST_F(AudioPlayerTest, SoundThatCannotStartCompletesAtNextUpdate)
{
    wav("Bark_Sfx.wav", 100);
    typedef AudioPlayer::AudioDelegate* D;
    struct Case {
        const char* what;
        int count; // the play list's length (speech only)
        std::function<void(AudioPlayer&, D)> play;
    } cases[] = {
        {"missing effect", 0, [](AudioPlayer& p, D x) { p.playSfx("nope.ogg", x); }},
        {"effect type 7", 0, [](AudioPlayer& p, D x) { p.playSfx(7, x); }},
        {"missing music", 0, [](AudioPlayer& p, D x) { p.playMusic("nope.ogg", true, x); }},
        {"missing speech", 1, [](AudioPlayer& p, D x) { p.playSpeech("nope.ogg", x); }},
        {"empty speech", 1, [](AudioPlayer& p, D x) { p.playSpeech("", x); }},
        {"missing wav", 0, [](AudioPlayer& p, D x) { p.playWav("nope.wav", false, x); }},
        {"wav named .ogg", 0, [](AudioPlayer& p, D x) { p.playWav("Bark_Sfx.ogg", false, x); }},
        {"upper-case WAV", 0, [](AudioPlayer& p, D x) { p.playWav("Bark_Sfx.WAV", false, x); }},
        {"parent folder", 0, [](AudioPlayer& p, D x) { p.playSfx("../audio/Bark_Sfx.wav", x); }},
        {"absolute path", 0, [this](AudioPlayer& p, D x) { p.playSfx(builtIn() + "Bark_Sfx.wav", x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every refused start stays silent inside the play call and completes (kind 2) only at the
        // next update. frame(1000) then shows it is reported exactly once.
        c.play(*player, d(c.what));
        EXPECT_TRUE(log.empty());
        player->update();
        // Only speech reports a length of 1, since playSpeech forms a one-item list; the other
        // channels report 0.
        EXPECT_EQ(takeLog(), (Calls{{c.what, 2, 0, c.count}}));
        frame(1000);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_FALSE(player->isAudioPlaying());
    // After all the cases nothing is left playing, and wav channel 0 is free again.
    EXPECT_EQ(player->findFreeWavChannel(), 0);
}

TEST_F(AudioPlayerTest, SearchTriesTheNewestDirectoryFirst)
{
    TempDir download;
    std::string downloaded = download.sub("audio");
    wav("both.ogg", 100);
    wav("both.ogg", 100, downloaded);
    wav("builtin.ogg", 100);
    wav("downloaded.ogg", 100, downloaded);
    player->addAudioPath(downloaded);
    // Paths are listed oldest first, yet a name present in both folders is found in the downloaded
    // one added last.
    ASSERT_EQ(player->getAudioPaths(), (std::vector<std::string>{builtIn(), downloaded}));

    EXPECT_EQ(info(player->playAudio("both.ogg", 1, 1, false)).path, downloaded + "both.ogg");
    EXPECT_EQ(info(player->playAudio("builtin.ogg", 1, 1, false)).path, builtIn() + "builtin.ogg");
    EXPECT_EQ(info(player->playAudio("downloaded.ogg", 1, 1, false)).path, downloaded + "downloaded.ogg");

    Debug::setReporting(true);
    Debug::resetFailedAssertions();
    MissingAssets::clear();
    // A name found nowhere fails one debug assertion and records one missing asset, named with the
    // built-in folder's path, the first in the list.
    EXPECT_EQ(player->playAudio("nowhere.ogg", 1, 1, false), AudioPlayer::NO_AUDIO);
    EXPECT_EQ(Debug::getFailedAssertionCount(), 1u);
    EXPECT_EQ(MissingAssets::reported(),
              std::vector<std::string>{"could not load the sound " + builtIn() + "nowhere.ogg"});
    MissingAssets::clear();
    EXPECT_NE(Debug::getLastFailedAssertion().find("Could not find audio nowhere.ogg"), std::string::npos);
    EXPECT_EQ(player->playAudio("", 1, 1, false), AudioPlayer::NO_AUDIO);
    EXPECT_EQ(Debug::getFailedAssertionCount(), 1u); // an empty name is not reported
    Debug::setReporting(false);
}

TEST_F(AudioPlayerTest, TwoEffectsInOneFrame)
{
    wav("h_SX_SelectSfx_6.ogg", 100);
    wav("h_KROM_LimitSfx_6.ogg", 150);
    player->playSfx(BaseAudio::SELECT, d("first"));
    player->playSfx(BaseAudio::LIMIT, d("second"));
    // The first is stopped and told so before the second starts.
    EXPECT_EQ(takeLog(), (Calls{{"first", 3, 0, 0}}));
    tAudioInfo limit = info(player->getSfxId());
    EXPECT_TRUE(endsWith(limit.path, "h_KROM_LimitSfx_6.ogg"));
    EXPECT_EQ(limit.priority, 51);
    EXPECT_EQ(limit.volume, 127);
    EXPECT_FALSE(limit.looped);
    EXPECT_TRUE(player->isSfxPlaying());
    frame(149);
    EXPECT_TRUE(log.empty());
    frame(1);
    EXPECT_EQ(takeLog(), (Calls{{"second", 2, 0, 0}}));
    EXPECT_FALSE(player->isSfxPlaying());

    // An end reported but not yet dispatched goes to the delegates it belongs to.
    player->playSfx(BaseAudio::SELECT, d("third"));
    CKernelKox::AdvanceVirtualTime(100);
    // The third effect ended 100 ms in, but no update has run yet. Starting fourth dispatches that
    // end to third as a completion rather than a stop, and fourth keeps only its own end.
    player->playSfx(BaseAudio::LIMIT, d("fourth"));
    EXPECT_EQ(takeLog(), (Calls{{"third", 2, 0, 0}}));
    frame(150);
    EXPECT_EQ(takeLog(), (Calls{{"fourth", 2, 0, 0}}));
}

TEST_F(AudioPlayerTest, StopsFromInsideDelegates)
{
    wav("fx.ogg", 100);
    wav("a.ogg", 100);
    wav("b.ogg", 100);

    // Two effects started from an effect's own delegate: the second stop dispatches
    // nothing, and both new delegates hear the second effect's end together.
    recorder("outer").then = [this](const AudioEventArgs&) {
        player->playSfx("fx.ogg", d("new1"));
        player->playSfx("fx.ogg", d("new2"));
    };
    player->playSfx("fx.ogg", d("outer"));
    frame(100);
    EXPECT_EQ(takeLog(), (Calls{{"outer", 2, 0, 0}}));
    // new2's start took the slot from new1 without a report. When that effect ends, both delegates
    // are called, new1 first.
    frame(100);
    EXPECT_EQ(takeLog(), (Calls{{"new1", 2, 0, 0}, {"new2", 2, 0, 0}}));

    // A list stopped from its own next-item delegate goes no further; the delegate
    // stays registered for the channel's next event.
    recorder("list").then = [this](const AudioEventArgs& a) {
        if (a.kind == AudioEventArgs::NEXT_ITEM) {
            player->stopSpeech();
        }
    };
    player->playSpeechList({"a.ogg", "b.ogg"}, d("list"));
    frame(100);
    EXPECT_EQ(takeLog(), (Calls{{"list", 1, 0, 2}}));
    // Stopping inside the NEXT_ITEM callback resets the index to -1, and b never starts.
    EXPECT_EQ(player->getSpeechIndex(), -1);
    frame(500);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(player->isSpeechPlaying());
    player->playSpeech("b.ogg", d("single"));
    frame(100);
    // list's delegate is still registered, so it hears single's completion before single does, as
    // index 0 of a list of 1.
    EXPECT_EQ(takeLog(), (Calls{{"list", 2, 0, 1}, {"single", 2, 0, 1}}));

    // A completed speech's delegate that plays the next speech: the new delegate
    // hears only the new clip's end.
    recorder("chain").then = [this](const AudioEventArgs&) { player->playSpeech("b.ogg", d("next")); };
    player->playSpeech("a.ogg", d("chain"));
    frame(100);
    EXPECT_EQ(takeLog(), (Calls{{"chain", 2, 0, 1}}));
    frame(100);
    EXPECT_EQ(takeLog(), (Calls{{"next", 2, 0, 1}}));
}

TEST_F(AudioPlayerTest, StoppingTellsAtOnceAndOnlyWhatStillPlays)
{
    wav("a.ogg", 100);
    wav("b.ogg", 100);
    wav("m.ogg", 100);

    player->playSpeechList({"a.ogg", "b.ogg"}, d("list"));
    player->stopSpeech();
    // Stopping a list before any clip ends reports kind 3 with index 0 and length 2.
    EXPECT_EQ(takeLog(), (Calls{{"list", 3, 0, 2}}));
    EXPECT_EQ(player->getSpeechIndex(), -1);
    frame(500);
    EXPECT_TRUE(log.empty());

    // Ended, reported, not yet dispatched: the stop has nothing to stop and the end
    // is delivered as a completion, also for a list that will not go on.
    player->playSpeech("a.ogg", d("single"));
    CKernelKox::AdvanceVirtualTime(100);
    player->stopSpeech();
    EXPECT_TRUE(log.empty());
    player->update();
    EXPECT_EQ(takeLog(), (Calls{{"single", 2, 0, 1}}));

    player->playSpeechList({"a.ogg", "b.ogg"}, d("cut"));
    CKernelKox::AdvanceVirtualTime(100);
    player->stopSpeech();
    EXPECT_TRUE(log.empty());
    player->update();
    // The completion keeps the list's length of 2, but the list ends at item 0.
    EXPECT_EQ(takeLog(), (Calls{{"cut", 2, 0, 2}}));
    frame(500);
    EXPECT_TRUE(log.empty());

    player->playMusic("m.ogg", true, d("music"));
    frame(1000);
    EXPECT_TRUE(player->isMusicPlaying());
    player->stopMusic();
    EXPECT_EQ(takeLog(), (Calls{{"music", 3, 0, 0}}));
    // With nothing playing, a second stopMusic reports nothing.
    player->stopMusic();
    EXPECT_TRUE(log.empty());
}

TEST_F(AudioPlayerTest, SixteenWavChannels)
{
    wav("Bark_Sfx.wav", 100);
    wav("loop.wav", 50);
    player->playWav("loop.wav", true, d("w0"));
    player->playWav("loop.wav", true, d("w1"));
    // wavVolume is a static read when a wav starts. 33 applies only to channel 2, and later
    // channels start at 80.
    AudioPlayer::wavVolume = 33;
    player->playWav("Bark_Sfx.wav", true, d("w2"));
    AudioPlayer::wavVolume = 80;
    tAudioInfo bark = info(player->getWavId(2));
    EXPECT_TRUE(endsWith(bark.path, "Bark_Sfx.wav"));
    EXPECT_EQ(bark.priority, 201);
    EXPECT_EQ(bark.volume, 33);
    EXPECT_TRUE(bark.looped);

    // Channels 3 to 15 fill the remaining slots of sixteen, so no free channel is left (-1).
    for (int i = 3; i < 16; ++i) {
        player->playWav("loop.wav", true, d("w" + std::to_string(i)));
    }
    EXPECT_EQ(player->findFreeWavChannel(), -1);
    testing::internal::CaptureStdout();
    // With no free channel the refusal is printed to stdout. Like other refused starts, it
    // completes only at the next frame.
    player->playWav("Extra.wav", false, d("w16"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No free wav channel for: Extra.wav\n");
    EXPECT_TRUE(log.empty());
    frame(1000);
    EXPECT_EQ(takeLog(), (Calls{{"w16", 2, 0, 0}}));

    // The stop reports kind 3 to w5 and frees exactly slot 5, which the next playWav takes.
    player->stopWavChannel(5);
    EXPECT_EQ(takeLog(), (Calls{{"w5", 3, 0, 0}}));
    EXPECT_EQ(player->findFreeWavChannel(), 5);
    player->playWav("Bark_Sfx.wav", false, nullptr);
    EXPECT_TRUE(player->isWavChannelTaken(5));
    // An end on a channel without delegates frees it at the next update, silently.
    frame(99);
    EXPECT_TRUE(player->isWavChannelTaken(5));
    frame(1);
    EXPECT_FALSE(player->isWavChannelTaken(5));
    EXPECT_TRUE(log.empty());
    player->stopWavChannel(99); // no such channel: ignored
}

TEST_F(AudioPlayerTest, StopAllAudioReleasesDelegatesUncalled)
{
    wav("a.ogg", 100);
    wav("b.ogg", 100);
    wav("x.wav", 100);
    struct Counted : AudioPlayer::AudioDelegate {
        explicit Counted(int* alive) : alive(alive) { ++*alive; }
        ~Counted() override { --*alive; }
        // Fails the test if called and counts live instances. stopAllAudio must therefore destroy
        // all five delegates without calling any of them.
        void operator()(const AudioEventArgs&) override { ADD_FAILURE() << "called"; }
        int* alive;
    };
    int alive = 0;
    player->playSpeechList({"a.ogg", "b.ogg"}, new Counted(&alive));
    player->playWav("x.wav", true, new Counted(&alive));
    player->playMusic("a.ogg", false, new Counted(&alive));
    player->playSfx("b.ogg", new Counted(&alive));
    player->playWav("y.ogg", false, new Counted(&alive)); // refused, waiting for the next update
    EXPECT_EQ(alive, 5);
    CKernelKox::AdvanceVirtualTime(100); // the first clip ends, not yet dispatched
    uint32_t speechId = player->getSpeechId();

    player->stopAllAudio();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(player->getWavId(0), AudioPlayer::NO_AUDIO);
    EXPECT_FALSE(player->isWavChannelTaken(0));
    // The speech id is kept while the list and index are cleared. The clip that ended without
    // dispatch does not start b during the 500 ms of frames that follow.
    EXPECT_EQ(player->getSpeechId(), speechId);
    EXPECT_TRUE(player->getSpeechList().empty());
    EXPECT_EQ(player->getSpeechIndex(), -1);
    EXPECT_FALSE(player->isAudioPlaying());
    for (int i = 0; i < 50; ++i) {
        frame(10);
    }
    EXPECT_FALSE(player->isAudioPlaying()); // the list did not go on
}

TEST_F(AudioPlayerTest, MusicVolumeAndOtherMessages)
{
    wav("wv2_mus_house.ogg", 100);
    player->playMusic("wv2_mus_house.ogg", true, d("music"));
    EXPECT_EQ(info(player->getMusicId()).volume, 60);
    EXPECT_TRUE(info(player->getMusicId()).looped);
    player->setMusicVolume(20);
    EXPECT_EQ(info(player->getMusicId()).volume, 20);
    // The second player's music starts at 20, so the music volume is shared between player
    // instances.
    AudioPlayer other;
    other.playMusic("wv2_mus_house.ogg", false, nullptr);
    EXPECT_EQ(info(other.getMusicId()).volume, 20);
    player->setMusicVolume(60);

    // Only completion reports count.
    AudioPlayer::AudioEventListener listener(player.get());
    // A message whose type is not kAudioCompletedEvent is passed on with kEventStatusOK. A
    // completion for an unknown id is consumed but dispatches nothing.
    EXPECT_EQ(listener.Notify(CAudioEventMessage(0x10000402, player->getMusicId(), 0)), kEventStatusOK);
    EXPECT_EQ(listener.Notify(CAudioEventMessage(kAudioCompletedEvent, 12345678, 0)), kEventStatusOKConsumed);
    player->update();
    EXPECT_TRUE(log.empty());
    // The completion for the music id is delivered only by the next update().
    EXPECT_EQ(listener.Notify(CAudioEventMessage(kAudioCompletedEvent, player->getMusicId(), 0)),
              kEventStatusOKConsumed);
    player->update();
    EXPECT_EQ(takeLog(), (Calls{{"music", 2, 0, 0}}));
}

// A program that plays a sound and ends without releasing the audio module: the module,
// held by a static, goes last, after the platform's own process-wide services, and must
// still end cleanly (a double free here once aborted every such program at exit).
TEST_F(AudioPlayerTest, AProgramThatExitsWithASoundPlayingEndsCleanly)
{
    // The threadsafe death-test style runs the statement in a freshly started copy of the test
    // binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    wav("WV2_BN0001.ogg", 1000);
    EXPECT_EXIT(
        {
            player->playSpeech("WV2_BN0001.ogg", d("d"));
            frame(10);
            if (!player->isSpeechPlaying()) {
                // The 3 exit code separates a speech that failed to start from the clean path.
                // std::exit(0) runs static destructors, and that is where the audio module is
                // released last.
                std::_Exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
