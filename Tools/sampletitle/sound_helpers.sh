# Shared by the sample title's sound scripts: sourced (after set -euo pipefail) with
# the script's own arguments, the first being the title folder.  Sets `title`, makes
# its audio folder and a temporary folder `tmp` removed on exit.
title=$1
mkdir -p "$title/audio"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Length of the tone that stands in for speech when espeak-ng is missing.
speak_fallback=1.2

missing() { # clip: true when the title has no such clip yet
  [ ! -f "$title/audio/$1" ]
}
tone() { # file, seconds, sox synth arguments...
  local out=$1 length=$2; shift 2
  sox -n -r 22050 -c 1 "$out" synth "$length" "$@" fade 0.02 "$length" 0.1
}
speak() { # file, text
  if espeak-ng -w "$tmp/speech.wav" "$2" 2>/dev/null; then
    sox "$tmp/speech.wav" -r 22050 -c 1 "$1"
  else
    tone "$1" "$speak_fallback" sine 440
  fi
}
line() { # clip, text: spoken only when missing
  missing "$1" && speak "$title/audio/$1" "$2"
  return 0
}
number_clips() { # highest ten: spoken numbers 1 to 20, then the tens up to it, only when missing
  local n
  for n in $(seq 1 20) $(seq 30 10 "$1"); do
    line "$(printf 'Q7BN_OT_%02d_2.ogg' "$n")" "$n"
  done
}
silence() { # clip, seconds: written only when missing
  missing "$1" && sox -n -r 22050 -c 1 "$title/audio/$1" trim 0 "$2"
  return 0
}
tune() { # file, seconds per note, fade-out seconds, frequencies...: sine notes in a row
  local out=$1 length=$2 fadeout=$3 i=0 f; shift 3
  local notes=()
  for f in "$@"; do
    sox -n -r 22050 -c 1 "$tmp/note$i.wav" synth "$length" sine "$f" fade 0.02 "$length" "$fadeout"
    notes+=("$tmp/note$i.wav")
    i=$((i + 1))
  done
  sox "${notes[@]}" "$out"
}
