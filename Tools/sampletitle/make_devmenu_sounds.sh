#!/usr/bin/env bash
# Sounds of the developer states (sox, espeak-ng): the arithmetic prototype's
# introduction, prompts and count and number clips.  Only clips that are missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

missing h_SX_CrowdCheerSfx_6.ogg && sox -n -r 22050 -c 1 "$title/audio/h_SX_CrowdCheerSfx_6.ogg" synth 1.0 pinknoise vol 0.3 fade 0.1 1.0 0.3
line WV2_DNA0165.ogg "Welcome to the number game!"
line WV2_DNA0017.ogg "Listen carefully."
line WV2_DNA0018.ogg "Here is your question."
line WV2_DNA0028.ogg "How many do you see?"
line WV2_DNA0029.ogg "Count them with me."
line WV2_DNA0030.ogg "Find the number"
line WV2_DNA0031.ogg "What number is this?"
items=(bones balls bowls toys treats)
for i in 0 1 2 3 4; do
  missing "WV2_DNA$(printf %04d $((40 + i))).ogg" && speak "$title/audio/WV2_DNA$(printf %04d $((40 + i))).ogg" "${items[$i]}"
done
for n in $(seq 0 20); do
  missing "WV2_DNA$(printf %04d $((45 + n))).ogg" && speak "$title/audio/WV2_DNA$(printf %04d $((45 + n))).ogg" "$n"
  missing "WV2_DNA$(printf %04d $((66 + n))).ogg" && speak "$title/audio/WV2_DNA$(printf %04d $((66 + n))).ogg" "$n."
done
exit 0
