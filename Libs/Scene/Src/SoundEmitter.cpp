/*
 * A node that contributes sound and no picture: it adds itself to the audio culler, and its bound
 * needs no computing.
 */
#include <Tolvane/Scene/SoundEmitter.h>

#include <Tolvane/Scene/AudioCuller.h>

namespace Tolvane {

SoundEmitter::SoundEmitter() = default;

SoundEmitter::SoundEmitter(SoundEffectPtr effect) : soundEffect(effect) {}

SoundEmitter::~SoundEmitter()
{
    soundEffect.reset();
}

void SoundEmitter::updateWorldBound()
{
    boundCurrent = true;
}

void SoundEmitter::getVisibleSet(GraphicsCuller&, bool) {}

void SoundEmitter::getAudibleSet(AudioCuller& culler, bool)
{
    culler.insert(this);
}

} // namespace Tolvane
