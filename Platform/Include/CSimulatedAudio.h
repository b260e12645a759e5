#ifndef PLATFORM_CSIMULATEDAUDIO_H
#define PLATFORM_CSIMULATEDAUDIO_H

#include "CAudioBackend.h"

#include <map>
#include <mutex>
#include <string>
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
    // What a file decodes to, kept per path while the file stays as it was, so a
    // start does not read the file again.
    struct FileFacts {
        bool decodes = false;
        uint32_t lengthMSecs = 0;
        int64_t size = -1;
        int64_t modifiedSeconds = 0;
        int64_t modifiedNanoseconds = 0;
    };
    struct Sound {
        tAudioID id;
        tAudioInfo info; // without the path, which is *path
        const std::string* path;
        IEventListener* listener;
        uint32_t played; // milliseconds of the current pass
    };
    // Brings every sound to `now` and reports the ones that ended.  Lock held.
    void advanceTo(uint32_t now);
    Sound* find(tAudioID id);
    // The cached facts of a file, read again when its size or time changed; null
    // when it cannot be read.  Lock held.
    const std::map<std::string, FileFacts>::value_type* facts(const std::string& path);
    std::mutex lock;
    std::vector<Sound> sounds; // in start order
    std::vector<Sound> ended;  // scratch of advanceTo
    std::map<std::string, FileFacts> files;
    uint32_t lastTime;
    bool paused = false;
    tAudioVolume masterVolume = kAudioMaxVolume;
    int observer;
};

} // namespace Kavo
} // namespace Quendral

#endif
