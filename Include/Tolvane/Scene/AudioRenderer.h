#ifndef TOLVANE_AUDIORENDERER_H
#define TOLVANE_AUDIORENDERER_H

#include <Tolvane/Scene/SoundEffect.h>

namespace Tolvane {

// Whatever plays the sounds an audio pass collects.
class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;

    // Hands one collected effect (possibly null) to the implementation.
    void enableSoundEffect(SoundEffectPtr effect) { onEnableSoundEffect(effect); }

protected:
    virtual void onEnableSoundEffect(SoundEffectPtr effect) = 0;
};

} // namespace Tolvane

#endif
