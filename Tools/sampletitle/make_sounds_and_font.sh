#!/usr/bin/env bash
# Sounds of the sample title (sox, espeak-ng) and its font (DejaVu Sans under the
# name the game opens).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"
mkdir -p "$title/fonts"

tone "$title/audio/h_SX_DeveloperLogoSfx_6.ogg" 1.5 sine 660:990
tone "$title/audio/wv2_mus_spalshScreen.ogg" 4 sine 330:520
speak "$title/audio/WV2_BN1307.ogg" "Snorvel"

# System sounds.
tone "$title/audio/h_KROM_WrongAnswerSfx_6.ogg" 0.4 square 220:150
tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.15 sine 880
tone "$title/audio/h_KROM_CorrectAnswerSfx_6.ogg" 0.4 sine 660:880
tone "$title/audio/h_KROM_AchievementNtfctnSfx_6.ogg" 0.6 sine 520:1040
tone "$title/audio/h_KROM_LimitSfx_6.ogg" 0.2 square 180

# Silences between speech clips.
sox -n -r 22050 -c 1 "$title/audio/quarter_second_silence.ogg" trim 0 0.25
sox -n -r 22050 -c 1 "$title/audio/half_second_silence.ogg" trim 0 0.5
sox -n -r 22050 -c 1 "$title/audio/one_second_silence.ogg" trim 0 1

# The puppy's bubbles and moods: the points sound (WAV), the mood-change lines for
# one puppy and for several, the first-time explanations and the sleep lines.
sox -n -r 22050 -c 1 -b 16 "$title/audio/PuppyPoint_Sfx.wav" synth 0.3 sine 990:1480 fade 0.02 0.3 0.08
while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN0907.ogg|Your puppy is thirsty.
WV2_BN0908.ogg|One of your puppies is thirsty.
WV2_BN0909.ogg|Give your puppy water from the bowl.
WV2_BN0904.ogg|Your puppy is hungry.
WV2_BN0905.ogg|One of your puppies is hungry.
WV2_BN0906.ogg|Feed your puppy from the food bowl.
WV2_BN0910.ogg|Your puppy is dirty.
WV2_BN0911.ogg|One of your puppies is dirty.
WV2_BN0912.ogg|Give your puppy a bath.
WV2_BN0940.ogg|Your puppy wants to go to the dog show.
WV2_BN0941.ogg|One of your puppies wants to go to the dog show.
WV2_BN0942.ogg|Take your puppy to the dog show in town.
WV2_BN0919.ogg|Your puppy wants some love.
WV2_BN0920.ogg|One of your puppies wants some love.
WV2_BN0921.ogg|Pet your puppy with the stylus.
WV2_BN0924.ogg|Your puppy wants to go outside.
WV2_BN0925.ogg|One of your puppies wants to go outside.
WV2_BN0926.ogg|Take your puppy out through the front door.
WV2_BN0933.ogg|Your puppy wants to dress up.
WV2_BN0934.ogg|One of your puppies wants to dress up.
WV2_BN0936.ogg|Open the closet to dress up your puppy.
WV2_BN0930.ogg|Your puppy wants to play with a toy.
WV2_BN0931.ogg|One of your puppies wants to play with a toy.
WV2_BN0932.ogg|Pick a toy from the toy box.
WV2_BN0937.ogg|Your puppy wants to do a trick.
WV2_BN0938.ogg|One of your puppies wants to do a trick.
WV2_BN0939.ogg|Blow the whistle to ask for a trick.
WV2_BN0927.ogg|Your puppy wants to visit a friend.
WV2_BN0928.ogg|One of your puppies wants to visit a friend.
WV2_BN0929.ogg|Visit a friend in town.
WV2_BN1807.ogg|Your puppy is sleepy.
WV2_BN1808.ogg|Your puppy needs a nap.
WV2_BN1809.ogg|Time for a little sleep.
WV2_BN1810.ogg|Your puppy is yawning.
WV2_BN1811.ogg|Shh, your puppy is tired.
CLIPS

