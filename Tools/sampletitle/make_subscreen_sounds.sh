#!/usr/bin/env bash
# Spoken lines of the title's sub-screens (espeak-ng, sox): micromods, options,
# erase, and the badges' and extras' names.
set -euo pipefail
title=$1
mkdir -p "$title/audio"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

speak() { # file, text
  if espeak-ng -w "$tmp/speech.wav" "$2" 2>/dev/null; then
    sox "$tmp/speech.wav" -r 22050 -c 1 "$1"
  else
    sox -n -r 22050 -c 1 "$1" synth 1.2 sine 440 fade 0.02 1.2 0.1
  fi
}

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN0009.ogg|Off
WV2_BN0054.ogg|Touch a check mark to switch it.
WV2_BN1317.ogg|Touch a check mark to switch it, mate.
WV2_BN0055.ogg|On
WV2_BN0058.ogg|No, keep my puppies.
WV2_BN0061.ogg|Yes, start again.
WV2_BN0163.ogg|Do you want to erase everything and start again?
WV2_BN1852.ogg|Erase
CLIPS

for i in $(seq 0 36); do
  speak "$title/audio/$(printf 'WV2_BN%04d.ogg' $((2201 + i)))" "Badge $i"
done
extras=("toy box" bed bowl rug hat shirt glasses ball park song trick collar kite)
for i in $(seq 0 12); do
  speak "$title/audio/$(printf 'WV2_BN%04d.ogg' $((2241 + i)))" "${extras[$i]}"
done
