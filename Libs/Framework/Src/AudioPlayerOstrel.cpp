// The platform half of the audio player: the module, the listener, search and
// start, construction, stopping and queries.

#include <Tolvane/Framework/AudioPlayer.h>

#include <Tolvane/Foundation/ContentSearch.h>
#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Foundation/System.h>

#include <CAudioEventMessage.h>
#include <CAudioKox.h>

namespace Tolvane {

using namespace Quendral::Kavo;

// The listener subscribes to every audio event type and does its filtering in Notify.
const tEventType AudioPlayer::AudioEventListener::listenTo[1] = {kAllAudioEvents};

// One module is shared by all players. getInstance makes it on first use, and releaseInstance
// drops it.
boost::shared_ptr<CAudioKox> AudioPlayer::audioInstance;

namespace {

const tAudioPayload LOOP_PAYLOAD = 0x40000000;
const tAudioOptionsFlags ONCE_FLAGS = kAudioOptionDoneMsgAfterComplete;
const tAudioOptionsFlags LOOP_FLAGS = kAudioOptionDoneMsgAfterComplete | kAudioOptionLooped;

} // namespace

AudioPlayer::AudioEventListener::AudioEventListener(AudioPlayer* owner) : IEventListener(listenTo, 1), owner(owner) {}

AudioPlayer::AudioEventListener::~AudioEventListener() {}

tEventStatus AudioPlayer::AudioEventListener::Notify(const CEventMessage& message)
{
    // Only completion events are passed to the player and marked consumed; any other event is
    // returned unconsumed.
    if (message.GetEventType() != kAudioCompletedEvent) {
        return kEventStatusOK;
    }
    // Only queues the id. The player acts on it later, in collectReports.
    owner->onAudioCompleted(static_cast<const CAudioEventMessage&>(message).GetAudioID());
    return kEventStatusOKConsumed;
}

AudioPlayer::AudioPlayer() : startText(new Glib::ustring())
{
    // Every player starts with the bundled audio directory; addAudioPath appends more directories.
    audioPaths.push_back(System::getPath() + "audio/");
    for (int i = 0; i < WAV_CHANNELS; ++i) {
        wavIds[i] = NO_AUDIO;
        wavPlaying[i] = false;
        wavDispatching[i] = false;
    }
    // The listener keeps a raw pointer back to this player. The destructor therefore stops all
    // sound before deleting the listener.
    listener = new AudioEventListener(this);
}

AudioPlayer::~AudioPlayer()
{
    // No report reaches the listener once the module has stopped every sound.
    stopAllAudio();
    delete listener;
    listener = nullptr;
}

boost::shared_ptr<CAudioKox> AudioPlayer::getInstance()
{
    if (!audioInstance) {
        audioInstance.reset(new CAudioKox(nullptr));
        // Master volume and priority policy are set once, when the module is created.
        audioInstance->SetMasterVolume(127);
        audioInstance->SetPriorityPolicy(1);
    }
    return audioInstance;
}

void AudioPlayer::releaseInstance()
{
    audioInstance.reset();
}

void AudioPlayer::addAudioPath(const std::string& directory)
{
    audioPaths.push_back(directory);
}

uint32_t AudioPlayer::playAudio(const std::string& name, uint8_t priority, uint8_t volume, bool loop)
{
    // An empty name means nothing to play, so there is no search and no missing-asset report.
    if (name.empty()) {
        return NO_AUDIO;
    }
    // Names come from data files: only safe names are joined to a search directory.
    const tAudioPayload payload = loop ? LOOP_PAYLOAD : 0;
    const tAudioOptionsFlags flags = loop ? LOOP_FLAGS : ONCE_FLAGS;
    tAudioID id = kNoAudioID;
    // Each candidate path is handed to StartAudio, and the callback tells the search whether it
    // got an id. The search's result decides between returning that id and reporting the asset as
    // missing.
    if (ContentSearch::findNewestFirst(audioPaths, name, startPath, [&](const std::string& path) {
            *startText = path;
            id = getInstance()->StartAudio(*startText, priority, volume, 0, listener, payload, flags);
            return id != kNoAudioID;
        })) {
        return id;
    }
    // Reached only when no candidate started. The report names the first directory joined with the
    // name, or just the bare name when it is not a safe name or there is no directory.
    MissingAssets::report("sound",
                          ContentSearch::isSafeName(name) && !audioPaths.empty() ? audioPaths.front() + name : name);
    Debug::assertion(false, "Could not find audio " + name);
    return NO_AUDIO;
}

bool AudioPlayer::stopAudio(uint32_t id)
{
    boost::shared_ptr<CAudioKox> module = getInstance();
    // A sound that is already over is not stopped and gives false, which makes stopChannel skip
    // its STOPPED event.
    if (module->IsAudioPlaying(id) == 0) {
        return false;
    }
    module->StopAudio(id, false);
    return true;
}

void AudioPlayer::stopAllAudio()
{
    // Delegates are cleared first so that nobody is told of these stops, and every pending event
    // is dropped as well.
    for (int i = 0; i < WAV_CHANNELS; ++i) {
        wavEvents[i].clear();
        wavIds[i] = NO_AUDIO;
        wavPlaying[i] = false;
        wavPending[i] = AudioEventArgs();
    }
    musicEvent.clear();
    speechEvent.clear();
    sfxEvent.clear();
    refusedEvent.clear();
    refusedPending = AudioEventArgs();

    // Without a module nothing of this player can be playing.
    if (audioInstance) {
        audioInstance->StopAudio(musicId, false);
        audioInstance->StopAudio(speechId, false);
        audioInstance->StopAudio(sfxId, false);
        audioInstance->StopAllAudio();
    }

    // The play list goes too: nothing may advance it after this.
    speechList.clear();
    speechIndex = -1;
    ++speechListSerial;
    // Reports of the stopped sounds have no one left to tell.
    {
        std::lock_guard<std::mutex> guard(reportLock);
        // Taken under the lock because the listener may be queuing at the same time.
        reports.clear();
    }
    musicPending = AudioEventArgs();
    speechPending = AudioEventArgs();
    sfxPending = AudioEventArgs();
}

bool AudioPlayer::isSfxPlaying()
{
    return getInstance()->IsAudioPlaying(sfxId) != 0;
}

bool AudioPlayer::isSpeechPlaying()
{
    return getInstance()->IsAudioPlaying(speechId) != 0;
}

bool AudioPlayer::isMusicPlaying()
{
    return getInstance()->IsAudioPlaying(musicId) != 0;
}

bool AudioPlayer::isAudioPlaying()
{
    return getInstance()->IsAudioPlaying() != 0;
}

bool AudioPlayer::isAudioPlaying(uint32_t id)
{
    return getInstance()->IsAudioPlaying(id) != 0;
}

std::string AudioPlayer::getCurrentSpeechFile()
{
    // The name is given only while the speech sound still plays; otherwise the result is empty.
    return isSpeechPlaying() ? currentSpeechFile : std::string();
}

void AudioPlayer::setMusicVolume(uint8_t volume)
{
    musicVolume = volume;
    boost::shared_ptr<CAudioKox> module = getInstance();
    // The value is always stored for later playMusic calls, but only a playing track changes
    // volume now.
    if (module->IsAudioPlaying(musicId) != 0) {
        module->SetAudioVolume(musicId, volume);
    }
}

void AudioPlayer::pauseAllAudio()
{
    getInstance()->PauseAudioSystem();
}

void AudioPlayer::resumeAllAudio()
{
    getInstance()->ResumeAudioSystem();
}

} // namespace Tolvane
