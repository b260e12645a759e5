#!/usr/bin/env bash
# Sounds of the town map (sox, espeak-ng): its music, the park ambience and every
# line the map speaks.  Clips other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

# The map's music and the park ambience (a WAV, looped on a WAV channel).
sox -n -r 22050 -c 1 "$title/audio/wv2_mus_Map.ogg" synth 0.4 sine 392 : synth 0.4 sine 494 \
  : synth 0.4 sine 587 : synth 0.4 sine 494 vol 0.4
sox -n -r 22050 -c 1 "$title/audio/Park_Amb_loop_Sfx.wav" synth 2 pinknoise vol 0.05
missing h_SX_SelectSfx_6.ogg && tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.15 sine 880
missing h_KROM_LimitSfx_6.ogg && tone "$title/audio/h_KROM_LimitSfx_6.ogg" 0.2 square 180

# First arrivals, later arrivals and entering lines, by spot.
line WV2_BN1439.ogg "This is the pet shop, where you buy food and toys."
line WV2_BN1440.ogg "This is the adoption centre."
line WV2_BN1334.ogg "This is your house."
line WV2_BN1329.ogg "This is the dog show."
line WV2_BN1326.ogg "This is the dog park."
line WV2_BN1331.ogg "This is the training centre."
line WV2_BN1328.ogg "This is the clothing store."
line WV2_BN1442.ogg "This is the digging spot."
line WV2_BN0217.ogg "Pet shop."
line WV2_BN0223.ogg "Adoption centre."
line WV2_BN1337.ogg "Home."
line WV2_BN0246.ogg "Dog show."
line WV2_BN0203.ogg "Dog park."
line WV2_BN0243.ogg "Training centre."
line WV2_BN1338.ogg "Clothing store."
line WV2_BN0263.ogg "Let's meet a new friend."
line WV2_BN0259.ogg "Let's dig."
# Friend lines of the meeting spots.
line WV2_BN1401.ogg "Someone new is waiting here."
line WV2_BN1402.ogg "Who is that puppy?"
line WV2_BN1445.ogg "A new puppy wants to play."
line WV2_BN1446.ogg "Look, it's your friend"
line WV2_BN0574.ogg "Here is"
line WV2_BN0038.ogg "Your friend is here:"
line WV2_BN0264.ogg "Let's say hello."
line WV2_BN0265.ogg "Let's go and meet them."
line WV2_BN1450.ogg "Let's visit"
line WV2_BN1853.ogg "Let's play with"
line WV2_BN1452.ogg "Off we go to see"
# Greetings, the hint and the second adoption.
line WV2_BN0059.ogg "Where would you like to go?"
line WV2_BN0197.ogg "Welcome to town."
line WV2_BN0198.ogg "Pick a place to visit."
line WV2_BN0199.ogg "Where shall we go today?"
line WV2_BN0200.ogg "Let's go somewhere fun."
line WV2_BN1336.ogg "You can adopt another puppy."
silence half_second_silence.ogg 0.5

# The first-visit tour: part one (to a meeting spot) and part two (after a visit).
line WV2_BN1431.ogg "Welcome to the town map."
line WV2_BN1432.ogg "Let's go and find a friend."
line WV2_BN1433.ogg "This is a meeting spot."
line WV2_BN1434.ogg "Touch the sparkles to meet a new friend."
line WV2_BN1436.ogg "Welcome back to town."
line WV2_BN1437.ogg "You made a new friend."
line WV2_BN1438.ogg "Now you can visit every place in town."
# Suggestions after ten quiet seconds.
line WV2_BN1454.ogg "A friend is waiting at the meeting spot."
line WV2_BN1455.ogg "Let's go and play with a friend."
line WV2_BN1456.ogg "Show your friend your new clothes."
line WV2_BN1457.ogg "You have coins to spend at the pet shop."
line WV2_BN1458.ogg "Let's buy a treat at the pet shop."
line WV2_BN1459.ogg "Let's find new clothes at the store."
line WV2_BN1460.ogg "The clothing store has something new."
line WV2_BN1461.ogg "How about the dog show?"
line WV2_BN1462.ogg "Your puppy could win a prize at the dog show."
line WV2_BN1463.ogg "Let's play fetch at the dog park."
line WV2_BN1464.ogg "Show off your outfit at the dog park."
line WV2_BN1465.ogg "Your puppy can learn a new trick at the training centre."
line WV2_BN1466.ogg "Let's dig for treasure."
line WV2_BN1467.ogg "What is buried at the digging spot?"
line WV2_BN1468.ogg "Your puppy is hungry. Let's go home."
line WV2_BN1469.ogg "Your puppy is thirsty. Let's go home."
line WV2_BN1470.ogg "Your puppy needs a bath. Let's go home."
line WV2_BN1471.ogg "Let's take the new food home."
line WV2_BN1472.ogg "Let's take the new toy home."
line WV2_BN1473.ogg "Your puppy misses you at home."
line WV2_BN1474.ogg "Your puppies miss you at home."
