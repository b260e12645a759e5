#!/usr/bin/env bash
# Sounds of the catalogue window (sox, espeak-ng): its effects, its spoken lines and
# the catalogue entries' names.  System sounds other screens also write are made
# only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

[ -f "$title/audio/h_SX_SelectSfx_6.ogg" ] || tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.15 sine 880
[ -f "$title/audio/h_KROM_LimitSfx_6.ogg" ] || tone "$title/audio/h_KROM_LimitSfx_6.ogg" 0.2 square 180
[ -f "$title/audio/h_KROM_WrongAnswerSfx_6.ogg" ] || tone "$title/audio/h_KROM_WrongAnswerSfx_6.ogg" 0.4 square 220:150
silence half_second_silence.ogg 0.5
tone "$title/audio/h_SX_HighlightSfx_6.ogg" 0.12 sine 1320
# The till: two bright pings and a low drawer thump.
sox -n -r 22050 -c 1 "$tmp/ping.wav" synth 0.25 sine 2093 fade 0.005 0.25 0.2
sox -n -r 22050 -c 1 "$tmp/thump.wav" synth 0.3 sine 110 fade 0.01 0.3 0.25
sox "$tmp/ping.wav" "$tmp/ping.wav" "$tmp/thump.wav" "$title/audio/Cash_Register_Sfx.ogg"

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN1858.ogg|You already have that one.
WV2_BN0364.ogg|That one is locked. Earn more puppy points to get it.
WV2_BN1429.ogg|You earned this badge!
WV2_BN0056.ogg|You have not earned this badge yet.
WV2_BN1745.ogg|Looking good!
WV2_BN1746.ogg|Very stylish.
WV2_BN0798.ogg|Nice choice.
WV2_BN0875.ogg|Your puppy likes that.
WV2_BN1747.ogg|So cute!
WV2_BN1748.ogg|What a fashion star.
WV2_BN1749.ogg|Try it on!
WV2_BN0874.ogg|That looks great.
WV2_BN1750.ogg|How fancy.
WV2_BN0027.ogg|Wow!
WV2_BN1751.ogg|Your puppy looks happy.
WV2_BN1562.ogg|Puppies love to play.
WV2_BN1563.ogg|What a fun toy.
WV2_BN1564.ogg|Toys keep puppies happy.
WV2_BN1860.ogg|Play time!
WV2_BN1569.ogg|A hat for a sunny day.
WV2_BN1570.ogg|That hat is fun.
WV2_BN1571.ogg|Hats off to you.
WV2_BN1861.ogg|A very fine hat.
WV2_BN1566.ogg|Cool glasses.
WV2_BN1567.ogg|Looking sharp.
WV2_BN1568.ogg|Those glasses are fun.
WV2_BN1557.ogg|A comfy shirt.
WV2_BN1558.ogg|That shirt is bright.
WV2_BN1559.ogg|Nice colours.
WV2_BN1560.ogg|Your puppy will look smart.
WV2_BN1561.ogg|What a fun shirt.
WV2_BN1552.ogg|Yummy!
WV2_BN1553.ogg|Puppies need good food.
WV2_BN1554.ogg|That smells tasty.
WV2_BN1555.ogg|A healthy meal.
WV2_BN1556.ogg|Crunchy and good.
WV2_BN0451.ogg|You do not have enough coins.
WV2_BN1358.ogg|Take care of your puppy to earn more coins.
WV2_BN0453.ogg|That costs
WV2_BN0454.ogg|coins. Do you want to buy it?
WV2_BN0455.ogg|Thank you!
WV2_BN0008.ogg|Okay. Maybe next time.
WV2_BN0025.ogg|and
WV2_BN0044.ogg|coin.
WV2_BN0042.ogg|coins.
WV2_BN1346.ogg|Take care of your puppy to earn more.
WV2_BN2101.ogg|Kibble
WV2_BN2102.ogg|Puppy chow
WV2_BN2103.ogg|Chicken bites
WV2_BN2104.ogg|Beef stew
WV2_BN2105.ogg|Fish crunch
WV2_BN2106.ogg|Veggie mix
WV2_BN2111.ogg|Red ball
WV2_BN2112.ogg|Frisbee
WV2_BN2113.ogg|Rope
WV2_BN2114.ogg|Squeaky bone
WV2_BN2115.ogg|Tennis ball
WV2_BN2116.ogg|Rocket
WV2_BN2117.ogg|Rubber duck
WV2_BN2118.ogg|Tug ring
WV2_BN2119.ogg|Plush cat
WV2_BN2120.ogg|Golden ball
WV2_BN2121.ogg|Cap
WV2_BN2122.ogg|Bow
WV2_BN2123.ogg|Cowboy hat
WV2_BN2124.ogg|Beanie
WV2_BN2125.ogg|Crown
WV2_BN2126.ogg|Top hat
WV2_BN2127.ogg|Party hat
WV2_BN2131.ogg|Round glasses
WV2_BN2132.ogg|Star glasses
WV2_BN2133.ogg|Sunglasses
WV2_BN2134.ogg|Heart glasses
WV2_BN2135.ogg|Goggles
WV2_BN2141.ogg|Striped shirt
WV2_BN2142.ogg|Spotted shirt
WV2_BN2143.ogg|Star shirt
WV2_BN2144.ogg|Sailor shirt
WV2_BN2145.ogg|Heart shirt
WV2_BN2146.ogg|Flower shirt
WV2_BN2147.ogg|Super shirt
WV2_BN2148.ogg|Rainbow shirt
WV2_BN2151.ogg|Beagle
WV2_BN2152.ogg|Poodle
WV2_BN2153.ogg|Dalmatian
WV2_BN2154.ogg|Jack Russell
WV2_BN2161.ogg|First trick badge
WV2_BN2162.ogg|First bath badge
WV2_BN2163.ogg|First walk badge
WV2_BN2164.ogg|Dog show badge
WV2_BN2165.ogg|Best friend badge
WV2_BN2166.ogg|Digging badge
WV2_BN2171.ogg|Toy box
WV2_BN2172.ogg|Puppy bed
WV2_BN2173.ogg|Food bowl
WV2_BN2174.ogg|Rug
WV2_BN2175.ogg|Park
CLIPS
[ -f "$title/audio/Sparkle_Sfx.ogg" ] || tone "$title/audio/Sparkle_Sfx.ogg" 0.8 sine 1200:2400
