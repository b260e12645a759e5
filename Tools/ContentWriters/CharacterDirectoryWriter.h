#ifndef CONTENTWRITERS_CHARACTERDIRECTORYWRITER_H
#define CONTENTWRITERS_CHARACTERDIRECTORYWRITER_H

// Writes ".chr" character directories: a run of character records, little-endian,
//   u8 L, L bytes character name, i32 N, then N animation entries of
//   u8 D, D bytes frame directory, u8 A, A bytes animation name, i32 frame count.
// Frame k (from 1) of animation a of character c is the sprite "d/c_a_kkk.png",
// looked up in the scene's ".tex" directory first, else as an image file under
// "images/".

#include <cstdint>
#include <string>
#include <vector>

namespace ContentWriters {

struct ChrAnimation {
    std::string directory; // relative, no trailing "/"
    std::string name;
    int32_t frameCount = 0;
};

struct ChrCharacter {
    std::string name;
    std::vector<ChrAnimation> animations;
};

// The file's bytes.  False (and out left empty) when a string is longer than 255
// bytes.
bool encodeCharacterDirectory(const std::vector<ChrCharacter>& characters, std::vector<unsigned char>& out);

// Writes the file; false when a string is too long or the file cannot be written.
bool writeCharacterDirectory(const std::string& path, const std::vector<ChrCharacter>& characters);

// "d/c_a_kkk.png" for frame k (1..999).
std::string characterFrameName(const std::string& directory, const std::string& character,
                               const std::string& animation, int frame);

} // namespace ContentWriters

#endif
