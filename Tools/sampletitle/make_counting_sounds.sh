#!/usr/bin/env bash
# Sounds of the dog show's counting round (sox, espeak-ng).  Every clip is made only
# when missing, since other show screens share some of them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

clip() { printf 'WV2_DNA%04d.ogg' "$1"; }

missing Crowd_Cheer_Sfx.ogg && tone "$title/audio/Crowd_Cheer_Sfx.ogg" 1.2 pinknoise tremolo 12 90
missing Light_Applause_Sfx.ogg && tone "$title/audio/Light_Applause_Sfx.ogg" 1.0 pinknoise tremolo 15 90
missing Big_Applause_Sfx.ogg && tone "$title/audio/Big_Applause_Sfx.ogg" 1.5 pinknoise tremolo 20 95
missing Drum_Roll_Sfx.ogg && tone "$title/audio/Drum_Roll_Sfx.ogg" 1.0 brownnoise tremolo 25 95
missing StarDing_Sfx.wav && sox -n -r 22050 -c 1 -b 16 "$title/audio/StarDing_Sfx.wav" synth 0.5 sine 1568 fade 0.01 0.5 0.3
missing h_SX_SelectSfx_6.ogg && tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.15 sine 880
missing h_KROM_CorrectAnswerSfx_6.ogg && tone "$title/audio/h_KROM_CorrectAnswerSfx_6.ogg" 0.4 sine 660:880
missing h_KROM_WrongAnswerSfx_6.ogg && tone "$title/audio/h_KROM_WrongAnswerSfx_6.ogg" 0.4 square 220:150
silence half_second_silence.ogg 0.5
silence one_second_silence.ogg 1
missing wv2_mus_DogShow.ogg && tone "$title/audio/wv2_mus_DogShow.ogg" 4 sine 440:660

while IFS='|' read -r number text; do
  line "$(clip "$number")" "$text"
done <<'CLIPS'
17|Let's count with your puppy!
179|Round three: counting!
19|First question.
20|Here is the first one.
21|Question one.
22|Second question.
23|Here is the next one.
24|Question two.
25|Last question.
26|Here is the last one.
27|Question three.
28|Which bubble has the most
29|Which bubble has the fewest
30|Find the bubble with
31|Find the bubble with this many.
32|Find the bubble with more than
33|Find the bubble with fewer than
34|What is
35|plus
36|minus
168|take away
37|What do you add to
38|to make
39|Which one?
138|Oops, try again.
139|Not that one.
140|Have another go.
141|Almost. Try again.
142|Keep trying.
143|Great job!
144|That's right!
145|Well done!
146|You got it!
147|Excellent!
148|A perfect round!
149|Brilliant counting!
150|You are a star!
151|Amazing!
152|Super smart puppy!
183|The counting round is over.
184|And the judges give
185|one star
186|two stars
187|three stars
188|Good counting.
189|Nice work.
190|Well done.
191|Keep practising.
192|You'll do better next time.
193|Good try.
CLIPS

kinds=(balls toys sticks cans bags)
single=(ball toy stick can bag)
words=(zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen
  sixteen seventeen eighteen nineteen twenty)
for t in 0 1 2 3 4; do
  line "$(clip $((40 + t)))" "${kinds[$t]}"
  for k in 1 2 3 4 5 6 7 8 9 10; do
    if [ "$k" = 1 ]; then name=${single[$t]}; else name=${kinds[$t]}; fi
    line "$(clip $((87 + k - 1 + 10 * t)))" "${words[$k]} $name"
  done
done
for k in $(seq 0 20); do
  line "$(clip $((45 + k)))" "${words[$k]}"
  line "$(clip $((66 + k)))" "${words[$k]}!"
done
