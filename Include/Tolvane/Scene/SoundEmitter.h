#ifndef TOLVANE_SOUNDEMITTER_H
#define TOLVANE_SOUNDEMITTER_H

#include <Tolvane/Scene/SoundEffect.h>
#include <Tolvane/Scene/Spatial.h>

namespace Tolvane {

// The audible leaf: collected by an audio culler, never drawn.  Its world bound is
// never computed.
class SoundEmitter : public Spatial {
    TOLVANE_RTTI(SoundEmitter, Spatial)
public:
    SoundEmitter();
    explicit SoundEmitter(SoundEffectPtr effect);
    ~SoundEmitter() override;

    void updateWorldBound() override;
    void getVisibleSet(GraphicsCuller& culler, bool noCull) override;
    void getAudibleSet(AudioCuller& culler, bool noCull) override;

    SoundEffectPtr soundEffect;
};

typedef boost::shared_ptr<SoundEmitter> SoundEmitterPtr;

} // namespace Tolvane

#endif
