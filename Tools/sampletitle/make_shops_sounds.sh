#!/usr/bin/env bash
# Lines and sounds of the pet shop and the clothing store (sox, espeak-ng).  Sounds
# other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

silence half_second_silence.ogg 0.5
silence quarter_second_silence.ogg 0.25
[ -f "$title/audio/wv2_mus_AdoptApup.ogg" ] || tone "$title/audio/wv2_mus_AdoptApup.ogg" 4 sine 330:440
[ -f "$title/audio/Coins_Found_Sfx.ogg" ] || tone "$title/audio/Coins_Found_Sfx.ogg" 0.4 square 1400
[ -f "$title/audio/Bark_Sfx.wav" ] || sox -n -r 22050 -c 1 -b 16 "$title/audio/Bark_Sfx.wav" synth 0.25 square 420:300 fade 0.01 0.25 0.05
[ -f "$title/audio/HouseDoor_Sfx.wav" ] || sox -n -r 22050 -c 1 -b 16 "$title/audio/HouseDoor_Sfx.wav" synth 0.7 sawtooth 180:90 fade 0.02 0.7 0.2

while IFS='|' read -r clip text; do
  line "$clip" "$text"
done <<'CLIPS'
WV2_BN1352.ogg|Welcome to the pet shop!
WV2_BN1353.ogg|You have no coins yet. Find some coins to buy things.
WV2_BN0345.ogg|Touch the food shelf to buy food.
WV2_BN0346.ogg|Touch the toy table to buy toys.
WV2_BN1354.ogg|Touch the door to go back to the map.
WV2_BN0348.ogg|Food!
WV2_BN0349.ogg|Toys!
WV2_BN0362.ogg|Touch a picture, then touch buy.
WV2_BN0363.ogg|This is the buy button.
WV2_BN1550.ogg|Touch a toy to let your puppy try it.
WV2_BN1551.ogg|Food bags go on the shelf at home.
WV2_BN1355.ogg|Welcome to the clothing store!
WV2_BN0352.ogg|Here are the shirts.
WV2_BN0355.ogg|Here are the hats.
WV2_BN0356.ogg|Here are the glasses.
WV2_BN0357.ogg|Shirts!
WV2_BN0360.ogg|Hats!
WV2_BN0361.ogg|Glasses!
WV2_BN1549.ogg|Touch something to try it on.
CLIPS
