#ifndef TOLVANE_SCENEMANAGER_H
#define TOLVANE_SCENEMANAGER_H

#include <Tolvane/Scene/AnimatedSprite.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/SpriteManager.h>

#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tolvane {

// A game state's entry to 2D content: its image and metadata directories, the sprite
// directory (".tex") and the character directory (".chr") of the scenes it loaded,
// and the characters, frame animations and backgrounds built from them.
//
// A ".chr" file is a run of character records to the end of the file, little-endian:
//   u8 L, L bytes character name, i32 N (N <= 0: none), then N animation entries of
//   u8 D, D bytes frame directory, u8 A, A bytes animation name, i32 frame count.
// Frame k (from 1) of animation a of character c is the sprite "d/c_a_kkk.png".
class SceneManager : public SpriteManager {
public:
    struct AnimationInfo {
        std::string directory; // no trailing "/"
        std::string name;
        int32_t frameCount = 0;
    };
    struct CharacterInfo {
        std::string name;
        std::vector<AnimationInfo> animations; // file order, repeats included
    };

    SceneManager() : SceneManager(System::getPath()) {}
    explicit SceneManager(const std::string& titleFolder);
    ~SceneManager();

    // Loads scene + ".tex" into the sprite directory and scene + ".chr" into the
    // character directory.  Missing files add nothing.
    void addSceneInfo(const std::string& scene);
    // Reads the named ".chr" file from the newest metadata directory holding it.
    void addCharacterInfo(const std::string& fileName);
    // Reads every record, then closes the file.
    void readCharacterInfo(std::ifstream& file);
    // As above from any stream.  Reading stops at the end of the data: a record cut
    // short keeps the animation entries read whole (a record cut inside its name is
    // dropped).  A name already listed keeps its first record.  Returns the number
    // of characters added.
    int readCharacterInfo(std::istream& in);

    bool findCharacterInfo(const std::string& name, CharacterInfo& info) const;

    // A new character with every animation of its directory entry; null (and a
    // message on standard output) for an unknown name.
    CharacterPtr getCharacter(const std::string& name);
    // A new frame sprite of frameCount frames (RGBA4444) named from firstFrame, which
    // ends in "001" and a four-character extension; the digits are counted up, so on
    // return firstFrame names the frame after the last.  A name too short to carry
    // the digits gives a sprite without frames.  At most MAX_FRAMES frames.
    AnimatedSpritePtr getAnimation(std::string& firstFrame, int32_t frameCount);
    // The sprite name in RGBA5551.
    SpritePtr getBackground(const std::string& name);

    // Frame names carry three digits.
    static const int32_t MAX_FRAMES = 999;

private:
    mutable std::mutex characterMutex;
    std::map<std::string, CharacterInfo> characters;
};

} // namespace Tolvane

#endif
