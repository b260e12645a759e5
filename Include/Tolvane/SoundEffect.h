#ifndef TOLVANE_SOUNDEFFECT_H
#define TOLVANE_SOUNDEFFECT_H

#include <Tolvane/Object.h>

#include <string>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// The sound a sound emitter stands for: a file found through the audio player's
// search directories.
class SoundEffect : public Object {
    TOLVANE_RTTI(SoundEffect, Object)
public:
    SoundEffect() = default;
    explicit SoundEffect(const std::string& fileName, bool loop = false) : fileName(fileName), loop(loop) {}
    ~SoundEffect() override = default;

    std::string fileName;
    bool loop = false;
};

typedef boost::shared_ptr<SoundEffect> SoundEffectPtr;

} // namespace Tolvane

#endif
