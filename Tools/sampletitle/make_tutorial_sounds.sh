#!/usr/bin/env bash
# The house tutorial's and the second puppy's introduction lines (sox, espeak-ng).
# Clips other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

silence half_second_silence.ogg 0.5

while IFS='|' read -r clip text; do
  line "$clip" "$text"
done <<'CLIPS'
WV2_BN1479.ogg|Welcome to your puppy's new home!
WV2_BN1480.ogg|Your puppy wants to show you around.
WV2_BN0268.ogg|Your puppy looks sad. Press the A button to see what it needs.
WV2_BN1482.ogg|A heart! Your puppy wants some love.
WV2_BN1483.ogg|Pet your puppy with the stylus.
WV2_BN1484.ogg|Good job!
WV2_BN1485.ogg|Your puppy loves being petted.
WV2_BN1486.ogg|You earned a puppy point!
WV2_BN1487.ogg|Taking good care of your puppy earns puppy points.
WV2_BN1488.ogg|Your puppy needs something. Press the A button.
WV2_BN1489.ogg|Your puppy is hungry.
WV2_BN1490.ogg|Your puppy ran to the kitchen.
WV2_BN1491.ogg|Touch the arrow to follow your puppy.
WV2_BN1492.ogg|There is your puppy.
WV2_BN1493.ogg|Touch a bag of food to feed your puppy.
WV2_BN1494.ogg|Yum! Your puppy is eating.
WV2_BN1495.ogg|Another puppy point!
WV2_BN1496.ogg|Look at the fridge.
WV2_BN1497.ogg|The fridge shows your puppy points.
WV2_BN1498.ogg|Touch the fridge to see them.
WV2_BN1499.ogg|Earn more points to get new titles.
WV2_BN1500.ogg|Your puppy wants to play.
WV2_BN1501.ogg|Press the A button.
WV2_BN1502.ogg|Your puppy learned a trick!
WV2_BN1503.ogg|Touch the whistle to see the trick.
WV2_BN1504.ogg|Trace the shape to tell your puppy what to do.
WV2_BN1505.ogg|Draw the line with the stylus.
WV2_BN1506.ogg|Great trick!
WV2_BN1507.ogg|Your puppy is tired and thirsty now.
WV2_BN1508.ogg|Your puppy is thirsty.
WV2_BN1509.ogg|Touch the water bowl to give your puppy a drink.
WV2_BN1510.ogg|That was refreshing.
WV2_BN1511.ogg|Another puppy point!
WV2_BN1512.ogg|Hmm, what does your puppy want now?
WV2_BN1513.ogg|Touch the left arrow to follow your puppy.
WV2_BN1514.ogg|Your puppy is dirty. Touch the bathroom door to give it a bath.
WV2_BN0746.ogg|Your puppy is clean and happy.
WV2_BN1515.ogg|Your puppy looks great.
WV2_BN1516.ogg|Here is another puppy point.
WV2_BN1517.ogg|Now you have five puppy points.
WV2_BN1518.ogg|Would you like to dress up your puppy?
WV2_BN1855.ogg|Would you like to dress up your puppy? Let us try some clothes.
WV2_BN1519.ogg|Touch the closet door to dress up your puppy.
WV2_BN1520.ogg|Your puppy looks wonderful!
WV2_BN1856.ogg|Your puppy is very happy.
WV2_BN1522.ogg|Now you know how to care for your puppy. Use the arrows to look around the house.
WV2_BN0028.ogg|You have a new puppy!
WV2_BN1475.ogg|Your first puppy wants to meet the new puppy.
WV2_BN1476.ogg|They will be great friends.
CLIPS
