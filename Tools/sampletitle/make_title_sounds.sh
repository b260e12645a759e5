#!/usr/bin/env bash
# Sounds of the title menu (sox, espeak-ng): the song, the menu's spoken lines and
# its effects.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

# The title song: four rising notes, 4 s.
tune "$title/audio/SnorvelSong.ogg" 1 0.1 392 494 587 784

tone "$title/audio/h_SX_HighlightSfx_6.ogg" 0.12 sine 1320
tone "$title/audio/h_KROM_BackSfx_6.ogg" 0.15 sine 660:440
sox -n -r 22050 -c 1 -b 16 "$title/audio/PuppyTouched1_Sfx.wav" synth 0.3 sine 700:1100 fade 0.02 0.3 0.08

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN0008.ogg|No
WV2_BN0017.ogg|Yes
WV2_BN0047.ogg|Do you want to stop playing?
WV2_BN0048.ogg|Welcome to Snorvel!
WV2_BN0049.ogg|Play
WV2_BN0050.ogg|Badges
WV2_BN0051.ogg|Micromods
WV2_BN0052.ogg|Options
WV2_BN0053.ogg|Use the arrows to look at your micromods.
WV2_BN1316.ogg|Use the arrows to look at your micromods, mate.
WV2_BN0057.ogg|Credits
WV2_BN1407.ogg|A new micromod has arrived!
WV2_BN1408.ogg|Puppies are waiting for you.
WV2_BN1409.ogg|They love to run and play.
WV2_BN1410.ogg|Pick one to take home.
WV2_BN1411.ogg|Give it a name.
WV2_BN1412.ogg|Let's go!
WV2_BN1416.ogg|Here are the badges you have earned.
WV2_BN1428.ogg|Switch your micromods on and off here.
CLIPS
