#ifndef TOLVANE_SOUNDEFFECT_H
#define TOLVANE_SOUNDEFFECT_H

#include <Tolvane/Foundation/Object.h>

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// The sound a sound emitter stands for: a file found through the audio player's
// search directories, and the platform id of the sound last started for it.
class SoundEffect : public Object {
    TOLVANE_RTTI(SoundEffect, Object)
public:
    SoundEffect() = default;
    explicit SoundEffect(const std::string& fileName, bool loop = false) : fileName(fileName), loop(loop) {}
    ~SoundEffect() override = default;

    std::string fileName;
    bool loop = false;
    uint32_t audioId = 0xFFFFFFFF; // none
};

typedef boost::shared_ptr<SoundEffect> SoundEffectPtr;

} // namespace Tolvane

#endif
