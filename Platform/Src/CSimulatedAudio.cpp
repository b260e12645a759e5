/*
 * Plays sounds without a device, timing each sound by the length read from its file. A CKernelKox
 * time observer and every public call advance the sounds to the current time under one lock.
 * advanceTo drops sounds whose time is up and reports them in the order they ended. Looped sounds
 * never end on their own, a pause stops the clock for all sounds, and at most kChannels sounds run
 * at once.
 */
#include "CSimulatedAudio.h"

#include "CAudioEventMessage.h"
#include "CAudioFileInfo.h"
#include "CKernelKox.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>

namespace Quendral {
namespace Kavo {

namespace {

// A sound file's playing time, read once for each version of the file: a start
// costs one stat() instead of opening and reading the file again.
struct FileLength {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec modified;
    // Whether CAudioFileInfo could read this version; kept, so an unreadable file is not read
    // again until it changes.
    bool readable;
    uint32_t lengthMSecs;
};

// Returns false for an empty path or a missing or non-regular file, without touching the cache.
// Otherwise it rereads the file only when device, inode, size or modification time differ from the
// cached entry.
bool fileLength(const std::string& path, uint32_t& lengthMSecs)
{
    static std::mutex cacheLock;
    static std::map<std::string, FileLength> cache;
    struct stat now;
    // stat runs before cacheLock is taken, so other starts are not held up by the filesystem call.
    if (path.empty() || stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) {
        return false;
    }
    std::lock_guard<std::mutex> guard(cacheLock);
    FileLength& known = cache[path];
    if (known.device != now.st_dev || known.inode != now.st_ino || known.size != now.st_size ||
        known.modified.tv_sec != now.st_mtim.tv_sec || known.modified.tv_nsec != now.st_mtim.tv_nsec) {
        CAudioFileInfo file;
        known.readable = file.Read(path);
        known.lengthMSecs = file.GetLengthMSecs();
        known.device = now.st_dev;
        known.inode = now.st_ino;
        known.size = now.st_size;
        known.modified = now.st_mtim;
    }
    lengthMSecs = known.lengthMSecs;
    return known.readable;
}

} // namespace

// lastTime starts at the current time, so the first step counts only time since construction; each
// clock tick then advances the sounds under the lock.
CSimulatedAudio::CSimulatedAudio() : lastTime(CKernelKox::ElapsedMSecs())
{
    observer = CKernelKox::AddTimeObserver([this](uint32_t now) {
        std::lock_guard<std::mutex> guard(lock);
        advanceTo(now);
    });
}

CSimulatedAudio::~CSimulatedAudio()
{
    // The observer is removed first, so no tick reaches the object as it is destroyed.
    CKernelKox::RemoveTimeObserver(observer);
}

// Caller holds lock; moves each non-looped sound forward by the time since lastTime.
void CSimulatedAudio::advanceTo(uint32_t now)
{
    // The unsigned difference survives the clock wrapping: lastTime 0xFFFFFFF0 and now 0x10 give
    // delta 0x20.
    uint32_t delta = now - lastTime; // wraps
    lastTime = now;
    // A difference of 2^31 or more is read as a clock set back. lastTime is updated in both cases,
    // so paused time is never counted later.
    if (paused || delta >= 0x80000000u) {
        delta = 0; // paused, or the clock was set back
    }
    // Sounds that end within this step, in the order they end.
    std::vector<Sound> ended;
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (it->info.looped) {
            ++it;
            continue;
        }
        // A sound of length 0 has left 0, so it ends at the first advance.
        uint32_t left = it->info.lengthMSecs - it->played;
        if (delta >= left) {
            it->played = it->info.lengthMSecs;
            ended.push_back(*it);
            ended.back().played = left; // when in the step it ended
            it = sounds.erase(it);
        } else {
            it->played += delta;
            ++it;
        }
    }
    // Sorted by how far into the step each sound ended; stable, so ties keep start order.
    std::stable_sort(ended.begin(), ended.end(), [](const Sound& a, const Sound& b) { return a.played < b.played; });
    for (const Sound& s : ended) {
        if ((s.info.flags & kAudioOptionDoneMsgAfterComplete) != 0 && s.listener != nullptr &&
            s.listener->ListensTo(kAudioCompletedEvent)) {
            // Under the lock, so a stop that returned has no report under way.
            s.listener->Notify(CAudioEventMessage(kAudioCompletedEvent, s.id, s.info.payload));
        }
    }
}

// Caller holds lock; returns the first match, or null.
CSimulatedAudio::Sound* CSimulatedAudio::find(tAudioID id)
{
    for (Sound& s : sounds) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

// The file is checked before the lock. The clock then advances, so sounds already over free their
// slots before the count is checked.
tAudioID CSimulatedAudio::StartAudio(const std::string& path, tAudioPriority priority, tAudioVolume volume,
                                     tAudioPan pan, IEventListener* listener, tAudioPayload payload,
                                     tAudioOptionsFlags flags)
{
    uint32_t lengthMSecs = 0;
    if (!fileLength(path, lengthMSecs)) {
        return kNoAudioID;
    }
    std::lock_guard<std::mutex> guard(lock);
    advanceTo(CKernelKox::ElapsedMSecs());
    if (sounds.size() >= static_cast<size_t>(kChannels)) {
        return kNoAudioID;
    }
    Sound s;
    s.id = NextAudioID();
    s.info.path = path;
    s.info.priority = priority;
    s.info.volume = std::min(volume, kAudioMaxVolume);
    s.info.pan = pan;
    s.info.payload = payload;
    s.info.flags = flags;
    s.info.looped = (flags & kAudioOptionLooped) != 0;
    s.info.lengthMSecs = lengthMSecs;
    s.listener = listener;
    s.played = 0;
    sounds.push_back(s);
    return s.id;
}

void CSimulatedAudio::StopAudio(tAudioID id)
{
    std::lock_guard<std::mutex> guard(lock);
    // Advancing first lets a sound that ended before the stop still send its report; a sound
    // removed here sends none.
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

// Only stored; it does not change how sounds are timed, so no advance is needed.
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
    // Time up to the pause is counted first; resume advances while still paused, so the paused
    // stretch is dropped.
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
    }
    return true;
}

} // namespace Kavo
} // namespace Quendral
