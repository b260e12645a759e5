#!/usr/bin/env bash
# The house care's sounds and spoken lines (sox, espeak-ng): pouring, the toy's hit
# and landing, the food lines, the toy box's line and the play-mode prompts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

tone "$title/audio/Dog_food_pour_in_bowl_Sfx.ogg" 0.8 brownnoise
tone "$title/audio/Water_pour_in_dish_Sfx.ogg" 0.8 pinknoise
tone "$title/audio/ToyHit_Sfx_1.wav" 0.15 square 330
tone "$title/audio/ToyLanding_Sfx_1.wav" 0.12 square 220
silence half_second_silence.ogg 0.5

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN1718.ogg|Yum! Your puppy loves dinner time.
WV2_BN1719.ogg|Fancy food! What a special treat.
WV2_BN1720.ogg|That was your last bag of fancy food. You can buy more at the pet shop.
WV2_BN1721.ogg|Delicious!
WV2_BN1722.ogg|What a tasty treat.
WV2_BN0699.ogg|Yummy!
WV2_BN1723.ogg|Your puppy loves it.
WV2_BN1724.ogg|Mmm, so good.
WV2_BN1725.ogg|A fancy meal for a fancy puppy.
WV2_BN0333.ogg|Pick a toy to play with.
WV2_BN1530.ogg|This is the end of the house.
WV2_BN1531.ogg|Look, pictures of your friends.
WV2_BN1532.ogg|Your trophies are in the trophy case.
WV2_BN0275.ogg|Touch it to take a look.
WV2_BN1533.ogg|Your treasures are on the shelf.
WV2_BN1343.ogg|Touch the case to see them all.
WV2_BN1534.ogg|You bought new clothes! Try them on in the closet.
WV2_BN1857.ogg|You bought new clothes! Try them on in the wardrobe.
WV2_BN1535.ogg|You bought a new toy! It is in the toy box.
WV2_BN1536.ogg|You bought new food! It is on the shelf.
CLIPS
