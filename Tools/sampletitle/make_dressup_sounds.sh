#!/usr/bin/env bash
# Sounds of the dog show's dress-up round (sox, espeak-ng): its lines, the count and
# star clips, the encouragement and feedback clips and one clip per requirement of
# the requirement files (run after make_dressup_content).  Sounds other screens also
# write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

silence half_second_silence.ogg 0.5
silence one_second_silence.ogg 1
[ -f "$title/audio/wv2_mus_DogShow.ogg" ] || tone "$title/audio/wv2_mus_DogShow.ogg" 4 sine 440:660
[ -f "$title/audio/h_SX_SelectSfx_6.ogg" ] || tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.2 sine 880
[ -f "$title/audio/Light_Applause_Sfx.ogg" ] || tone "$title/audio/Light_Applause_Sfx.ogg" 1.0 pinknoise tremolo 15 90
[ -f "$title/audio/Big_Applause_Sfx.ogg" ] || tone "$title/audio/Big_Applause_Sfx.ogg" 1.5 pinknoise tremolo 20 95
[ -f "$title/audio/Drum_Roll_Sfx.ogg" ] || tone "$title/audio/Drum_Roll_Sfx.ogg" 1.0 brownnoise tremolo 25 95
[ -f "$title/audio/StarDing_Sfx.wav" ] || sox -n -r 22050 -c 1 -b 16 "$title/audio/StarDing_Sfx.wav" synth 0.5 sine 1568 fade 0.01 0.5 0.3

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_DNA0207.ogg|Round two: dress up!
WV2_BN1740.ogg|Listen to what the judges want.
WV2_BN0757.ogg|Dress your puppy in
WV2_BN0758.ogg|items.
WV2_BN0759.ogg|Dress your puppy in something
WV2_BN0760.ogg|items, and one of them must be
WV2_BN0761.ogg|items, and one of them must be
WV2_BN1841.ogg|Press OK when your puppy is ready.
WV2_BN0487.ogg|Touch a picture to try it on.
WV2_BN1549.ogg|You can try on as many as you like.
WV2_BN0488.ogg|Press this button to wear it.
WV2_BN1742.ogg|Your puppy is wearing one item.
WV2_BN1743.ogg|Your puppy is wearing two items.
WV2_BN1744.ogg|Your puppy is wearing three items.
WV2_DNA0153.ogg|Let's see what the judges think.
WV2_DNA0154.ogg|Fantastic!
WV2_DNA0155.ogg|What a stylish puppy!
WV2_DNA0156.ogg|Perfect!
WV2_DNA0157.ogg|The judges love it!
WV2_DNA0158.ogg|Wonderful outfit!
WV2_DNA0217.ogg|Very nice!
WV2_DNA0160.ogg|Good job!
WV2_DNA0163.ogg|Nice try!
WV2_DNA0218.ogg|Keep trying!
WV2_DNA0161.ogg|Better luck next time.
WV2_DNA0162.ogg|You can do it!
WV2_DNA0211.ogg|Remember to wear the right number of items.
WV2_DNA0212.ogg|Remember to wear the right colour.
WV2_DNA0213.ogg|Remember to wear the item the judges asked for.
CLIPS

# Shared with other rounds: written only when missing.
line WV2_DNA0184.ogg "And the judges give you"
line WV2_DNA0185.ogg "one star"
line WV2_DNA0186.ogg "two stars"
line WV2_DNA0187.ogg "three stars"
line Q7BN_OT_01_2.ogg "one"
line Q7BN_OT_02_2.ogg "two"
line Q7BN_OT_03_2.ogg "three"

# One clip per requirement: "dressup_a_red_shirt.ogg" says "a red shirt".
for file in "$title"/data/dressup_colors.json "$title"/data/dressup_specifics.json; do
  [ -f "$file" ] || continue
  grep -o '"speech": "dressup_[^"]*\.ogg"' "$file" | sed 's/.*"\(dressup_[^"]*\)"/\1/' | sort -u |
    while read -r clip; do
      text=${clip#dressup_}
      text=${text%.ogg}
      line "$clip" "${text//_/ }"
    done
done
