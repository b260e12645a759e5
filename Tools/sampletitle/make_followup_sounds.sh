#!/usr/bin/env bash
# The follow-up scenes' effects: the squeak of a chewed toy and the happy sound of
# a gift (the sparkle is shared and made only when missing).
set -euo pipefail
title=$1
mkdir -p "$title/audio"
tone() { # file, seconds, sox synth arguments...
  local out=$1 length=$2; shift 2
  sox -n -r 22050 -c 1 "$out" synth "$length" "$@" fade 0.02 "$length" 0.1
}
tone "$title/audio/Squeaky_Toy_Sfx.ogg" 0.35 sine 1500:2200
tone "$title/audio/Emotion2_SuperHappy.ogg" 1.0 sine 500:1000
[ -f "$title/audio/Sparkle_Sfx.ogg" ] || tone "$title/audio/Sparkle_Sfx.ogg" 0.8 sine 1200:2400
[ -f "$title/audio/one_second_silence.ogg" ] || sox -n -r 22050 -c 1 "$title/audio/one_second_silence.ogg" trim 0 1.0
