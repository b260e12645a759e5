#!/usr/bin/env bash
# The puppy house's music and spoken lines (sox, espeak-ng).  System sounds other
# screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

# A short looping tune.
tune "$title/audio/wv2_mus_PuppyHouse.ogg" 0.4 0.05 523 659 784 659
silence quarter_second_silence.ogg 0.25
[ -f "$title/audio/h_KROM_BackSfx_6.ogg" ] || tone "$title/audio/h_KROM_BackSfx_6.ogg" 0.15 sine 520

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN1523.ogg|Welcome home! Your puppy missed you.
WV2_BN0282.ogg|Hi there! Let's take care of the puppies.
WV2_BN1524.ogg|Welcome home! Your puppies missed you.
WV2_BN1525.ogg|Look who's here!
WV2_BN1526.ogg|Your puppy is so happy to see you.
WV2_BN1527.ogg|Your puppies are so happy to see you.
WV2_BN0796.ogg|Looking good!
WV2_BN1752.ogg|What a great outfit.
WV2_BN0799.ogg|Very stylish!
WV2_BN1753.ogg|So fancy!
WV2_BN1754.ogg|That looks great.
WV2_BN1755.ogg|Nice choice.
WV2_BN1756.ogg|Your puppy looks wonderful.
WV2_BN1757.ogg|Ready for the dog show!
CLIPS
