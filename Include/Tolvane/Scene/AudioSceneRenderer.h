#ifndef TOLVANE_AUDIOSCENERENDERER_H
#define TOLVANE_AUDIOSCENERENDERER_H

#include <Tolvane/Scene/AudioCuller.h>
#include <Tolvane/Scene/AudioRenderer.h>

namespace Tolvane {

class SoundEmitter;

// Enables each collected emitter's effect, in collection order.  Abstract: a
// subclass says what enabling does.
class AudioSceneRenderer : public AudioRenderer {
public:
    AudioSceneRenderer() = default;
    ~AudioSceneRenderer() override = default;

    void renderScene(AudioCuller& culler);
    void render(SoundEmitter* emitter);
};

} // namespace Tolvane

#endif
