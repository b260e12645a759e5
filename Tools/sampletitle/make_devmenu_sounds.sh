#!/usr/bin/env bash
# Sounds of the developer states (sox, espeak-ng): the arithmetic prototype's
# introduction, prompts and count and number clips.  Only clips that are missing.
set -euo pipefail
title=$1
mkdir -p "$title/audio"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tone() { # file, seconds, sox synth arguments...
  local out=$1 length=$2; shift 2
  sox -n -r 22050 -c 1 "$out" synth "$length" "$@" fade 0.02 "$length" 0.1
}
speak() { # file, text
  if espeak-ng -w "$tmp/speech.wav" "$2" 2>/dev/null; then
    sox "$tmp/speech.wav" -r 22050 -c 1 "$1"
  else
    tone "$1" 1.2 sine 440
  fi
}
missing() { [ ! -f "$title/audio/$1" ]; }

missing h_SX_CrowdCheerSfx_6.ogg && sox -n -r 22050 -c 1 "$title/audio/h_SX_CrowdCheerSfx_6.ogg" synth 1.0 pinknoise vol 0.3 fade 0.1 1.0 0.3
missing WV2_DNA0165.ogg && speak "$title/audio/WV2_DNA0165.ogg" "Welcome to the number game!"
missing WV2_DNA0017.ogg && speak "$title/audio/WV2_DNA0017.ogg" "Listen carefully."
missing WV2_DNA0018.ogg && speak "$title/audio/WV2_DNA0018.ogg" "Here is your question."
missing WV2_DNA0028.ogg && speak "$title/audio/WV2_DNA0028.ogg" "How many do you see?"
missing WV2_DNA0029.ogg && speak "$title/audio/WV2_DNA0029.ogg" "Count them with me."
missing WV2_DNA0030.ogg && speak "$title/audio/WV2_DNA0030.ogg" "Find the number"
missing WV2_DNA0031.ogg && speak "$title/audio/WV2_DNA0031.ogg" "What number is this?"
items=(bones balls bowls toys treats)
for i in 0 1 2 3 4; do
  missing "WV2_DNA$(printf %04d $((40 + i))).ogg" && speak "$title/audio/WV2_DNA$(printf %04d $((40 + i))).ogg" "${items[$i]}"
done
for n in $(seq 0 20); do
  missing "WV2_DNA$(printf %04d $((45 + n))).ogg" && speak "$title/audio/WV2_DNA$(printf %04d $((45 + n))).ogg" "$n"
  missing "WV2_DNA$(printf %04d $((66 + n))).ogg" && speak "$title/audio/WV2_DNA$(printf %04d $((66 + n))).ogg" "$n."
done
exit 0
