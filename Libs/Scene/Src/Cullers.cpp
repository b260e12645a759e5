/*
 * Fills per-frame culler lists by walking a scene from its root, where each node's onGetVisibleSet
 * or onGetAudibleSet call decides what it inserts. The graphics list keeps geometry that shares a
 * first texture next to each other. The audio renderer enables the sound effect of each audible
 * emitter in list order.
 */
#include <Tolvane/AudioCuller.h>
#include <Tolvane/AudioSceneRenderer.h>
#include <Tolvane/Geometry.h>
#include <Tolvane/GraphicsCuller.h>
#include <Tolvane/SoundEmitter.h>

namespace Tolvane {

void GraphicsCuller::computeVisible(SpatialPtr root)
{
    visible.clear(); // keeps the storage
    if (root) {
        root->onGetVisibleSet(*this, false);
    }
}

// Groups by the first texture pointer: new geometry goes right after the last entry that shares
// it, or else at the end. Example: [A(t1), B(t2)] plus C(t1) gives [A, C, B].
void GraphicsCuller::insert(Spatial* spatial)
{
    Geometry* geometry = typeCast<Geometry>(spatial);
    if (geometry == nullptr) {
        return;
    }
    const Texture* key = geometry->textures[0].get();
    for (std::size_t i = visible.size(); i-- > 0;) {
        // Only Geometry is ever inserted, so this cast holds.
        if (static_cast<Geometry*>(visible[i])->textures[0].get() == key) {
            visible.insert(visible.begin() + static_cast<std::ptrdiff_t>(i) + 1, spatial);
            return;
        }
    }
    visible.push_back(spatial);
}

// index must be below the visible count.
Geometry* GraphicsCuller::getVisible(int index) const
{
    return static_cast<Geometry*>(visible[static_cast<std::size_t>(index)]);
}

void AudioCuller::computeAudible(SpatialPtr root)
{
    audible.clear();
    if (root) {
        root->onGetAudibleSet(*this, false);
    }
}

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

// Emitters add themselves only to the audio list, never to the visible one.
void SoundEmitter::getAudibleSet(AudioCuller& culler, bool)
{
    culler.insert(this);
}

void AudioSceneRenderer::renderScene(AudioCuller& culler)
{
    for (int i = 0; i < culler.getQuantity(); ++i) {
        // typeCast gives null for a non-emitter, and render skips null.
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
