/*
 * Fixture helpers for audio tests: a temporary folder under $TMPDIR or /tmp, WAV files built byte
 * by byte, raw byte reading and writing, and Ogg files made by running the external sox tool.
 * writeWav assembles a 44-byte RIFF/WAVE header followed by 16-bit little-endian samples of a 440
 * Hz sine and hands the whole string to writeBytes, which throws when the stream fails.
 */
#include "AudioFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset and falls back to /tmp.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/audio-test-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable NUL-terminated copy rather than
    // the string's buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    dir = std::string(buffer.data()) + "/";
}

TempDir::~TempDir()
{
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
}

std::string TempDir::sub(const std::string& name) const
{
    std::string d = dir + name + "/";
    // One level only, mode 0755; a folder that already exists is simply returned.
    mkdir(d.c_str(), 0755);
    return d;
}

namespace {

// Little-endian, as WAV requires: 0x1234 is pushed as 0x34 then 0x12.
void put16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

} // namespace

void writeWav(const std::string& path, uint32_t msecs, uint32_t rate, uint16_t channels)
{
    // Computed in 64 bits so rate * msecs cannot overflow: 22050 Hz for 120 ms gives 2646 frames.
    uint32_t frames = static_cast<uint32_t>(static_cast<uint64_t>(rate) * msecs / 1000u);
    // Two bytes per sample per channel: 2646 stereo frames make 10584 data bytes.
    uint32_t dataBytes = frames * channels * 2u;
    std::string s = "RIFF";
    // The RIFF size excludes the first 8 bytes: 36 more header bytes plus the data.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    // The fmt chunk is 16 bytes: format 1 (PCM), channel count, sample rate, byte rate, block
    // align and bits per sample, in that order.
    put32(s, 16);
    put16(s, 1);
    put16(s, channels);
    put32(s, rate);
    put32(s, rate * channels * 2u);
    put16(s, static_cast<uint16_t>(channels * 2u));
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // Amplitude 2000 out of 32767 keeps the tone quiet; each channel gets the same sample.
        int16_t v = static_cast<int16_t>(2000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));
        for (uint16_t c = 0; c < channels; ++c) {
            put16(s, static_cast<uint16_t>(v));
        }
    }
    writeBytes(path, s);
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeOgg(const std::string& path, uint32_t msecs, uint32_t rate)
{
    char seconds[32];
    // Seconds with three decimals for sox: 120 ms becomes "0.120", 1500 ms becomes "1.500".
    std::snprintf(seconds, sizeof seconds, "%u.%03u", msecs / 1000u, msecs % 1000u);
    // -n gives sox no input file so synth generates the tone; sox picks the output format from the
    // file's extension.
    std::string command =
        "sox -q -n -r " + std::to_string(rate) + " -c 1 '" + path + "' synth " + seconds + " sine 440 vol 0.2 2>&1";
    int rc = std::system(command.c_str());
    // A missing sox also gives a nonzero result here, so the caller sees false.
    if (rc != 0) {
        std::fprintf(stderr, "sox failed (%d): %s\n", rc, command.c_str());
        return false;
    }
    return true;
}
