#!/usr/bin/env bash
# Sounds of the sample title (sox, espeak-ng) and its font (DejaVu Sans under the
# name the game opens).
set -euo pipefail
title=$1
mkdir -p "$title/audio" "$title/fonts"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tone() { # file, seconds, sox synth arguments...
  local out=$1 length=$2; shift 2
  sox -n -r 22050 -c 1 "$out" synth "$length" "$@" fade 0.02 "$length" 0.1
}
speak() { # file, text
  if espeak-ng -w "$tmp/speech.wav" "$2" 2>/dev/null; then
    sox "$tmp/speech.wav" -r 22050 -c 1 "$1"
  else
    tone "$1" 1.2 sine 440
  fi
}

tone "$title/audio/h_SX_DeveloperLogoSfx_6.ogg" 1.5 sine 660:990
tone "$title/audio/wv2_mus_spalshScreen.ogg" 4 sine 330:520
speak "$title/audio/WV2_BN1307.ogg" "Snorvel"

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

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f "$font" ]; then
  cp "$font" "$title/fonts/QebCurry.ttf"
else
  echo "warning: $font is missing (fonts-dejavu-core); the sample title has no font" >&2
fi
