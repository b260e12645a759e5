#!/usr/bin/env bash
# Spoken callouts of the sample content package (espeak-ng through sox; a tone
# when espeak-ng is missing).
set -euo pipefail
pack=$1/pack
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

speak() { # file, text
  mkdir -p "$(dirname "$1")"
  if espeak-ng -w "$tmp/speech.wav" "$2" 2>/dev/null; then
    sox "$tmp/speech.wav" -r 22050 -c 1 "$1"
  else
    sox -n -r 22050 -c 1 "$1" synth 1.2 sine 440 fade 0.02 1.2 0.1
  fi
}

speak "$pack/shirt/audio/sample_shirt_callout.ogg" "Sample shirt"
speak "$pack/hat/audio/sample_hat_callout.ogg" "Sample hat"
