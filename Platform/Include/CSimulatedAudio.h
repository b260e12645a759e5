#ifndef PLATFORM_CSIMULATEDAUDIO_H
#define PLATFORM_CSIMULATEDAUDIO_H

#include "CAudioBackend.h"

#include <mutex>
#include <vector>

namespace Quendral {
namespace Kavo {

// An audio engine without sound, on the kernel clock: a file "plays" for its
// decoded length and is reported when that much clock time has passed.  Time is
// taken into account whenever the virtual clock moves (reports then come on the
// thread that moved it) and at every call.  Paused time does not count.
class CSimulatedAudio : public CAudioBackend {
public:
    static const int kChannels = 32;

    CSimulatedAudio();
    ~CSimulatedAudio() override;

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

    tAudioVolume GetMasterVolume();

private:
    struct Sound {
        tAudioID id;
        tAudioInfo info;
        IEventListener* listener;
        uint32_t played; // milliseconds of the current pass
    };

    // Brings every sound to `now` and reports the ones that ended.  Lock held.
    void advanceTo(uint32_t now);
    Sound* find(tAudioID id);

    std::mutex lock;
    std::vector<Sound> sounds; // in start order
    uint32_t lastTime;
    bool paused = false;
    tAudioVolume masterVolume = kAudioMaxVolume;
    int observer;
};

} // namespace Kavo
} // namespace Quendral

#endif
