// Channels, play calls and the dispatch of finished sounds.

#include <Tolvane/Framework/AudioPlayer.h>

#include <iostream>

namespace Tolvane {

// Shared by every player. Wav sounds start at wavVolume. Music starts at musicVolume, which
// setMusicVolume changes.
uint8_t AudioPlayer::wavVolume = 80;
uint8_t AudioPlayer::musicVolume = 60;

namespace {

// Indexed by BaseAudio::Type. playSfx(int) reads it only for types from WRONG_ANSWER through
// LIMIT, so its order has to follow that enum.
const char* const BASE_AUDIO_FILES[] = {
    "h_KROM_WrongAnswerSfx_6.ogg",       "h_SX_SelectSfx_6.ogg",  "h_KROM_CorrectAnswerSfx_6.ogg",
    "h_KROM_AchievementNtfctnSfx_6.ogg", "h_KROM_LimitSfx_6.ogg",
};

// Returns the text after the last dot, or the whole name when there is no dot. For example,
// "a.b.wav" gives "wav", and a plain "wav" also gives "wav".
std::string extensionOf(const std::string& name)
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

} // namespace

uint32_t AudioPlayer::getWavId(int channel) const
{
    // A channel out of range gives NO_AUDIO instead of reading past wavIds.
    return channel >= 0 && channel < WAV_CHANNELS ? wavIds[channel] : NO_AUDIO;
}

bool AudioPlayer::isWavChannelTaken(int channel) const
{
    return channel >= 0 && channel < WAV_CHANNELS && wavPlaying[channel];
}

// ---- reports ---------------------------------------------------------------

void AudioPlayer::onAudioCompleted(uint32_t id)
{
    // The lock lets this run beside collectReports. It only queues the id; all bookkeeping waits
    // until collectReports runs on the player's side.
    std::lock_guard<std::mutex> guard(reportLock);
    reports.push_back(id);
}

void AudioPlayer::collectReports()
{
    {
        std::lock_guard<std::mutex> guard(reportLock);
        // Swapping under the lock takes over the whole queue in one step. recordCompletion then
        // runs without the lock, and a report that arrives meanwhile goes into the emptied reports
        // list.
        takenReports.swap(reports);
    }
    for (uint32_t id : takenReports) {
        recordCompletion(id);
    }
    takenReports.clear(); // both lists keep their room
}

void AudioPlayer::recordSpeechEnd(int32_t index, uint32_t serial)
{
    // "Next item" only for a clip inside the current list with more after it; a
    // clip of a list since stopped or replaced has simply completed.
    int32_t last = static_cast<int32_t>(speechList.size()) - 1;
    // With three clips, last is 2. Clip 0 or 1 of the current serial gives NEXT_ITEM; clip 2, or
    // any clip of an older serial, gives COMPLETED.
    bool next = serial == speechListSerial && index >= 0 && index < last;
    speechPending.kind = next ? AudioEventArgs::NEXT_ITEM : AudioEventArgs::COMPLETED;
    speechPending.index = index;
}

void AudioPlayer::recordCompletion(uint32_t id)
{
    // NO_AUDIO marks an empty channel, so it must never match one.
    if (id == NO_AUDIO) {
        return;
    }
    // The id is checked against speech, sfx, music and then each wav channel, and only the first
    // match has its slot marked. An id that no channel holds any more is dropped.
    if (id == speechId) {
        recordSpeechEnd(speechClipIndex, speechClipSerial);
        return;
    }
    if (id == sfxId) {
        sfxPending.kind = AudioEventArgs::COMPLETED;
        return;
    }
    if (id == musicId) {
        musicPending.kind = AudioEventArgs::COMPLETED;
        return;
    }
    for (int i = 0; i < WAV_CHANNELS; ++i) {
        if (id == wavIds[i]) {
            wavPending[i].kind = AudioEventArgs::COMPLETED;
            return;
        }
    }
}

// ---- dispatch --------------------------------------------------------------

void AudioPlayer::onEvent(AudioEventArgs& slot, AudioEvent& event, bool& dispatching, bool& playing)
{
    // Delivers one channel's pending event to its delegates and then clears the channel's playing
    // flag. An empty slot does nothing. A nested call for the same channel, or a channel with no
    // delegates, only clears the flag, so the event is lost.
    if (slot.kind == AudioEventArgs::NONE) {
        return;
    }
    // Taken before the calls: whatever the delegates start reports afresh.
    AudioEventArgs args = slot;
    slot.kind = AudioEventArgs::NONE;
    if (dispatching || event.delegates.empty()) {
        playing = false;
        return;
    }
    dispatching = true;
    if (args.kind == AudioEventArgs::NEXT_ITEM) {
        // Delegates stay; one added meanwhile is called in the same pass.
        for (size_t i = 0; i < event.delegates.size(); ++i) {
            AudioEvent::DelegatePtr d = event.delegates[i];
            if (d) {
                (*d)(args);
            }
        }
    } else {
        // One-shot: a delegate added meanwhile waits for the channel's next event.
        AudioEvent::DelegateList called;
        called.swap(event.delegates);
        for (const AudioEvent::DelegatePtr& d : called) {
            if (d) {
                (*d)(args);
            }
        }
    }
    // Cleared only after every call. An onEvent for this channel made from inside a delegate
    // therefore drops its event instead of recursing.
    dispatching = false;
    playing = false;
}

bool AudioPlayer::isSpeechEventPending()
{
    // Reports are collected first so that a clip that has just ended shows up as pending.
    collectReports();
    return speechPending.kind != AudioEventArgs::NONE;
}

void AudioPlayer::update()
{
    collectReports();
    for (int i = 0; i < WAV_CHANNELS; ++i) {
        onEvent(wavPending[i], wavEvents[i], wavDispatching[i], wavPlaying[i]);
    }
    // The refused channel has no playing flag, so this dummy takes the write.
    bool unused = false;
    onEvent(refusedPending, refusedEvent, refusedDispatching, unused);
    onEvent(musicPending, musicEvent, musicDispatching, musicPlaying);
    onEvent(sfxPending, sfxEvent, sfxDispatching, sfxPlaying);

    // Noted before dispatch, because onEvent clears the slot, and a delegate may call stopSpeech
    // or start a new list, which bumps speechListSerial.
    int32_t noted = speechPending.kind;
    int32_t notedIndex = speechPending.index;
    uint32_t serial = speechListSerial;
    onEvent(speechPending, speechEvent, speechDispatching, speechPlaying);
    // The next clip follows unless a delegate stopped or replaced the list.
    if (noted == AudioEventArgs::NEXT_ITEM && serial == speechListSerial && speechIndex == notedIndex) {
        // Example: clip 1 of three ends. The event is NEXT_ITEM with index 1, speechIndex goes
        // from 1 to 2, and clip 2 starts. If that start fails, its end is recorded at once, so the
        // list still moves on.
        ++speechIndex;
        if (speechIndex >= 0 && speechIndex < static_cast<int32_t>(speechList.size())) {
            startSpeechClip(speechIndex);
        }
        // Dispatch cleared the flag, but the list is still running with the next clip.
        speechPlaying = true;
    }
}

// ---- stopping --------------------------------------------------------------

bool AudioPlayer::stopChannel(uint32_t id, AudioEventArgs& slot, AudioEvent& event, bool& dispatching, bool& playing)
{
    // Stops one channel. Only when a sound was really stopped does it overwrite the pending kind
    // with STOPPED and dispatch it at once. Returns whether a sound was stopped.
    bool stopped = stopAudio(id);
    // After the query: a sound found ended has its report queued by now.
    collectReports();
    if (stopped) {
        slot.kind = AudioEventArgs::STOPPED;
        onEvent(slot, event, dispatching, playing);
    }
    return stopped;
}

void AudioPlayer::stopSpeechChannel()
{
    if (!stopChannel(speechId, speechPending, speechEvent, speechDispatching, speechPlaying) &&
        speechPending.kind == AudioEventArgs::NEXT_ITEM) {
        // The clip had ended but the list goes no further.
        speechPending.kind = AudioEventArgs::COMPLETED;
    }
}

void AudioPlayer::stopSfx()
{
    stopChannel(sfxId, sfxPending, sfxEvent, sfxDispatching, sfxPlaying);
}

void AudioPlayer::stopMusic()
{
    stopChannel(musicId, musicPending, musicEvent, musicDispatching, musicPlaying);
}

void AudioPlayer::stopSpeech()
{
    // Resetting the index and bumping the serial first does two things: a report still in flight
    // for an old clip counts as COMPLETED, and update no longer starts the next clip.
    speechIndex = -1;
    ++speechListSerial;
    stopSpeechChannel();
}

void AudioPlayer::stopWavChannel(int channel)
{
    if (channel < 0 || channel >= WAV_CHANNELS) {
        return;
    }
    stopChannel(wavIds[channel], wavPending[channel], wavEvents[channel], wavDispatching[channel], wavPlaying[channel]);
}

// ---- playing ---------------------------------------------------------------

void AudioPlayer::refuse(AudioDelegate* delegate)
{
    // A refused play reaches its delegate as COMPLETED on the next update, not during this call.
    if (delegate != nullptr) {
        refusedEvent += delegate;
        refusedPending.kind = AudioEventArgs::COMPLETED;
    }
}

void AudioPlayer::playSfx(BaseAudio::Type type, AudioDelegate* delegate)
{
    playSfx(static_cast<int>(type), delegate);
}

void AudioPlayer::playSfx(int type, AudioDelegate* delegate)
{
    bool known = type >= BaseAudio::WRONG_ANSWER && type <= BaseAudio::LIMIT;
    // An unknown type plays the empty name. playAudio rejects it, so the delegate hears COMPLETED
    // on the next update.
    playSfx(std::string(known ? BASE_AUDIO_FILES[type] : ""), delegate);
}

void AudioPlayer::playSfx(const std::string& name, AudioDelegate* delegate)
{
    // Stopping first sends STOPPED to the previous sound's delegates before the new delegate
    // joins.
    stopChannel(sfxId, sfxPending, sfxEvent, sfxDispatching, sfxPlaying);
    // An end not yet dispatched belongs to the delegates before this one.
    onEvent(sfxPending, sfxEvent, sfxDispatching, sfxPlaying);
    sfxEvent += delegate;
    // Sfx always plays at full volume and never loops.
    sfxId = playAudio(name, SFX_PRIORITY, FULL_VOLUME, false);
    if (sfxId != NO_AUDIO) {
        sfxPlaying = true;
    } else {
        // A sound that could not start still reports, as COMPLETED on the next update.
        sfxPending.kind = AudioEventArgs::COMPLETED;
    }
}

void AudioPlayer::playMusic(const std::string& name, bool loop, AudioDelegate* delegate)
{
    stopChannel(musicId, musicPending, musicEvent, musicDispatching, musicPlaying);
    onEvent(musicPending, musicEvent, musicDispatching, musicPlaying);
    musicEvent += delegate;
    // Unlike sfx, music plays at the shared musicVolume and may loop.
    musicId = playAudio(name, MUSIC_PRIORITY, musicVolume, loop);
    if (musicId != NO_AUDIO) {
        musicPlaying = true;
    } else {
        musicPending.kind = AudioEventArgs::COMPLETED;
    }
}

void AudioPlayer::startSpeechClip(int32_t index)
{
    // Every caller keeps index inside speechList: update and playNextSpeech check the bounds, and
    // the two play calls start clip 0 of a non-empty list.
    const std::string& name = speechList[static_cast<size_t>(index)];
    speechClipIndex = index;
    // The serial taken here lets recordSpeechEnd tell this clip's report apart from one belonging
    // to a newer list.
    speechClipSerial = speechListSerial;
    speechId = playAudio(name, SPEECH_PRIORITY, FULL_VOLUME, false);
    if (speechId != NO_AUDIO) {
        currentSpeechFile = name;
    } else {
        recordSpeechEnd(index, speechListSerial); // skipped as if it had played
    }
}

void AudioPlayer::playSpeechList(const std::vector<std::string>& names, AudioDelegate* delegate)
{
    speechIndex = -1;
    ++speechListSerial;
    stopSpeechChannel();
    speechList.clear();
    // Any leftover end of the old list goes to the old delegates before the new delegate is added.
    onEvent(speechPending, speechEvent, speechDispatching, speechPlaying);
    speechEvent += delegate;
    speechList = names;
    // count travels in every later event of this list.
    speechPending.count = static_cast<int32_t>(names.size());
    speechIndex = 0;
    if (!speechList.empty()) {
        startSpeechClip(0);
    } else {
        // Nothing to play: the list is over at once.
        speechPending.kind = AudioEventArgs::COMPLETED;
        speechPending.index = 0;
    }
    speechPlaying = true;
}

void AudioPlayer::playSpeech(const std::string& name, AudioDelegate* delegate)
{
    speechIndex = -1;
    ++speechListSerial;
    stopSpeechChannel();
    onEvent(speechPending, speechEvent, speechDispatching, speechPlaying);
    speechEvent += delegate;
    // A single clip is a list of one, so it follows the same advancing and serial rules.
    speechList.assign(1, name);
    speechPending.count = 1;
    speechIndex = 0;
    startSpeechClip(0);
    speechPlaying = true;
}

void AudioPlayer::playNextSpeech()
{
    collectReports();
    // Advances by hand, outside the automatic step in update. Past the end nothing starts, but
    // speechPlaying is still set.
    ++speechIndex;
    if (speechIndex >= 0 && speechIndex < static_cast<int32_t>(speechList.size())) {
        startSpeechClip(speechIndex);
    }
    speechPlaying = true;
}

int AudioPlayer::findFreeWavChannel() const
{
    for (int i = 0; i < WAV_CHANNELS; ++i) {
        // The first free channel is used, so lower channels fill first.
        if (!wavPlaying[i]) {
            return i;
        }
    }
    return -1;
}

void AudioPlayer::playWav(const std::string& name, bool loop, AudioDelegate* delegate)
{
    // Only names ending in wav go on wav channels; any other name is refused.
    if (extensionOf(name) != "wav") {
        refuse(delegate);
        return;
    }
    int channel = findFreeWavChannel();
    if (channel < 0) {
        std::cout << "No free wav channel for: " << name << std::endl;
        refuse(delegate);
        return;
    }
    // The channel is free by its flag, but an old id may remain. Stopping it sends that sound's
    // STOPPED first.
    stopChannel(wavIds[channel], wavPending[channel], wavEvents[channel], wavDispatching[channel], wavPlaying[channel]);
    uint32_t id = playAudio(name, WAV_PRIORITY, wavVolume, loop);
    // Stored even when it is NO_AUDIO, so a free channel never keeps an old id.
    wavIds[channel] = id;
    if (id != NO_AUDIO) {
        wavEvents[channel] += delegate;
        wavPlaying[channel] = true;
    } else {
        refuse(delegate); // the channel stays free
    }
}

} // namespace Tolvane
