#ifndef TOLVANE_AUDIOPLAYER_H
#define TOLVANE_AUDIOPLAYER_H

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/UI/SpeechOutput.h>

#include <IEventListener.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quendral {
namespace Kavo {
class CAudioKox;
}
} // namespace Quendral

namespace Glib {
class ustring;
}

namespace Tolvane {

// The engine's front end for sound; every game state owns one.
//
// Channels: one speech channel (single clips and play lists), one sound-effect
// channel, one music channel and 16 WAV channels for overlapping ".wav" sounds.
// Files are found in the search directories, the newest first.
//
// Each play call may hand over a delegate (owned by the player from then on).  It
// is called on the main thread, from update() or at once for a stop, with kind 2
// (completed) or 3 (stopped) and then released; play lists also call it with kind 1
// after each clip but the last.  stopAllAudio() releases delegates without calling
// them.  A sound that cannot start (missing file, empty name, a WAV name without
// the "wav" extension, no free WAV channel) is reported as completed at the next
// update(); a play-list clip that cannot start is skipped as if it had played.
//
// Everything runs on the main thread except AudioEventListener::Notify, which the
// platform calls on its audio thread: it only queues the finished sound's id, and
// update() matches the queued ids to the channels.
class AudioPlayer : public SpeechOutput {
public:
    typedef Event<void, const AudioEventArgs&> AudioEvent;
    typedef AudioEvent::BaseDelegate AudioDelegate;

    static constexpr int WAV_CHANNELS = 16;
    static constexpr uint32_t NO_AUDIO = 0xFFFFFFFF;

    // Channel parameters.
    static constexpr uint8_t SFX_PRIORITY = 51;
    static constexpr uint8_t SPEECH_PRIORITY = 101;
    static constexpr uint8_t MUSIC_PRIORITY = 201;
    static constexpr uint8_t WAV_PRIORITY = 201;
    static constexpr uint8_t FULL_VOLUME = 127;

    // The listener handed to the platform with every sound this player starts.
    class AudioEventListener : public Quendral::Kavo::IEventListener {
    public:
        explicit AudioEventListener(AudioPlayer* owner);
        ~AudioEventListener() override;

        // Audio thread: a kAudioCompletedEvent is queued for the owner (answer 1);
        // any other message is answered with 0.
        Quendral::Kavo::tEventStatus Notify(const Quendral::Kavo::CEventMessage& message) override;

        static const Quendral::Kavo::tEventType listenTo[1];

    private:
        AudioPlayer* owner;
    };

    AudioPlayer();
    virtual ~AudioPlayer();

    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // The platform audio module shared by all players, made on first use with the
    // process's default engine.
    static boost::shared_ptr<Quendral::Kavo::CAudioKox> getInstance();
    // Lets the module go (the next getInstance makes a new one).  For the host's
    // shutdown and for tests; no player may be playing through it.
    static void releaseInstance();

    // Appends a search directory (ending in "/"); later directories are tried first.
    void addAudioPath(const std::string& directory);
    const std::vector<std::string>& getAudioPaths() const { return audioPaths; }

    // Searches and starts `name`; the id, or NO_AUDIO when no directory yields it.
    uint32_t playAudio(const std::string& name, uint8_t priority, uint8_t volume, bool loop);

    void playSfx(BaseAudio::Type type, AudioDelegate* delegate = nullptr);
    void playSfx(int type, AudioDelegate* delegate = nullptr);
    void playSfx(const std::string& name, AudioDelegate* delegate = nullptr);
    void playSpeech(const std::string& name, AudioDelegate* delegate = nullptr);
    void playSpeechList(const std::vector<std::string>& names, AudioDelegate* delegate = nullptr);
    // The UI's speech: playSpeech, isSpeechPlaying and stopSpeech.
    void speak(const std::string& name) override { playSpeech(name); }
    bool isSpeaking() override { return isSpeechPlaying(); }
    void stopSpeaking() override { stopSpeech(); }
    void playNextSpeech();
    void playMusic(const std::string& name, bool loop, AudioDelegate* delegate = nullptr);
    void playWav(const std::string& name, bool loop, AudioDelegate* delegate = nullptr);
    // The lowest free WAV channel, or -1 when all 16 are taken.
    int findFreeWavChannel() const;

