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

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f "$font" ]; then
  cp "$font" "$title/fonts/QebCurry.ttf"
else
  echo "warning: $font is missing (fonts-dejavu-core); the sample title has no font" >&2
fi
