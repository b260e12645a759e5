#!/usr/bin/env bash
# Sounds of the closet and the house doors (sox, espeak-ng).  Sounds other screens
# also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

silence one_second_silence.ogg 1
silence half_second_silence.ogg 0.5
[ -f "$title/audio/wv2_mus_PuppyHouse.ogg" ] || tone "$title/audio/wv2_mus_PuppyHouse.ogg" 4 sine 392:523
# The door: a creak and a knock, on a WAV channel.
sox -n -r 22050 -c 1 -b 16 "$title/audio/HouseDoor_Sfx.wav" synth 0.7 sawtooth 180:90 fade 0.02 0.7 0.2

while IFS='|' read -r clip text; do
  line "$clip" "$text"
done <<'CLIPS'
WV2_BN0303.ogg|Which puppy is going?
WV2_BN0039.ogg|Oh no.
WV2_BN0029.ogg|Wait a moment.
WV2_BN0309.ogg|Not yet.
WV2_BN0037.ogg|Hold on.
WV2_BN0310.ogg|Your puppy is not ready to go out.
WV2_BN0306.ogg|Your puppy is thirsty.
WV2_BN0305.ogg|Your puppy is hungry.
WV2_BN0307.ogg|Your puppy needs a bath.
WV2_BN0756.ogg|Welcome to the closet!
WV2_BN0754.ogg|Touch the clothes, the hats or the glasses.
WV2_BN0357.ogg|Shirts!
WV2_BN0360.ogg|Hats!
WV2_BN0361.ogg|Glasses!
WV2_BN0487.ogg|Touch a picture to try it on.
WV2_BN1549.ogg|Touch off to take it off.
WV2_BN0488.ogg|Touch OK when you like it.
WV2_BN2155.ogg|Collie
WV2_BN2156.ogg|Boxer
WV2_BN2157.ogg|Husky
WV2_BN2158.ogg|Pug
WV2_BN2159.ogg|Husky
CLIPS
