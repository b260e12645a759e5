#!/usr/bin/env bash
# Spoken lines of the title's sub-screens (espeak-ng, sox): micromods, options,
# erase, and the badges' and extras' names.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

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
