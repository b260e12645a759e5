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

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f "$font" ]; then
  cp "$font" "$title/fonts/QebCurry.ttf"
else
  echo "warning: $font is missing (fonts-dejavu-core); the sample title has no font" >&2
fi
