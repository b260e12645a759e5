#ifndef PLATFORM_CAUDIOKOX_H
#define PLATFORM_CAUDIOKOX_H

#include "CAudioBackend.h"
#include "IEventListener.h"

#include <glibmm/ustring.h>

#include <memory>

namespace Quendral {
namespace Kavo {

// The platform audio module.  Two engines stand behind it:
//  - kBackendSdlMixer: SDL2_mixer (OGG and WAV) on SDL's audio thread;
//  - kBackendSimulated: no sound; each file "plays" for its decoded length on the
//    kernel clock (virtual or real) and is reported when that much time has passed.
// Both refuse a missing or undecodable file with kNoAudioID at once, report only
// natural ends, and use one process-wide id counter.
//
// The engine of a module is chosen when it is constructed: the one given, or the
// process default (SetDefaultBackend; SDL2_mixer unless the host or a test picks
// the simulated one).
class CAudioKox {
public:
    enum EBackend { kBackendSdlMixer, kBackendSimulated };

    static void SetDefaultBackend(EBackend backend);
    static EBackend GetDefaultBackend();

    // `listener` receives the reports of sounds started without a listener of their own.
    explicit CAudioKox(IEventListener* listener = nullptr);
    CAudioKox(EBackend backend, IEventListener* listener);
    ~CAudioKox();

    CAudioKox(const CAudioKox&) = delete;
    CAudioKox& operator=(const CAudioKox&) = delete;

    EBackend GetBackend() const { return backendKind; }

    // Starts `path`.  Volume 0..127, pan -127..127.  Flags: kAudioOptionLooped plays
    // until stopped (the payload is not read); kAudioOptionDoneMsgAfterComplete asks
    // for a kAudioCompletedEvent report when the sound ends by itself.  The priority
    // is recorded.  Returns the sound's id, or kNoAudioID when it cannot start.
    tAudioID StartAudio(const Glib::ustring& path, tAudioPriority priority, tAudioVolume volume, tAudioPan pan,
                        IEventListener* listener, tAudioPayload payload, tAudioOptionsFlags flags);
    // Stops the sound; it is not reported.  `suppressDoneMessage` is accepted for
    // callers that pass it; stopped sounds are never reported either way.
    void StopAudio(tAudioID id, bool suppressDoneMessage);
    void StopAllAudio();
    // Non-zero while the sound (or any sound) plays.
    uint32_t IsAudioPlaying(tAudioID id);
    uint32_t IsAudioPlaying();
    void SetAudioVolume(tAudioID id, tAudioVolume volume);
    void SetMasterVolume(tAudioVolume volume);
    // Recorded only; both engines start sounds on any free mixing channel.
    void SetPriorityPolicy(uint32_t policy);
    uint32_t GetPriorityPolicy() const { return priorityPolicy; }
    void PauseAudioSystem();
    void ResumeAudioSystem();

    // What a playing sound was started with; false when it does not play.
    bool GetAudioInfo(tAudioID id, tAudioInfo* info);

private:
    EBackend backendKind;
    IEventListener* defaultListener;
    uint32_t priorityPolicy = 0;
    std::shared_ptr<CAudioBackend> backend;
};

} // namespace Kavo
} // namespace Quendral

#endif
