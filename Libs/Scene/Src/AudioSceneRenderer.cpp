/*
 * Enables the sound effect of every audible object that the culler found; objects that are not
 * SoundEmitters cast to null and are skipped in render.
 */
#include <Tolvane/Scene/AudioSceneRenderer.h>

#include <Tolvane/Scene/SoundEmitter.h>

namespace Tolvane {

void AudioSceneRenderer::renderScene(AudioCuller& culler)
{
    for (int i = 0; i < culler.getQuantity(); ++i) {
        render(typeCast<SoundEmitter>(culler.getAudible(i)));
    }
}

void AudioSceneRenderer::render(SoundEmitter* emitter)
{
    if (emitter != nullptr) {
        enableSoundEffect(emitter->soundEffect);
    }
}

} // namespace Tolvane
