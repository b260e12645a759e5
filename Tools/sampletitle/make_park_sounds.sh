#!/usr/bin/env bash
# Sounds of the dog park (sox, espeak-ng): its music, the ball's landing and the
# welcome speech.  Clips other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

# The park's music: a light skipping loop.
sox -n -r 22050 -c 1 "$title/audio/wv2_mus_YellowbonePark.ogg" synth 0.2 triangle 523 : synth 0.2 triangle 659 \
  : synth 0.2 triangle 784 : synth 0.2 triangle 659 vol 0.3
# The ball lands (WAV channel).
sox -n -r 22050 -c 1 -b 16 "$title/audio/Bloop_Sfx.wav" synth 0.2 sine 300:120 fade 0.01 0.2 0.05
missing Park_Amb_loop_Sfx.wav && sox -n -r 22050 -c 1 -b 16 "$title/audio/Park_Amb_loop_Sfx.wav" synth 2 pinknoise vol 0.05
missing Whistle_Sfx.wav && sox -n -r 22050 -c 1 -b 16 "$title/audio/Whistle_Sfx.wav" synth 0.5 sine 2200:2600 fade 0.02 0.5 0.1
missing PuppyPoint_Sfx.wav && sox -n -r 22050 -c 1 -b 16 "$title/audio/PuppyPoint_Sfx.wav" synth 0.3 sine 990:1480 fade 0.02 0.3 0.08
silence half_second_silence.ogg 0.5

while IFS='|' read -r clip shared text; do
  if [ "$shared" = "own" ] || missing "$clip"; then
    speak "$title/audio/$clip" "$text"
  fi
done <<'CLIPS'
WV2_BN0463.ogg|shared|Hi there!
WV2_BN1362.ogg|own|Welcome to the dog park!
WV2_BN0501.ogg|own|Drag the ball and let go to throw it.
WV2_BN1620.ogg|own|Blow the whistle to call the puppies.
WV2_BN1621.ogg|own|Touch the exit sign to go back to the map.
WV2_BN0502.ogg|own|Look who is here. It's your friend
CLIPS
