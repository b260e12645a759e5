#!/usr/bin/env bash
# Sounds of the adoption carousel and the naming keyboard (sox, espeak-ng): the
# carousel's music and lines, the breed descriptions, the keyboard's hint lines and
# the spoken letters.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"
speak_fallback=1.0

# The carousel's music: a short looping tune.
tune "$title/audio/wv2_mus_AdoptApup.ogg" 0.5 0.1 523 659 784 659

[ -f "$title/audio/h_KROM_WrongAnswerSfx_6.ogg" ] || tone "$title/audio/h_KROM_WrongAnswerSfx_6.ogg" 0.4 square 220:150
silence half_second_silence.ogg 0.5

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN1575.ogg|Welcome to the adoption centre.
WV2_BN1576.ogg|These puppies need a home.
WV2_BN1577.ogg|Use the arrows to see more puppies.
WV2_BN1578.ogg|Touch a puppy to adopt it.
WV2_BN0028.ogg|Welcome back!
WV2_BN1579.ogg|You can adopt a second puppy.
WV2_BN1582.ogg|Come and meet the puppies.
WV2_BN1583.ogg|Earn more puppy points to adopt another one.
WV2_BN1585.ogg|Use the arrows to look around.
WV2_BN0463.ogg|You already have two puppies.
WV2_BN1586.ogg|Come back another time.
WV2_BN1588.ogg|Then touch the puppy you like.
WV2_BN1589.ogg|Do you want to adopt this puppy?
WV2_BN0465.ogg|You cannot adopt this puppy yet.
WV2_BN0466.ogg|You have enough puppies.
WV2_BN0476.ogg|Type a name for your puppy.
WV2_BN0477.ogg|This key takes away a letter.
WV2_BN0478.ogg|This key picks a name for you.
WV2_BN0482.ogg|Touch OK when you are done.
WV2_BN0483.ogg|Your puppy needs a name first.
breed_collie.ogg|Collies are clever and love to herd.
breed_beagle.ogg|Beagles love to sniff everything.
breed_poodle.ogg|Poodles are smart and curly.
breed_boxer.ogg|Boxers are strong and playful.
breed_husky.ogg|Huskies love the snow.
breed_pug.ogg|Pugs have squishy faces.
Q7BN_OT_LtrZed_3.ogg|Zed
CLIPS

for letter in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
  suffix=_3
  case $letter in U|V) suffix=_2 ;; esac
  speak "$title/audio/Q7BN_OT_Ltr${letter}${suffix}.ogg" "$letter"
done
