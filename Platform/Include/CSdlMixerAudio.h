#ifndef PLATFORM_CSDLMIXERAUDIO_H
#define PLATFORM_CSDLMIXERAUDIO_H

#include "CAudioBackend.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Quendral {
namespace Kavo {

// The SDL2_mixer engine: OGG and WAV on kChannels mixing channels, chunks cached by
// path for the engine's life.  There is one per process (the mixer is global);
// modules share it through Acquire().  Opening initialises only SDL's audio
// subsystem (no window); when no audio device can be opened it plays silently on
// SDL's dummy driver (one line on standard error says so), and only when even that
// fails is every start refused.  The ALSA library's own messages are not printed.
//
// Natural ends arrive on SDL's audio thread through the channel-finished hook,
// which looks the channel up in the id-to-channel map under `mapLock` and reports
// the sound.  A halt marks the channel first, so the hook drops it unreported.
// SDL_mixer is never called while `mapLock` is held (the hook runs with SDL's
// audio lock taken and then takes `mapLock`).
class CSdlMixerAudio : public CAudioBackend {
public:
    static const int kChannels = 32;

    static std::shared_ptr<CSdlMixerAudio> Acquire();
    ~CSdlMixerAudio() override;

    bool IsOpen() const { return open; }

    tAudioID StartAudio(const std::string& path, tAudioPriority priority, tAudioVolume volume, tAudioPan pan,
                        IEventListener* listener, tAudioPayload payload, tAudioOptionsFlags flags) override;
    void StopAudio(tAudioID id) override;
    void StopAllAudio() override;
    bool IsAudioPlaying(tAudioID id) override;
    bool IsAudioPlaying() override;
    void SetAudioVolume(tAudioID id, tAudioVolume volume) override;
    void SetMasterVolume(tAudioVolume volume) override;
    void PauseAudioSystem() override;
    void ResumeAudioSystem() override;
    bool GetAudioInfo(tAudioID id, tAudioInfo* info) override;

private:
    CSdlMixerAudio();

    struct Channel {
        tAudioID id = kNoAudioID; // kNoAudioID: free
        IEventListener* listener = nullptr;
        tAudioInfo info;
        bool halted = false;
    };

    static bool openMixer(std::string& error);
    static void quietAlsa();
    static void channelFinished(int channel);
    void finished(int channel);
    Mix_Chunk* chunkFor(const std::string& path);
    int channelOf(tAudioID id); // mapLock held; -1 when not playing

    std::mutex apiLock; // one call at a time
    std::mutex mapLock; // channels
    std::vector<Channel> channels;
    std::map<std::string, Mix_Chunk*> chunks;
    bool open = false;
};

} // namespace Kavo
} // namespace Quendral

#endif
