#!/usr/bin/env bash
# Sounds of the friend visit (sox, espeak-ng): the park ambience, the greetings, the
# friends' intro lines, the joke stinger and prompt, and every joke's two halves.
# Clips other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

# The park: a soft brown-noise loop.
missing Park_Amb_loop_Sfx.wav && sox -n -r 22050 -c 1 "$title/audio/Park_Amb_loop_Sfx.wav" synth 2.0 brownnoise vol 0.2
silence half_second_silence.ogg 0.5
missing h_SX_SelectSfx_6.ogg && tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.15 sine 880
missing Joke_Stinger2.ogg && tone "$title/audio/Joke_Stinger2.ogg" 0.6 sine 400:800
missing Curious_Sfx.wav && tone "$title/audio/Curious_Sfx.wav" 0.4 sine 600:900
missing Giggle_Sfx.wav && tone "$title/audio/Giggle_Sfx.wav" 0.6 sine 700:500
for bark in Bark_Sfx.wav Bark2_Sfx.wav Bark3_Sfx.wav Bark4_Sfx.wav; do
  missing $bark && tone "$title/audio/$bark" 0.3 square 300
done

while IFS='|' read -r clip text; do
  [ -n "$clip" ] || continue
  missing "$clip" || continue
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN0566.ogg|Look, a new friend!
WV2_BN0568.ogg|Let's meet someone new!
WV2_BN0570.ogg|Say hello to your new friend!
WV2_BN0572.ogg|Look who it is!
WV2_BN0573.ogg|It's your friend!
WV2_BN0574.ogg|Hello again!
WV2_BN0575.ogg|Your friend is here!
WV2_BN0576.ogg|Nice to see you again!
WV2_BN0601.ogg|Cupcake has a joke for you.
WV2_BN0602.ogg|Ginger has a joke for you.
WV2_BN0603.ogg|Zoe has a joke for you.
WV2_BN0604.ogg|Sadie has a joke for you.
WV2_BN0605.ogg|Mona has a joke for you.
WV2_BN0606.ogg|Max has a joke for you.
WV2_BN0607.ogg|Charlie has a joke for you.
WV2_BN0608.ogg|Lucky has a joke for you.
WV2_BN0609.ogg|Sam has a joke for you.
WV2_BN0610.ogg|Buddy has a joke for you.
WV2_BN0614.ogg|Listen to this.
WV2_BN0615.ogg|Here it goes.
WV2_BN0616.ogg|Are you ready?
WV2_BN0686.ogg|Touch the cloud to hear the answer.
CLIPS

# The jokes: "joke_NN" and "punch_NN", and the UK variants of jokes 1, 5 and 12.
for k in $(seq -w 1 24); do
  line "joke_$k.ogg" "Joke $k. Why did the puppy sit in the shade?"
  line "punch_$k.ogg" "Because it did not want to be a hot dog!"
done
for k in 01 05 12; do
  line "joke_${k}_uk.ogg" "Joke $k. Why did the puppy sit in the shade, mate?"
  line "punch_${k}_uk.ogg" "So it would not become a hot dog!"
done
exit 0
