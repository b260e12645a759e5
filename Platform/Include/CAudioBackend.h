#ifndef PLATFORM_CAUDIOBACKEND_H
#define PLATFORM_CAUDIOBACKEND_H

#include "IEventListener.h"

#include <string>

namespace Quendral {
namespace Kavo {

// What one sound was started with.
struct tAudioInfo {
    std::string path;
    tAudioPriority priority = 0;
    tAudioVolume volume = 0;
    tAudioPan pan = 0;
    tAudioPayload payload = 0;
    tAudioOptionsFlags flags = 0;
    bool looped = false;
    uint32_t lengthMSecs = 0; // decoded length of one pass
};

// The engine behind a CAudioKox.  Every operation is safe from any thread.
// Ids come from one process-wide counter, so two back ends never hand out the
// same id.
//
// Reports: when a sound started with kAudioOptionDoneMsgAfterComplete ends by
// itself, its listener (if it listens to kAudioCompletedEvent) gets one
// CAudioEventMessage on the back end's own thread.  A sound stopped through
// StopAudio or StopAllAudio is never reported, and once either returns no report
// for the stopped sounds is under way any more.
class CAudioBackend {
public:
    virtual ~CAudioBackend() {}

    // kNoAudioID at once for a missing or undecodable file or when no mixing
    // channel is free.
    virtual tAudioID StartAudio(const std::string& path, tAudioPriority priority, tAudioVolume volume, tAudioPan pan,
                                IEventListener* listener, tAudioPayload payload, tAudioOptionsFlags flags) = 0;
    virtual void StopAudio(tAudioID id) = 0;
    virtual void StopAllAudio() = 0;
    virtual bool IsAudioPlaying(tAudioID id) = 0;
    virtual bool IsAudioPlaying() = 0;
    virtual void SetAudioVolume(tAudioID id, tAudioVolume volume) = 0;
    virtual void SetMasterVolume(tAudioVolume volume) = 0;
    virtual void PauseAudioSystem() = 0;
    virtual void ResumeAudioSystem() = 0;
    virtual bool GetAudioInfo(tAudioID id, tAudioInfo* info) = 0;

    // The next id of the process-wide counter (never kNoAudioID).
    static tAudioID NextAudioID();
};

} // namespace Kavo
} // namespace Quendral

#endif
