#!/usr/bin/env bash
# Sounds of the mood question (sox, espeak-ng): every clip in the list that
# make_mood_content writes ("clip|words"; no words: a short tone).  The friends'
# voices are WAV files; clips other screens also write are made only when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"
clips=$2

while IFS='|' read -r clip text; do
  [ -n "$clip" ] || continue
  missing "$clip" || continue
  case "$clip" in
    half_second_silence.ogg) silence "$clip" 0.5 ;;
    quarter_second_silence.ogg) silence "$clip" 0.25 ;;
    SEL_voice_*) tone "$title/audio/$clip" 0.4 square 350:500 ;;
    SEL_stinger_*) tone "$title/audio/$clip" 0.5 sine 500:900 ;;
    h_KROM_CorrectAnswerSfx_6.ogg) tone "$title/audio/$clip" 0.4 sine 660:990 ;;
    h_KROM_WrongAnswerSfx_6.ogg) tone "$title/audio/$clip" 0.4 sine 300:200 ;;
    Emotion1_Happy.ogg) tone "$title/audio/$clip" 0.4 sine 800:1200 ;;
    *) if [ -n "$text" ]; then speak "$title/audio/$clip" "$text"; else tone "$title/audio/$clip" 0.3 sine 500; fi ;;
  esac
done < "$clips"
