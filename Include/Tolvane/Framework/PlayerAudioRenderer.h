#ifndef TOLVANE_PLAYERAUDIORENDERER_H
#define TOLVANE_PLAYERAUDIORENDERER_H

#include <Tolvane/Scene/AudioSceneRenderer.h>

namespace Tolvane {

class AudioPlayer;

// Plays the effects of collected sound emitters through an audio player, at the
// WAV channels' priority and volume.  An effect whose sound still plays is left
// alone, so an emitter that stays audible frame after frame is started once
// (and again after its sound ends).  Null effects and empty names play nothing.
class PlayerAudioRenderer : public AudioSceneRenderer {
public:
    explicit PlayerAudioRenderer(AudioPlayer& player) : player(player) {}
    ~PlayerAudioRenderer() override = default;

protected:
    void onEnableSoundEffect(SoundEffectPtr effect) override;

private:
    AudioPlayer& player;
};

} // namespace Tolvane

#endif
