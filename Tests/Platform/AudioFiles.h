#ifndef TESTS_AUDIO_AUDIOFILES_H
#define TESTS_AUDIO_AUDIOFILES_H

#include <cstdint>
#include <string>

// A temporary folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return dir; } // ends in "/"
    std::string sub(const std::string& name) const; // creates dir + name + "/"

private:
    std::string dir;
};

// A 16-bit PCM WAV of `msecs` milliseconds (a quiet tone).
void writeWav(const std::string& path, uint32_t msecs, uint32_t rate = 8000, uint16_t channels = 1);
// Any bytes.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
// An Ogg Vorbis file of `msecs` milliseconds made with sox; false (with the command's
// output on stderr) when sox fails.
bool writeOgg(const std::string& path, uint32_t msecs, uint32_t rate = 22050);

#endif
