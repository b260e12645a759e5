#!/usr/bin/env bash
# The follow-up scenes' effects: the squeak of a chewed toy and the happy sound of
# a gift (the sparkle is shared and made only when missing).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"
tone "$title/audio/Squeaky_Toy_Sfx.ogg" 0.35 sine 1500:2200
tone "$title/audio/Emotion2_SuperHappy.ogg" 1.0 sine 500:1000
[ -f "$title/audio/Sparkle_Sfx.ogg" ] || tone "$title/audio/Sparkle_Sfx.ogg" 0.8 sine 1200:2400
silence one_second_silence.ogg 1.0
