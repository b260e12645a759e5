#ifndef SNORVEL_TESTS_SOUNDFILES_H
#define SNORVEL_TESTS_SOUNDFILES_H

// The file names behind an audio player's sound ids, for tests that check what is
// heard.

#include <CAudioKox.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The file name (without its folders) of the sound the platform knows under `id`;
// "" for NO_AUDIO or an unknown id.  `volume`, when given, receives its volume.
inline std::string soundFile(uint32_t id, uint8_t* volume = nullptr)
{
    Quendral::Kavo::tAudioInfo info;
    boost::shared_ptr<Quendral::Kavo::CAudioKox> kox = Tolvane::AudioPlayer::getInstance();
    if (id == Tolvane::AudioPlayer::NO_AUDIO || !kox || !kox->GetAudioInfo(id, &info)) {
        return "";
    }
    if (volume != nullptr) {
        *volume = info.volume;
    }
    return info.path.substr(info.path.find_last_of('/') + 1);
}

// The files playing on the player's WAV channels, lowest channel first.
inline std::vector<std::string> playingWavs(Tolvane::AudioPlayer& audio)
{
    std::vector<std::string> out;
    for (int channel = 0; channel < Tolvane::AudioPlayer::WAV_CHANNELS; ++channel) {
        const uint32_t id = audio.getWavId(channel);
        if (id != Tolvane::AudioPlayer::NO_AUDIO && audio.isAudioPlaying(id)) {
            const std::string name = soundFile(id);
            if (!name.empty()) {
                out.push_back(name);
            }
        }
    }
    return out;
}

#endif