# The trick window: menu, trick names, replies, tracing instructions, praise.
while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN0828.ogg|Pick a trick for your puppy.
WV2_BN0837.ogg|Back flip
WV2_BN0829.ogg|Sit
WV2_BN0830.ogg|Speak
WV2_BN0838.ogg|Lay down
WV2_BN0831.ogg|Sit up
WV2_BN0835.ogg|Bow
WV2_BN0834.ogg|Crawl
WV2_BN0005.ogg|Dance
WV2_BN0839.ogg|Hand stand
WV2_BN0836.ogg|Play dead
WV2_BN1765.ogg|Watch me do a back flip.
WV2_BN1766.ogg|Watch me sit.
WV2_BN1767.ogg|Watch me speak.
WV2_BN1768.ogg|Watch me lay down.
WV2_BN1769.ogg|Watch me sit up.
WV2_BN1770.ogg|Watch me bow.
WV2_BN1771.ogg|Watch me crawl.
WV2_BN1772.ogg|Watch me dance.
WV2_BN1773.ogg|Watch me do a hand stand.
WV2_BN1774.ogg|Watch me play dead.
WV2_BN1781.ogg|Your puppy does not know that trick yet.
WV2_BN1782.ogg|Let's learn it here.
WV2_BN1627.ogg|You can learn it at the training centre.
WV2_BN1783.ogg|That trick is still locked.
WV2_BN0840.ogg|Trace the line to show your puppy the trick.
WV2_BN0842.ogg|Trace the curvy line to show your puppy the trick.
WV2_BN0841.ogg|Start at the green dot and stop at the red dot.
WV2_BN0843.ogg|Follow the curve from the green dot to the red dot.
WV2_BN0849.ogg|Keep your stylus on the line, from green to red.
WV2_BN0850.ogg|Stay on the curve, from green to red.
WV2_BN0029.ogg|Try again.
WV2_BN0018.ogg|Almost.
WV2_BN0852.ogg|Good try.
WV2_BN0041.ogg|Oops.
WV2_BN0853.ogg|You can do it.
WV2_BN0845.ogg|Great job.
WV2_BN0820.ogg|Well done.
WV2_BN0846.ogg|Super.
WV2_BN0847.ogg|Nice trick.
WV2_BN0848.ogg|Your puppy did it.
WV2_BN1785.ogg|Visit the training centre to learn a new trick.
WV2_BN1786.ogg|Earn more puppy points to unlock a new trick.
CLIPS

# The sound of a traced trick, a rising chime (WAV).
sox -n -r 22050 -c 1 -b 16 "$title/audio/TrickAccomplished_Sfx.wav" synth 0.6 sine 660:1320 fade 0.02 0.6 0.1
# Badge and title pop-ups: the notification sound, the spoken numbers, the title
# announcement's clips and the pauses between them.
sox -n -r 22050 -c 1 "$title/audio/h_KROM_AchievementNtfctnSfx_6.wav" synth 0.6 sine 880:1320 fade 0.02 0.6 0.1
sox -n -r 22050 -c 1 "$title/audio/half_second_silence.ogg" trim 0 0.5
sox -n -r 22050 -c 1 "$title/audio/quarter_second_silence.ogg" trim 0 0.25
speak "$title/audio/WV2_BN0302.ogg" "zero"
speak "$title/audio/WV2_BN1538.ogg" "thousand"
units=(one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen
       sixteen seventeen eighteen nineteen)
for n in $(seq 1 19); do
  speak "$title/audio/$(printf 'Q7BN_OT_%02d_2.ogg' "$n")" "${units[$((n - 1))]}"
done
tens=(twenty thirty forty fifty sixty seventy eighty ninety)
for n in $(seq 2 9); do
  speak "$title/audio/Q7BN_OT_${n}0_2.ogg" "${tens[$((n - 2))]}"
  speak "$title/audio/Q7BN_OT_${n}00_2.ogg" "${units[$((n - 1))]} hundred"
done
speak "$title/audio/Q7BN_OT_100_2.ogg" "one hundred"
speak "$title/audio/WV2_BN0032.ogg" "You have"
speak "$title/audio/WV2_BN0505.ogg" "puppy points. You are now a"
titles=("Bow Wow Beginner" "Canine Custodian" "Puppy Guardian" "Doggie Do Right" "Pooch Protector"
        "Tip Top Tail Wagger" "Puppy Steward" "Hot Dog Honcho" "Doggie Director" "Champion Trainer"
        "Hound Chief" "Ruff Ruff Wrangler" "Pooch President" "Puppy Professional" "Puppy Care Master")
