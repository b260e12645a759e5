#!/usr/bin/env bash
# Sounds of the training centre (sox, espeak-ng): its music, the whistle, and the
# speech of its introduction, status lines and lessons.  Clips other screens also
# write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

# The training centre's music: a short marching loop.
sox -n -r 22050 -c 1 "$title/audio/wv2_mus_TrainStation.ogg" synth 0.25 square 392 : synth 0.25 square 523 \
  : synth 0.25 square 659 : synth 0.25 square 523 vol 0.3
# The whistle (WAV: it plays on a WAV channel).
sox -n -r 22050 -c 1 -b 16 "$title/audio/Whistle_Sfx.wav" synth 0.5 sine 2200:2600 tremolo 30 90 fade 0.02 0.5 0.1
missing No_Sfx.wav && sox -n -r 22050 -c 1 -b 16 "$title/audio/No_Sfx.wav" synth 0.3 sawtooth 250:200 fade 0.02 0.3 0.1
silence half_second_silence.ogg 0.5
silence one_second_silence.ogg 1
missing h_KROM_LimitSfx_6.ogg && tone "$title/audio/h_KROM_LimitSfx_6.ogg" 0.2 square 180

while IFS='|' read -r clip shared text; do
  if [ "$shared" = "own" ] || missing "$clip"; then
    speak "$title/audio/$clip" "$text"
  fi
done <<'CLIPS'
WV2_BN0463.ogg|shared|Hi there!
WV2_BN1360.ogg|own|Welcome to the training centre!
WV2_BN0490.ogg|own|Touch the teacher to learn a new trick.
WV2_BN1361.ogg|own|Touch the door to go back to the map.
WV2_BN0492.ogg|own|Your puppy can learn a new trick today.
WV2_BN0493.ogg|own|Touch the teacher, or blow the whistle to do a trick.
WV2_BN0494.ogg|own|Your puppy has learned every trick for now.
WV2_BN0495.ogg|own|Take good care of your puppy to earn puppy points.
WV2_BN0496.ogg|own|Take good care of your puppies to earn puppy points.
WV2_BN0497.ogg|own|Blow the whistle to do a trick.
WV2_BN0498.ogg|own|Wow, your puppy knows every trick!
WV2_BN0499.ogg|own|Blow the whistle to show them off.
WV2_BN1390.ogg|own|Let's teach your puppy its first trick.
WV2_BN0811.ogg|own|Watch me sit.
WV2_BN1760.ogg|own|Ready for a new trick?
WV2_BN1761.ogg|own|Here we go.
WV2_BN1864.ogg|own|Another trick!
WV2_BN1763.ogg|own|Let's learn one more.
WV2_BN1764.ogg|own|Time for a new trick.
WV2_BN0816.ogg|own|Ta da!
WV2_BN0817.ogg|own|How was that?
WV2_BN0818.ogg|own|Easy!
WV2_BN0819.ogg|own|That was fun.
WV2_BN0820.ogg|shared|Well done.
WV2_BN1759.ogg|own|Now it is your turn. Blow the whistle and trace the line.
WV2_BN0812.ogg|own|Your turn.
WV2_BN0813.ogg|own|Blow the whistle.
WV2_BN1775.ogg|own|Good! Do it again.
WV2_BN1776.ogg|own|Nice! Once more.
WV2_BN1777.ogg|own|Almost there! One more time.
WV2_BN1778.ogg|own|Great! Just one more.
WV2_BN0822.ogg|own|Your puppy learned a new trick!
WV2_BN0823.ogg|own|You did it!
WV2_BN0824.ogg|own|Super trick!
WV2_BN0825.ogg|own|Hooray!
WV2_BN0826.ogg|own|Perfect!
WV2_BN0821.ogg|own|Blow the whistle any time to do it again.
CLIPS
