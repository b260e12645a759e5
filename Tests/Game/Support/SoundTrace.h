#ifndef SNORVEL_TESTS_SOUNDTRACE_H
#define SNORVEL_TESTS_SOUNDTRACE_H

// Every sound that started on an audio player (speech, effects, WAV channels), by
// file name, in start order; a clip played twice is listed twice.  sample() looks
// at the channels, so call it every frame.

#include "SoundFiles.h"

#include <Tolvane/Framework/AudioPlayer.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class SoundTrace {
public:
    void sample(Tolvane::AudioPlayer& audio)
    {
        if (note(audio.getSpeechId())) {
            spoken.push_back(heard.back());
        }
        note(audio.getSfxId());
        for (int channel = 0; channel < Tolvane::AudioPlayer::WAV_CHANNELS; ++channel) {
            note(audio.getWavId(channel));
        }
    }
    // True when `names` appear in this order (others may come between).
    bool inOrder(const std::vector<std::string>& names, std::size_t from = 0) const
    {
        std::size_t at = from;
        for (const std::string& name : names) {
            while (at < heard.size() && heard[at] != name) {
                ++at;
            }
            if (at == heard.size()) {
                return false;
            }
            ++at;
        }
        return true;
    }
    std::size_t count(const std::string& name) const
    {
        std::size_t n = 0;
        for (const std::string& h : heard) {
            n += h == name ? 1 : 0;
        }
        return n;
    }
    std::string text() const
    {
        std::string out;
        for (const std::string& h : heard) {
            out += h + " ";
        }
        return out;
    }
    std::vector<std::string> heard;
    // The speech channel's clips alone.
    std::vector<std::string> spoken;

private:
    bool note(uint32_t id)
    {
        if (id == Tolvane::AudioPlayer::NO_AUDIO || !seen.insert(id).second) {
            return false;
        }
        const std::string name = soundFile(id);
        if (name.empty()) {
            return false;
        }
        heard.push_back(name);
        return true;
    }
    std::set<uint32_t> seen;
};

#endif
