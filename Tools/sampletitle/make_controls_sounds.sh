#!/usr/bin/env bash
# The house controls' sounds and spoken lines (sox, espeak-ng): the hint lines, the
# A button's line, the piggy bank's and fridge's sentences with the number clips,
# the whistle and the developer point sound.  Clips other screens also write are
# made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

silence half_second_silence.ogg 0.5
[ -f "$title/audio/Whistle_Sfx.wav" ] || tone "$title/audio/Whistle_Sfx.wav" 0.5 sine 1800:2400
[ -f "$title/audio/h_KROM_CorrectAnswerSfx_6.ogg" ] || tone "$title/audio/h_KROM_CorrectAnswerSfx_6.ogg" 0.3 sine 880

while IFS='|' read -r clip text; do
  line "$clip" "$text"
done <<'CLIPS'
WV2_BN1345.ogg|That is the living room door. It goes out to the town.
WV2_BN0296.ogg|Those are pictures of your puppy's friends. Touch them to see your friends list.
WV2_BN0285.ogg|That is the toy box. Touch it to play with your puppy.
WV2_BN0286.ogg|That is the toy box. Touch it to play with your puppies.
WV2_BN0291.ogg|That is the bathroom. Take your puppy in for a bath.
WV2_BN0292.ogg|That is the bathroom. Take your puppies in for a bath.
WV2_BN0287.ogg|That is the closet. Dress up your puppy in there.
WV2_BN0289.ogg|That is the closet. Dress up your puppies in there.
WV2_BN0293.ogg|That is the piggy bank. Touch it to count your coins.
WV2_BN0295.ogg|That is the collectibles case. Things you dig up go in there.
WV2_BN0294.ogg|That is the trophy case. Win trophies at the dog show.
WV2_BN0299.ogg|That is the water bowl. Touch it when your puppy is thirsty.
WV2_BN0300.ogg|That is the water bowl. Touch it when your puppies are thirsty.
WV2_BN0297.ogg|That is the food bowl. Touch it when your puppy is hungry.
WV2_BN0298.ogg|That is the food bowl. Touch it when your puppies are hungry.
WV2_BN1529.ogg|That is the fridge. Touch it to see your puppy points.
WV2_BN0701.ogg|Your puppies do not need anything right now.
WV2_BN0302.ogg|zero
WV2_BN0025.ogg|and
WV2_BN0032.ogg|You have
WV2_BN0042.ogg|coins.
WV2_BN0044.ogg|coin.
WV2_BN0505.ogg|puppy points.
WV2_BN1537.ogg|The piggy bank keeps your coins. Earn coins by digging and at the dog show.
WV2_BN1346.ogg|You can earn more coins by digging for treasure.
WV2_BN1499.ogg|Puppy points show how well you care for your puppy.
WV2_BN1504.ogg|Trace the line to teach your puppy a trick.
WV2_BN1349.ogg|This is your trophy case. Win trophies at the dog show.
WV2_BN1348.ogg|You have not won any trophies yet.
WV2_BN0312.ogg|Look at all your trophies!
WV2_BN1543.ogg|This is your friends list.
WV2_BN1544.ogg|Make friends by visiting puppies in the town.
WV2_BN0334.ogg|Touch a friend to hear their name.
Q7BN_OT_100_2.ogg|one hundred
Q7BN_OT_200_2.ogg|two hundred
Q7BN_OT_300_2.ogg|three hundred
Q7BN_OT_400_2.ogg|four hundred
Q7BN_OT_500_2.ogg|five hundred
Q7BN_OT_600_2.ogg|six hundred
Q7BN_OT_700_2.ogg|seven hundred
Q7BN_OT_800_2.ogg|eight hundred
Q7BN_OT_900_2.ogg|nine hundred
CLIPS
number_clips 90
