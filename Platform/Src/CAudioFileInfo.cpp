/*
 * Reads the format, sample rate, channel count and frame count of a sound file without decoding
 * it. Read checks the first four bytes and passes the path to readWave for RIFF files or readOgg
 * for Ogg files, and each of these reopens the file itself. GetLengthMSecs turns frames and rate
 * into a length in milliseconds, rounded up. The format stays kUnknown unless one of the readers
 * succeeds.
 */
#include "CAudioFileInfo.h"

#include "VorbisLibrary.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Quendral {
namespace Kavo {

namespace {

// Builds a little-endian 32-bit value, e.g. bytes 44 AC 00 00 give 0xAC44 = 44100.
uint32_t le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Closes the file on every return path out of readWave.
struct FileCloser {
    FILE* f;
    ~FileCloser()
    {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};

} // namespace

bool CAudioFileInfo::Read(const std::string& path)
{
    format = kUnknown;
    sampleRate = channels = 0;
    frames = 0;

    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    unsigned char magic[4] = {0, 0, 0, 0};
    size_t got = std::fread(magic, 1, 4, f);
    // Only the magic is read here; the chosen reader opens the file again from the start.
    std::fclose(f);
    if (got != 4) {
        return false;
    }
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        return readWave(path);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        return readOgg(path);
    }
    return false;
}

uint32_t CAudioFileInfo::GetLengthMSecs() const
{
    if (sampleRate == 0) {
        return 0;
    }
    // Rounds up: 1000 frames at 44100 Hz is 1000000 / 44100 = 22.7, reported as 23 ms. Results
    // that do not fit in 32 bits clamp to 0xFFFFFFFF.
    uint64_t ms = (frames * 1000u + sampleRate - 1) / sampleRate;
    return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
}

bool CAudioFileInfo::readWave(const std::string& path)
{
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (file.f == nullptr) {
        return false;
    }
    unsigned char header[12];
    // Bytes 0-3 hold RIFF, already checked by Read, bytes 4-7 a size that is not used, and bytes
    // 8-11 must read WAVE.
    if (std::fread(header, 1, 12, file.f) != 12 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    uint16_t tag = 0, bits = 0, blockAlign = 0;
    // Walks the chunks in file order until the data chunk, which fails unless a fmt chunk came
    // before it.
    for (;;) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, 8, file.f) != 8) {
            return false; // no data chunk
        }
        uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // 16 bytes is the smallest fmt body read below, and the 4096 cap bounds the
            // allocation.
            if (size < 16 || size > 4096) {
                return false;
            }
            std::vector<unsigned char> fmt(size);
            if (std::fread(fmt.data(), 1, size, file.f) != size) {
                return false;
            }
            tag = le16(&fmt[0]);
            channels = le16(&fmt[2]);
            sampleRate = le32(&fmt[4]);
            blockAlign = le16(&fmt[12]);
            bits = le16(&fmt[14]);
            // In an extensible header, the two bytes at offset 24 replace the tag, so they must
            // give 1 or 3 to pass the check below.
            if (tag == 0xFFFE && size >= 26) {
                tag = le16(&fmt[24]); // sub-format of the extensible header
            }
            haveFormat = true;
            // Chunks are padded to an even size, so an odd-sized fmt body is followed by one pad
            // byte.
            if ((size & 1u) != 0) {
                std::fgetc(file.f);
            }
            continue;
        }
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return false;
            }
            bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = tag == 3 && (bits == 32 || bits == 64);
            // blockAlign must equal the whole bytes per sample times channels, e.g. 2 channels of
            // 16 bits give 4.
            if (!(pcm || flt) || channels == 0 || sampleRate == 0 || blockAlign != channels * (bits / 8)) {
                return false;
            }
            // A data chunk cut short plays what is there.
            long here = std::ftell(file.f);
            std::fseek(file.f, 0, SEEK_END);
            long end = std::ftell(file.f);
            uint64_t available = end > here ? static_cast<uint64_t>(end - here) : 0;
            // Uses the smaller of the declared size and the bytes left in the file, e.g. 176400
            // bytes at blockAlign 4 give 44100 frames.
            uint64_t bytes = size < available ? size : available;
            frames = bytes / blockAlign;
            format = kWave;
            return true;
        }
        // Skip any other chunk (padded to an even size).
        uint64_t skip = static_cast<uint64_t>(size) + (size & 1u);
        if (std::fseek(file.f, static_cast<long>(skip), SEEK_CUR) != 0) {
            return false;
        }
    }
}

bool CAudioFileInfo::readOgg(const std::string& path)
{
    // With no Vorbis functions available, Ogg files are not read.
    const VorbisFunctions* vorbis = VorbisLibrary();
    if (vorbis == nullptr) {
        return false;
    }
    OggVorbis_File vf;
    if (vorbis->ov_fopen(path.c_str(), &vf) != 0) {
        return false;
    }
    vorbis_info* info = vorbis->ov_info(&vf, -1);
    // With -1, ov_pcm_total counts the frames of every logical stream in the file.
    ogg_int64_t total = vorbis->ov_pcm_total(&vf, -1);
    bool ok = info != nullptr && info->rate > 0 && info->channels > 0 && total >= 0;
    if (ok) {
        sampleRate = static_cast<uint32_t>(info->rate);
        channels = static_cast<uint32_t>(info->channels);
        frames = static_cast<uint64_t>(total);
        format = kOggVorbis;
    }
    // Runs whether or not the info was usable, so the file opened by ov_fopen is always closed.
    vorbis->ov_clear(&vf);
    return ok;
}

} // namespace Kavo
} // namespace Quendral
