#ifndef PLATFORM_CAUDIOFILEINFO_H
#define PLATFORM_CAUDIOFILEINFO_H

#include <cstdint>
#include <string>

namespace Quendral {
namespace Kavo {

// What the simulated audio module needs of a sound file: whether it decodes and
// how long it plays.  RIFF/WAVE (PCM or float) and Ogg Vorbis, told apart by their
// first bytes; anything else counts as undecodable.
class CAudioFileInfo {
public:
    enum EFormat { kUnknown, kWave, kOggVorbis };

    // False for a missing, unreadable or undecodable file.
    bool Read(const std::string& path);

    EFormat GetFormat() const { return format; }
    uint32_t GetSampleRate() const { return sampleRate; }
    uint32_t GetChannels() const { return channels; }
    uint64_t GetFrames() const { return frames; }
    // Playing time, rounded up to whole milliseconds.
    uint32_t GetLengthMSecs() const;

private:
    bool readWave(const std::string& path);
    bool readOgg(const std::string& path);

    EFormat format = kUnknown;
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
    uint64_t frames = 0;
};

} // namespace Kavo
} // namespace Quendral

#endif
