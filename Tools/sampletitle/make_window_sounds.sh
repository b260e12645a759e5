#!/usr/bin/env bash
# Sounds of the friends list and the trophy case (sox, espeak-ng).  System sounds
# other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

[ -f "$title/audio/h_SX_SelectSfx_6.ogg" ] || tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.15 sine 880
[ -f "$title/audio/h_KROM_LimitSfx_6.ogg" ] || tone "$title/audio/h_KROM_LimitSfx_6.ogg" 0.2 square 180
silence half_second_silence.ogg 0.5
tone "$title/audio/Sparkle_Sfx.ogg" 0.8 sine 1200:2400

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN0033.ogg|Cupcake
WV2_BN0035.ogg|Ginger
WV2_BN0335.ogg|Zoe
WV2_BN0336.ogg|Sadie
WV2_BN0337.ogg|Mona
WV2_BN0338.ogg|Max
WV2_BN0339.ogg|Charlie
WV2_BN0340.ogg|Lucky
WV2_BN0341.ogg|Sam
WV2_BN0342.ogg|Buddy
WV2_BN0334.ogg|Touch a friend to hear their name. Visit friends in town to fill their paws.
WV2_BN1543.ogg|These are your puppy's friends.
WV2_BN1544.ogg|The more paws, the better friends they are.
WV2_BN0046.ogg|First place trophy!
WV2_BN0314.ogg|Second place trophy!
WV2_BN0315.ogg|Third place trophy!
WV2_BN1349.ogg|This is your trophy case. Win dog shows to fill it.
WV2_BN0312.ogg|Look at all your trophies!
WV2_BN1348.ogg|Enter a dog show to win a trophy.
CLIPS