    void stopSfx();
    void stopSpeech();
    void stopMusic();
    void stopWavChannel(int channel);
    // Stops one platform sound if it plays; true when it did.
    bool stopAudio(uint32_t id);

    bool isSfxPlaying();
    bool isSpeechPlaying();
    // True while a speech end has been reported but update() has not yet told the
    // speech delegates: the channel is silent, yet a play list still owes its call.
    bool isSpeechEventPending();
    bool isMusicPlaying();
    bool isAudioPlaying();
    bool isAudioPlaying(uint32_t id);
    // The clip the speech channel plays, or "" when it plays nothing.
    std::string getCurrentSpeechFile();

    // Sets the class-wide music volume and changes this player's running music.
    void setMusicVolume(uint8_t volume);
    void pauseAllAudio();
    void resumeAllAudio();

    // Main thread, once per frame: dispatches what the platform reported.
    void update();
    // Dispatches one channel's pending event to its delegates.
    void onEvent(AudioEventArgs& slot, AudioEvent& event, bool& dispatching, bool& playing);
    // Audio thread (through the listener): queues a finished sound.
    void onAudioCompleted(uint32_t id);
    // Releases every delegate uncalled, forgets the play list and stops all sound.
    void stopAllAudio();

    // State, for tests and diagnostics.
    uint32_t getSpeechId() const { return speechId; }
    uint32_t getSfxId() const { return sfxId; }
    uint32_t getMusicId() const { return musicId; }
    uint32_t getWavId(int channel) const;
    bool isWavChannelTaken(int channel) const;
    int32_t getSpeechIndex() const { return speechIndex; }
    const std::vector<std::string>& getSpeechList() const { return speechList; }

    static uint8_t wavVolume;   // volume of every WAV start (80)
    static uint8_t musicVolume; // volume of every music start (60)

private:
    // Matches the queued reports to the channels' pending slots.
    void collectReports();
    void recordCompletion(uint32_t id);
    // Stops the channel's sound if it plays and dispatches kind 3 at once.
    bool stopChannel(uint32_t id, AudioEventArgs& slot, AudioEvent& event, bool& dispatching, bool& playing);
    void stopSpeechChannel();
    // Starts play-list clip `index`; one that cannot start counts as ended.
    void startSpeechClip(int32_t index);
    void recordSpeechEnd(int32_t index, uint32_t serial);
    void refuse(AudioDelegate* delegate);

    std::vector<std::string> audioPaths;
    // The path a start tries and its copy for the module, kept from start to start
    // so that starting a sound allocates nothing once they are long enough.
    std::string startPath;
    std::unique_ptr<Glib::ustring> startText;

    uint32_t wavIds[WAV_CHANNELS];
    bool wavPlaying[WAV_CHANNELS];
    uint32_t musicId = NO_AUDIO;
    bool musicPlaying = false;
    uint32_t speechId = NO_AUDIO;
    std::string currentSpeechFile;
    std::vector<std::string> speechList;
    int32_t speechIndex = -1;
    bool speechPlaying = false;
    uint32_t sfxId = NO_AUDIO;
    bool sfxPlaying = false;
    // Changed by every call that restarts or abandons the play list.
    uint32_t speechListSerial = 0;
    // The list index and list of the clip `speechId` plays.
    int32_t speechClipIndex = -1;
    uint32_t speechClipSerial = 0;

    AudioEvent wavEvents[WAV_CHANNELS];
    AudioEvent musicEvent, speechEvent, sfxEvent;
    // Delegates of WAV sounds that could not start; told "completed" at the next update.
    AudioEvent refusedEvent;

    bool wavDispatching[WAV_CHANNELS];
    bool musicDispatching = false, speechDispatching = false, sfxDispatching = false;
    bool refusedDispatching = false;

    AudioEventArgs wavPending[WAV_CHANNELS];
    AudioEventArgs musicPending, speechPending, sfxPending;
    AudioEventArgs refusedPending;

    AudioEventListener* listener;

    // Written by the audio thread, taken by the main thread.
    std::mutex reportLock;
    std::vector<uint32_t> reports;
    std::vector<uint32_t> takenReports; // collectReports' own, main thread only

    static boost::shared_ptr<Quendral::Kavo::CAudioKox> audioInstance;
};

} // namespace Tolvane

#endif
