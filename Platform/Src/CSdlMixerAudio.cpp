/*
 * Plays sound files through SDL2_mixer, one sound per mixer channel, and tells the listener given
 * at start when a sound runs to its end. Acquire hands out one shared engine for as long as any
 * holder keeps it. The constructor loads the libraries, opens the device or falls back to SDL's
 * dummy driver, and registers a static finish hook that reaches the engine through the atomic
 * current pointer. Channel records are guarded by mapLock, while apiLock serialises the public
 * calls that drive the mixer. A stop marks its record halted before halting the mixer channel, so
 * the finish hook that follows sends no completion report.
 */
#include "CSdlMixerAudio.h"

#include "CAudioEventMessage.h"
#include "SdlLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include <dlfcn.h>

namespace Quendral {
namespace Kavo {

namespace {

// The engine the static finish hook forwards to; it is set only once the mixer is open, and the
// destructor clears it before freeing any chunk.
std::atomic<CSdlMixerAudio*> current{nullptr};

// SDL2 and SDL2_mixer, loaded by the first engine; every call below runs on an
// engine that found them.
const SdlFunctions* sdl = nullptr;
const MixerFunctions* mix = nullptr;

// Scales a tAudioVolume to SDL_mixer's 0..MIX_MAX_VOLUME, rounding to nearest; values above
// kAudioMaxVolume count as full. If kAudioMaxVolume were 100, volume 50 would give (50*128+50)/100
// = 64.
int mixVolume(tAudioVolume volume)
{
    int v = std::min<int>(volume, kAudioMaxVolume);
    return (v * MIX_MAX_VOLUME + kAudioMaxVolume / 2) / kAudioMaxVolume;
}

} // namespace

// Returns the engine some holder still keeps, or builds a new one; the lock makes two first
// callers share one engine. Once the last holder lets go the engine is destroyed, and the next
// Acquire opens the mixer again.
std::shared_ptr<CSdlMixerAudio> CSdlMixerAudio::Acquire()
{
    static std::mutex acquireLock;
    static std::weak_ptr<CSdlMixerAudio> shared;
    std::lock_guard<std::mutex> guard(acquireLock);
    std::shared_ptr<CSdlMixerAudio> engine = shared.lock();
    if (!engine) {
        engine.reset(new CSdlMixerAudio());
        shared = engine;
    }
    return engine;
}

CSdlMixerAudio::CSdlMixerAudio() : channels(kChannels)
{
    sdl = SdlLibrary::Sdl();
    mix = SdlLibrary::Mixer();
    if (sdl == nullptr || mix == nullptr) {
        std::fprintf(stderr, "audio: cannot load SDL2_mixer: %s\n", SdlLibrary::LoadError().c_str());
        return;
    }
    // ALSA is quieted before the first open, so a machine without a card prints no driver noise.
    quietAlsa();
    std::string error;
    if (!openMixer(error)) {
        // No sound device: SDL's dummy driver plays every sound silently in real
        // time, so sounds still take their length and report their end.
        sdl->SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        if (!openMixer(dummyError)) {
            // Reports the first error, since that one comes from the real device rather than the
            // dummy driver.
            std::fprintf(stderr, "audio: cannot open the mixer: %s\n", error.c_str());
            return;
        }
        // Shared by every engine, so the note appears once per process however often the engine is
        // rebuilt.
        static std::atomic<bool> told{false};
        if (!told.exchange(true)) {
            std::fprintf(stderr, "no sound device: playing silently\n");
        }
    }
    mix->Mix_AllocateChannels(kChannels);
    // Stored before the hook is registered, so the first callback already finds this engine.
    current.store(this);
    mix->Mix_ChannelFinished(&CSdlMixerAudio::channelFinished);
    // Every failure path returns before this, leaving open false, so the public calls and the
    // destructor then do nothing with the mixer.
    open = true;
}

// Starts SDL audio and opens the mixer at 44100 Hz, stereo, with a 1024-sample buffer. On failure
// it undoes what it started, so a retry with another driver begins clean, and it leaves SDL's
// message in error.
bool CSdlMixerAudio::openMixer(std::string& error)
{
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = sdl->SDL_GetError();
        return false;
    }
    mix->Mix_Init(MIX_INIT_OGG);
    if (mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = sdl->SDL_GetError();
        mix->Mix_Quit();
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

namespace {

// Matches ALSA's varargs handler signature and drops every message.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void CSdlMixerAudio::quietAlsa()
{
    // The ALSA library prints its own errors when it finds no card; SDL loads it
    // by name, so the handler set on this instance holds for SDL too.  The library
    // stays loaded.
    static std::once_flag once;
    // The handler is set once per process, by whichever engine comes first.
    std::call_once(once, [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) {
            return;
        }
        typedef void (*Handler)(const char*, int, const char*, int, const char*, ...);
        typedef int (*SetHandler)(Handler);
        if (SetHandler set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(&ignoreAlsaMessage);
        }
    });
}

// Channels are halted while the hook is still set, so their records are cleared with no reports.
// Only then are the hook and current cleared and the chunks freed, so no late callback reaches a
// dying engine.
CSdlMixerAudio::~CSdlMixerAudio()
{
    if (!open) {
        return;
    }
    StopAllAudio();
    mix->Mix_ChannelFinished(nullptr);
    current.store(nullptr);
    for (auto& entry : chunks) {
        mix->Mix_FreeChunk(entry.second);
    }
    mix->Mix_CloseAudio();
    mix->Mix_Quit();
    sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL_mixer calls this when a channel stops, whether it ended or was halted; before an engine
// opens or after it is gone, current is null and nothing happens.
void CSdlMixerAudio::channelFinished(int channel)
{
    CSdlMixerAudio* engine = current.load();
    if (engine != nullptr) {
        engine->finished(channel);
    }
}

// Clears the channel's record. First, for a sound that ended by itself, with
// kAudioOptionDoneMsgAfterComplete set and a listener that takes kAudioCompletedEvent, it sends
// the completion report.
void CSdlMixerAudio::finished(int channel)
{
    std::lock_guard<std::mutex> guard(mapLock);
    if (channel < 0 || channel >= kChannels) {
        return;
    }
    Channel& c = channels[channel];
    // Already cleared by a stop, or never used: nothing to report.
    if (c.id == kNoAudioID) {
        return;
    }
    if (!c.halted && (c.info.flags & kAudioOptionDoneMsgAfterComplete) != 0 && c.listener != nullptr &&
        c.listener->ListensTo(kAudioCompletedEvent)) {
        // Under the lock: once a stop has marked the channel, no report is under way.
        c.listener->Notify(CAudioEventMessage(kAudioCompletedEvent, c.id, c.info.payload));
    }
    c = Channel();
}

// Caller holds mapLock. Halted records are skipped, so a sound being stopped already counts as
// gone; the result is -1 for kNoAudioID or no match.
int CSdlMixerAudio::channelOf(tAudioID id)
{
    if (id == kNoAudioID) {
        return -1;
    }
    for (int i = 0; i < kChannels; ++i) {
        if (channels[i].id == id && !channels[i].halted) {
            return i;
        }
    }
    return -1;
}

// Caller holds apiLock; each path is loaded once and kept until the engine is destroyed.
Mix_Chunk* CSdlMixerAudio::chunkFor(const std::string& path)
{
    auto it = chunks.find(path);
    if (it != chunks.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = mix->Mix_LoadWAV(path.c_str());
    if (chunk != nullptr) {
        chunks[path] = chunk; // failures are not cached: the file may appear later
    }
    return chunk;
}

// Returns kNoAudioID when the mixer is closed, the path is empty, the file does not load, no
// channel is free, or play fails.
tAudioID CSdlMixerAudio::StartAudio(const std::string& path, tAudioPriority priority, tAudioVolume volume,
                                    tAudioPan pan, IEventListener* listener, tAudioPayload payload,
                                    tAudioOptionsFlags flags)
{
    std::lock_guard<std::mutex> api(apiLock);
    if (!open || path.empty()) {
        return kNoAudioID;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) {
        return kNoAudioID;
    }
    // A channel is free only when it has no record and the mixer reports it silent, so a halted
    // channel whose hook has not yet run stays taken.
    std::vector<bool> taken(kChannels);
    {
        std::lock_guard<std::mutex> guard(mapLock);
        for (int i = 0; i < kChannels; ++i) {
            taken[i] = channels[i].id != kNoAudioID;
        }
    }
    int channel = -1;
    for (int i = 0; i < kChannels && channel < 0; ++i) {
        if (!taken[i] && mix->Mix_Playing(i) == 0) {
            channel = i;
        }
    }
    if (channel < 0) {
        return kNoAudioID;
    }

    Channel c;
    c.id = NextAudioID();
    c.listener = listener;
    c.info.path = path;
    c.info.priority = priority;
    c.info.volume = std::min(volume, kAudioMaxVolume);
    c.info.pan = pan;
    c.info.payload = payload;
    c.info.flags = flags;
    c.info.looped = (flags & kAudioOptionLooped) != 0;
    // The length is the chunk's bytes over bytes per frame, rounded up to milliseconds: at 44100
    // Hz, 16-bit stereo, 176400 bytes are 44100 frames, giving (44100000+44099)/44100 = 1000 ms.
    uint32_t frameBytes = 4; // 16-bit stereo, as opened
    int frequency = 44100;
    Uint16 format = 0;
    int outChannels = 2;
    // Nonzero means the mixer is open; its real format then replaces the assumed 4-byte frame.
    if (mix->Mix_QuerySpec(&frequency, &format, &outChannels) != 0) {
        frameBytes = static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * outChannels);
    }
    if (frameBytes > 0 && frequency > 0) {
        uint64_t framesOut = chunk->alen / frameBytes;
        c.info.lengthMSecs = static_cast<uint32_t>((framesOut * 1000u + frequency - 1) / frequency);
    }
    // Recorded before it plays, so the hook finds it however soon it ends.
    {
        std::lock_guard<std::mutex> guard(mapLock);
        channels[channel] = c;
    }
    mix->Mix_Volume(channel, mixVolume(volume));
    // Pan is clamped to -127..127 and lowers only the opposite side: pan 64 gives left 255-128 =
    // 127 and right 255; pan -127 gives left 255 and right 1.
    int p = std::max(-127, std::min<int>(pan, 127));
    Uint8 left = static_cast<Uint8>(p > 0 ? 255 - 2 * p : 255);
    Uint8 right = static_cast<Uint8>(p < 0 ? 255 + 2 * p : 255);
    mix->Mix_SetPanning(channel, left, right);
    // A looped sound plays with -1 loops, so it never ends by itself and never reports completion.
    if (mix->Mix_PlayChannel(channel, chunk, c.info.looped ? -1 : 0) < 0) {
        // The record is taken back so the channel counts as free again.
        std::lock_guard<std::mutex> guard(mapLock);
        channels[channel] = Channel();
        return kNoAudioID;
    }
    return c.id;
}

// The record is marked halted under mapLock before the mixer halts, so finished sees the mark and
// sends no report.
void CSdlMixerAudio::StopAudio(tAudioID id)
{
    std::lock_guard<std::mutex> api(apiLock);
    int channel;
    {
        std::lock_guard<std::mutex> guard(mapLock);
        channel = channelOf(id);
        if (channel < 0) {
            return;
        }
        channels[channel].halted = true;
    }
    mix->Mix_HaltChannel(channel);
    // The hook has run (or the sound had ended); make sure the channel is free.
    std::lock_guard<std::mutex> guard(mapLock);
    if (channels[channel].id == id) {
        channels[channel] = Channel();
    }
}

// Same order as StopAudio for every channel: mark all halted, halt all channels (-1), then clear
// every record.
void CSdlMixerAudio::StopAllAudio()
{
    std::lock_guard<std::mutex> api(apiLock);
    if (!open) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(mapLock);
        for (Channel& c : channels) {
            c.halted = true;
        }
    }
    mix->Mix_HaltChannel(-1);
    std::lock_guard<std::mutex> guard(mapLock);
    for (Channel& c : channels) {
        c = Channel();
    }
}

// Reads only the records, so a sound counts as playing until its finish hook clears it.
bool CSdlMixerAudio::IsAudioPlaying(tAudioID id)
{
    std::lock_guard<std::mutex> guard(mapLock);
    return channelOf(id) >= 0;
}

bool CSdlMixerAudio::IsAudioPlaying()
{
    std::lock_guard<std::mutex> guard(mapLock);
    for (const Channel& c : channels) {
        if (c.id != kNoAudioID && !c.halted) {
            return true;
        }
    }
    return false;
}

// The record keeps the clamped volume, and mixVolume clamps the value it is given the same way.
void CSdlMixerAudio::SetAudioVolume(tAudioID id, tAudioVolume volume)
{
    std::lock_guard<std::mutex> api(apiLock);
    int channel;
    {
        std::lock_guard<std::mutex> guard(mapLock);
        channel = channelOf(id);
        if (channel < 0) {
            return;
        }
        channels[channel].info.volume = std::min(volume, kAudioMaxVolume);
    }
    mix->Mix_Volume(channel, mixVolume(volume));
}

// Applies to all channels at once; nothing is recorded.
void CSdlMixerAudio::SetMasterVolume(tAudioVolume volume)
{
    std::lock_guard<std::mutex> api(apiLock);
    if (open) {
        mix->Mix_MasterVolume(mixVolume(volume));
    }
}

// Pauses every channel; paused sounds keep their records and still count as playing.
void CSdlMixerAudio::PauseAudioSystem()
{
    std::lock_guard<std::mutex> api(apiLock);
    if (open) {
        mix->Mix_Pause(-1);
    }
}

void CSdlMixerAudio::ResumeAudioSystem()
{
    std::lock_guard<std::mutex> api(apiLock);
    if (open) {
        mix->Mix_Resume(-1);
    }
}

// info may be null to test only whether id is playing; lengthMSecs is the value worked out at
// start.
bool CSdlMixerAudio::GetAudioInfo(tAudioID id, tAudioInfo* info)
{
    std::lock_guard<std::mutex> guard(mapLock);
    int channel = channelOf(id);
    if (channel < 0) {
        return false;
    }
    if (info != nullptr) {
        *info = channels[channel].info;
    }
    return true;
}

} // namespace Kavo
} // namespace Quendral
