#!/usr/bin/env bash
# Sounds of the bath game (sox, espeak-ng).  Sounds other screens also write are
# made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

[ -f "$title/audio/Sparkle_Sfx.ogg" ] || tone "$title/audio/Sparkle_Sfx.ogg" 0.8 sine 1200:2400
silence one_second_silence.ogg 1
[ -f "$title/audio/wv2_mus_PuppyHouse.ogg" ] || tone "$title/audio/wv2_mus_PuppyHouse.ogg" 4 sine 392:523
[ -f "$title/audio/wv2_mus_DogShow.ogg" ] || tone "$title/audio/wv2_mus_DogShow.ogg" 4 sine 440:660

tone "$title/audio/Water_Spray_Sfx.ogg" 0.6 pinknoise
tone "$title/audio/Soapy_Sponge_Wiping_Sfx.ogg" 0.6 brownnoise tremolo 8 80
tone "$title/audio/Towel_Rub_Sfx.ogg" 0.6 brownnoise tremolo 5 90
tone "$title/audio/Time_Expired_Sfx.ogg" 0.5 sine 880:440
tone "$title/audio/Light_Applause_Sfx.ogg" 1.0 pinknoise tremolo 15 90
tone "$title/audio/Big_Applause_Sfx.ogg" 1.5 pinknoise tremolo 20 95
tone "$title/audio/Drum_Roll_Sfx.ogg" 1.0 brownnoise tremolo 25 95
sox -n -r 22050 -c 1 -b 16 "$title/audio/StarDing_Sfx.wav" synth 0.5 sine 1568 fade 0.01 0.5 0.3

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN1727.ogg|Bath time! Your puppy is all muddy.
WV2_DNA0194.ogg|First round: the bath.
WV2_BN1726.ogg|Get your puppy clean for the show.
WV2_BN1729.ogg|Pick the shower to start.
WV2_BN1737.ogg|Rub the tool over your puppy.
WV2_BN1738.ogg|Scrub every muddy spot.
WV2_BN1739.ogg|Dry your puppy all over.
WV2_BN0731.ogg|Use the shower.
WV2_BN0732.ogg|Use the shampoo.
WV2_BN0734.ogg|Use the towel.
WV2_BN1731.ogg|Now pick the shampoo.
WV2_BN1733.ogg|Now rinse with the shower.
WV2_BN1735.ogg|Now pick the towel.
WV2_BN0729.ogg|Pick the right tool.
WV2_BN0736.ogg|Start with the shower.
WV2_BN0737.ogg|Pick the shower.
WV2_BN0738.ogg|Now the shampoo.
WV2_BN0739.ogg|Pick the shampoo.
WV2_BN0740.ogg|Rinse with the shower.
WV2_BN0741.ogg|Pick the shower to rinse.
WV2_BN0742.ogg|Dry with the towel.
WV2_BN0743.ogg|Pick the towel.
WV2_BN0747.ogg|One star. Good try.
WV2_BN0748.ogg|Two stars. Nice bath.
WV2_BN0749.ogg|Three stars. Squeaky clean.
WV2_DNA0184.ogg|And the judges give
WV2_DNA0185.ogg|one star
WV2_DNA0186.ogg|two stars
WV2_DNA0187.ogg|three stars
WV2_DNA0190.ogg|Well done.
WV2_DNA0196.ogg|Time for the judges.
WV2_DNA0197.ogg|Perfect bath!
WV2_DNA0198.ogg|Sparkling clean!
WV2_DNA0199.ogg|What a clean puppy!
WV2_DNA0200.ogg|Superb!
WV2_DNA0201.ogg|Wonderful!
WV2_DNA0202.ogg|Nice job.
WV2_DNA0203.ogg|Pretty clean.
WV2_DNA0204.ogg|Keep practising.
WV2_DNA0205.ogg|Try again next time.
WV2_DNA0206.ogg|A little more scrubbing next time.
CLIPS
