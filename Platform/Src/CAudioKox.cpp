/*
 * Fronts one audio backend per CAudioKox object: a simulated backend made new for each object, or
 * the one CSdlMixerAudio::Acquire returns. The process-wide default picks the backend unless the
 * constructor names one. Calls are passed through, with a null listener replaced by the object's
 * default listener and playing states turned into 1 or 0. Destroying the object stops all audio on
 * its backend.
 */
#include "CAudioKox.h"

#include "CSdlMixerAudio.h"
#include "CSimulatedAudio.h"

#include <atomic>

namespace Quendral {
namespace Kavo {

namespace {
// Atomic, so the default can be changed from any thread.
std::atomic<int> defaultBackend{CAudioKox::kBackendSdlMixer};
}

void CAudioKox::SetDefaultBackend(EBackend backend)
{
    defaultBackend.store(backend);
}

CAudioKox::EBackend CAudioKox::GetDefaultBackend()
{
    return static_cast<EBackend>(defaultBackend.load());
}

// Delegates, so the default is read once here; later SetDefaultBackend calls do not change this
// object.
CAudioKox::CAudioKox(IEventListener* listener) : CAudioKox(GetDefaultBackend(), listener) {}

CAudioKox::CAudioKox(EBackend kind, IEventListener* listener) : backendKind(kind), defaultListener(listener)
{
    if (kind == kBackendSimulated) {
        backend = std::make_shared<CSimulatedAudio>();
    } else {
        backend = CSdlMixerAudio::Acquire();
    }
}

CAudioKox::~CAudioKox()
{
    // Sounds of this module must not report to listeners that may be gone.
    backend->StopAllAudio();
}

tAudioID CAudioKox::StartAudio(const Glib::ustring& path, tAudioPriority priority, tAudioVolume volume, tAudioPan pan,
                               IEventListener* listener, tAudioPayload payload, tAudioOptionsFlags flags)
{
    if (listener == nullptr) {
        listener = defaultListener;
    }
    return backend->StartAudio(path.raw(), priority, volume, pan, listener, payload, flags);
}

// The second argument is ignored, because the backend takes only the id.
void CAudioKox::StopAudio(tAudioID id, bool)
{
    backend->StopAudio(id);
}

void CAudioKox::StopAllAudio()
{
    backend->StopAllAudio();
}

uint32_t CAudioKox::IsAudioPlaying(tAudioID id)
{
    return backend->IsAudioPlaying(id) ? 1u : 0u;
}

uint32_t CAudioKox::IsAudioPlaying()
{
    return backend->IsAudioPlaying() ? 1u : 0u;
}

void CAudioKox::SetAudioVolume(tAudioID id, tAudioVolume volume)
{
    backend->SetAudioVolume(id, volume);
}

void CAudioKox::SetMasterVolume(tAudioVolume volume)
{
    backend->SetMasterVolume(volume);
}

void CAudioKox::SetPriorityPolicy(uint32_t policy)
{
    // Only stored; nothing in this file passes it to the backend.
    priorityPolicy = policy;
}

void CAudioKox::PauseAudioSystem()
{
    backend->PauseAudioSystem();
}

void CAudioKox::ResumeAudioSystem()
{
    backend->ResumeAudioSystem();
}

bool CAudioKox::GetAudioInfo(tAudioID id, tAudioInfo* info)
{
    return backend->GetAudioInfo(id, info);
}

} // namespace Kavo
} // namespace Quendral
