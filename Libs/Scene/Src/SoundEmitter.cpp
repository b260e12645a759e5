#include <Tolvane/SoundEmitter.h>

#include <Tolvane/AudioCuller.h>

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