for i in $(seq 0 14); do
  speak "$title/audio/$(printf 'WV2_BN%04d.ogg' $((506 + i)))" "${titles[$i]}"
done
second=(1622 1624 1626 1628 1630 1632 1633 1634 1635 1863 1637 1638 1639 1640 1641)
for i in $(seq 0 14); do
  speak "$title/audio/WV2_BN${second[$i]}.ogg" "Great work with your puppy"
done
for clip in 1623 1625 1627 1629 1631; do
  speak "$title/audio/WV2_BN$clip.ogg" "Keep it up"
done

# The puppy's clip sounds (WAV): short tones, one pitch each.
puppy_sound() { # name, seconds, sox synth arguments...
  local name=$1; shift
  tone "$title/audio/$name" "$@"
}
puppy_sound Bark_Sfx.wav 0.25 square 420:300
puppy_sound Bark2_Sfx.wav 0.25 square 460:320
puppy_sound Bark3_Sfx.wav 0.25 square 380:280
puppy_sound Bark4_Sfx.wav 0.3 square 500:340
puppy_sound Multibark_Sfx.wav 0.8 square 420:300 tremolo 6 90
puppy_sound SitUp_and_Bark_Sfx.wav 0.5 square 360:480
puppy_sound Confused_Sfx.wav 0.5 sine 500:700
puppy_sound Curious_Sfx.wav 0.4 sine 400:800
puppy_sound Surprised_Sfx.wav 0.3 sine 600:1200
puppy_sound Giggle_Sfx.wav 0.6 sine 700 tremolo 12 80
puppy_sound HappyAlt_Sfx.wav 0.6 sine 660:880
puppy_sound PlayBow_Sfx.wav 0.4 sine 300:500
puppy_sound PawGround_Sfx.wav 0.4 brownnoise
puppy_sound Scratch_Sfx.wav 0.5 pinknoise tremolo 10 90
puppy_sound Shake_Sfx.wav 0.5 brownnoise tremolo 14 90
puppy_sound Puppy_Digging2_Sfx.wav 0.6 brownnoise tremolo 8 90
puppy_sound SniffAir_Sfx.wav 0.4 pinknoise tremolo 9 95
puppy_sound DeepBreath_Sfx.wav 0.8 pinknoise
puppy_sound SadSigh_Sfx.wav 0.7 sine 400:250
puppy_sound Groan_Sfx.wav 0.6 sawtooth 180:140
puppy_sound No_Sfx.wav 0.3 sawtooth 250:200
puppy_sound Drink_Sfx.wav 0.5 sine 900 tremolo 10 90
puppy_sound Eat_Sfx.wav 0.5 brownnoise tremolo 6 90
puppy_sound Petting_Puppy_Sfx.wav 0.5 sine 520:780

# The collectibles case: introductions and the spoken counts.
while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN1351.ogg|This is your collectibles case. Everything you dig up goes here.
WV2_BN1350.ogg|Your case is empty. Go digging in town to find treasures.
WV2_BN0317.ogg|Look at all the treasures you have found.
WV2_BN0319.ogg|You have found
WV2_BN0062.ogg|You still need
WV2_BN0320.ogg|dinosaur bones.
WV2_BN0321.ogg|dinosaur bone.
WV2_BN0322.ogg|more dinosaur bones.
WV2_BN0323.ogg|more dinosaur bone.
WV2_BN0324.ogg|You have found all the dinosaur bones.
WV2_BN0329.ogg|gems.
WV2_BN0034.ogg|gem.
WV2_BN0330.ogg|more gems.
WV2_BN0331.ogg|more gem.
WV2_BN0332.ogg|You have found all the gems.
WV2_BN0325.ogg|stuffed animals.
WV2_BN0036.ogg|stuffed animal.
WV2_BN0326.ogg|more stuffed animals.
WV2_BN0327.ogg|more stuffed animal.
WV2_BN0328.ogg|You have found all the stuffed animals.
CLIPS

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f "$font" ]; then
  cp "$font" "$title/fonts/QebCurry.ttf"
else
  echo "warning: $font is missing (fonts-dejavu-core); the sample title has no font" >&2
fi
