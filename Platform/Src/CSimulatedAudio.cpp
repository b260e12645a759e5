#include "CSimulatedAudio.h"

#include "CAudioEventMessage.h"
#include "CAudioFileInfo.h"
#include "CKernelKox.h"

#include <algorithm>

#include <sys/stat.h>

namespace Quendral {
namespace Kavo {

CSimulatedAudio::CSimulatedAudio() : lastTime(CKernelKox::ElapsedMSecs())
{
    sounds.reserve(kChannels);
    ended.reserve(kChannels);
    observer = CKernelKox::AddTimeObserver([this](uint32_t now) {
        std::lock_guard<std::mutex> guard(lock);
        advanceTo(now);
    });
}

CSimulatedAudio::~CSimulatedAudio()
{
    CKernelKox::RemoveTimeObserver(observer);
}

void CSimulatedAudio::advanceTo(uint32_t now)
{
    uint32_t delta = now - lastTime; // wraps
    lastTime = now;
    if (paused || delta >= 0x80000000u) {
        delta = 0; // paused, or the clock was set back
    }
    // Sounds that end within this step, in the order they end (ties in start order).
    ended.clear();
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (it->info.looped) {
            ++it;
            continue;
        }
        uint32_t left = it->info.lengthMSecs - it->played;
        if (delta >= left) {
            Sound s = *it;
            s.played = left; // when in the step it ended
            size_t at = ended.size();
            ended.push_back(s);
            for (; at > 0 && ended[at - 1].played > s.played; --at) {
                ended[at] = ended[at - 1];
            }
            ended[at] = s;
            it = sounds.erase(it);
        } else {
            it->played += delta;
            ++it;
        }
    }
    for (const Sound& s : ended) {
        if ((s.info.flags & kAudioOptionDoneMsgAfterComplete) != 0 && s.listener != nullptr &&
            s.listener->ListensTo(kAudioCompletedEvent)) {
            // Under the lock, so a stop that returned has no report under way.
            s.listener->Notify(CAudioEventMessage(kAudioCompletedEvent, s.id, s.info.payload));
        }
    }
}

CSimulatedAudio::Sound* CSimulatedAudio::find(tAudioID id)
{
    for (Sound& s : sounds) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

const std::map<std::string, CSimulatedAudio::FileFacts>::value_type* CSimulatedAudio::facts(const std::string& path)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return nullptr;
    }
    auto found = files.find(path);
    if (found == files.end()) {
        found = files.emplace(path, FileFacts()).first;
    }
    FileFacts& f = found->second;
    if (f.size != static_cast<int64_t>(status.st_size) ||
        f.modifiedSeconds != static_cast<int64_t>(status.st_mtim.tv_sec) ||
        f.modifiedNanoseconds != static_cast<int64_t>(status.st_mtim.tv_nsec)) {
        CAudioFileInfo file;
        f.decodes = file.Read(path);
        f.lengthMSecs = file.GetLengthMSecs();
        f.size = static_cast<int64_t>(status.st_size);
        f.modifiedSeconds = static_cast<int64_t>(status.st_mtim.tv_sec);
        f.modifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
    }
    return f.decodes ? &*found : nullptr;
}

tAudioID CSimulatedAudio::StartAudio(const std::string& path, tAudioPriority priority, tAudioVolume volume,
                                     tAudioPan pan, IEventListener* listener, tAudioPayload payload,
                                     tAudioOptionsFlags flags)
{
    std::lock_guard<std::mutex> guard(lock);
    const auto* file = facts(path);
    if (file == nullptr) {
        return kNoAudioID;
    }
    advanceTo(CKernelKox::ElapsedMSecs());
    if (sounds.size() >= static_cast<size_t>(kChannels)) {
        return kNoAudioID;
    }
    Sound s;
    s.id = NextAudioID();
    s.path = &file->first;
    s.info.priority = priority;
    s.info.volume = std::min(volume, kAudioMaxVolume);
    s.info.pan = pan;
    s.info.payload = payload;
    s.info.flags = flags;
    s.info.looped = (flags & kAudioOptionLooped) != 0;
    s.info.lengthMSecs = file->second.lengthMSecs;
    s.listener = listener;
    s.played = 0;
    sounds.push_back(s);
    return s.id;
}

void CSimulatedAudio::StopAudio(tAudioID id)
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(), [id](const Sound& s) { return s.id == id; }),
                 sounds.end());
}

void CSimulatedAudio::StopAllAudio()
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    sounds.clear();
}

bool CSimulatedAudio::IsAudioPlaying(tAudioID id)
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    return find(id) != nullptr;
}

bool CSimulatedAudio::IsAudioPlaying()
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    return !sounds.empty();
}

void CSimulatedAudio::SetAudioVolume(tAudioID id, tAudioVolume volume)
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    if (Sound* s = find(id)) {
        s->info.volume = std::min(volume, kAudioMaxVolume);
    }
}

void CSimulatedAudio::SetMasterVolume(tAudioVolume volume)
{
    std::lock_guard<std::mutex> guard(lock);
    masterVolume = std::min(volume, kAudioMaxVolume);
}

tAudioVolume CSimulatedAudio::GetMasterVolume()
{
    std::lock_guard<std::mutex> guard(lock);
    return masterVolume;
}

void CSimulatedAudio::PauseAudioSystem()
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    paused = true;
}

void CSimulatedAudio::ResumeAudioSystem()
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    paused = false;
}

bool CSimulatedAudio::GetAudioInfo(tAudioID id, tAudioInfo* info)
{
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    Sound* s = find(id);
    if (s == nullptr) {
        return false;
    }
    if (info != nullptr) {
        *info = s->info;
        info->path = *s->path;
    }
    return true;
}

} // namespace Kavo
} // namespace Quendral
