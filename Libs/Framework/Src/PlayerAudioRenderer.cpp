/*
 * Starts a sound effect's audio through the player, unless the effect has no file or its earlier
 * audio is still playing, and stores the new audio id on the effect.
 */
#include <Tolvane/Framework/PlayerAudioRenderer.h>

#include <Tolvane/Framework/AudioPlayer.h>

namespace Tolvane {

void PlayerAudioRenderer::onEnableSoundEffect(SoundEffectPtr effect)
{
    if (!effect || effect->fileName.empty()) {
        return;
    }
    if (effect->audioId != AudioPlayer::NO_AUDIO && player.isAudioPlaying(effect->audioId)) {
        return;
    }
    effect->audioId =
        player.playAudio(effect->fileName, AudioPlayer::WAV_PRIORITY, AudioPlayer::wavVolume, effect->loop);
}

} // namespace Tolvane
