#!/usr/bin/env bash
# Sounds of the dog show's parade and results ceremony (sox, espeak-ng).  Sounds
# other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

silence half_second_silence.ogg 0.5
missing wv2_mus_DogShow.ogg && tone "$title/audio/wv2_mus_DogShow.ogg" 4 sine 440:660
missing Light_Applause_Sfx.ogg && tone "$title/audio/Light_Applause_Sfx.ogg" 1.0 pinknoise tremolo 15 90
missing Big_Applause_Sfx.ogg && tone "$title/audio/Big_Applause_Sfx.ogg" 1.5 pinknoise tremolo 20 95

# The spoken numbers zero to twenty ("WV2_DNA0045.ogg" to "WV2_DNA0065.ogg").
words=(zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen
       seventeen eighteen nineteen twenty)
for n in $(seq 0 20); do
  clip=$(printf 'WV2_DNA%04d.ogg' $((45 + n)))
  line "$clip" "${words[$n]}"
done

while IFS='|' read -r clip text; do
  line "$clip" "$text"
done <<'CLIPS'
WV2_DNA0164.ogg|Welcome, boys and girls, puppies and parents, to the big dog show in the arena today!
WV2_DNA0002.ogg|Here come the other contestants now, running in to meet your puppy. Give them all a big cheer!
WV2_DNA0003.ogg|And now, the results.
WV2_DNA0004.ogg|In third place,
WV2_DNA0005.ogg|In second place,
WV2_DNA0006.ogg|And in first place,
WV2_DNA0007.ogg|your puppy!
WV2_DNA0008.ogg|Biscuit!
WV2_DNA0009.ogg|Duke!
WV2_DNA0010.ogg|Rosie!
WV2_DNA0011.ogg|Bandit!
WV2_DNA0012.ogg|Daisy!
WV2_DNA0013.ogg|Scout!
WV2_DNA0014.ogg|Pepper!
WV2_DNA0015.ogg|Ziggy!
WV2_DNA0171.ogg|You win
WV2_DNA0172.ogg|dollars. Good try!
WV2_DNA0173.ogg|dollars. Great job!
WV2_DNA0174.ogg|Congratulations! You win
WV2_DNA0175.ogg|dollars and the blue ribbon!
WV2_DNA0176.ogg|And for perfect counting, a bonus of
WV2_DNA0177.ogg|dollars!
CLIPS
# The last clip may already exist: the script still succeeds.
true
