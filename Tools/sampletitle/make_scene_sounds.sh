#!/usr/bin/env bash
# Sounds and data of the friendship reward scenes and the follow-up scenes after a
# mood answer (sox, espeak-ng).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"
mkdir -p "$title/data"

tone "$title/audio/FriendshipPointAward_Sfx.wav" 0.6 sine 660:1320
tone "$title/audio/Drum_Roll_Sfx.ogg" 1.0 square 90 tremolo 20 90
tone "$title/audio/TaDa_Sfx.ogg" 0.7 sine 523:784
tone "$title/audio/Fanfare_Sfx.ogg" 1.2 sawtooth 392:784
tone "$title/audio/Coins_Found_Sfx.ogg" 0.5 sine 1500:2500
silence quarter_second_silence.ogg 0.25
silence one_second_silence.ogg 1

while IFS='|' read -r clip text; do
  speak "$title/audio/$clip" "$text"
done <<'CLIPS'
WV2_BN1703.ogg|is your new friend!
WV2_BN1704.ogg|You earned a friendship paw.
WV2_BN1842.ogg|gave you a present!
WV2_BN0866.ogg|coins!
WV2_BN1705.ogg|Your first friend!
WV2_BN1706.ogg|Visit again to fill the paws.
WV2_BN1707.ogg|You made friends with
WV2_BN1708.ogg|Visit again soon.
WV2_BN1709.ogg|You are better friends now.
WV2_BN1710.ogg|Three paws!
WV2_BN1711.ogg|Here is a reward.
WV2_BN1712.ogg|Six paws!
WV2_BN1713.ogg|Here is a bigger reward.
WV2_BN1714.ogg|Ten paws! Best friends!
WV2_BN1715.ogg|Here is the biggest reward.
WV2_BN1716.ogg|Every puppy is your best friend!
WV2_BN1717.ogg|You are the puppy idol!
CLIPS

# The friends' name clips (the friends list's), for the scenes that say the name.
[ -f "$title/data/puppy_name_audio_map.json" ] || cat > "$title/data/puppy_name_audio_map.json" <<'JSON'
{"map": ["cupcake", "WV2_BN0033.ogg", "ginger", "WV2_BN0035.ogg", "zoe", "WV2_BN0335.ogg",
         "sadie", "WV2_BN0336.ogg", "mona", "WV2_BN0337.ogg", "max", "WV2_BN0338.ogg",
         "charlie", "WV2_BN0339.ogg", "lucky", "WV2_BN0340.ogg", "sam", "WV2_BN0341.ogg",
         "buddy", "WV2_BN0342.ogg"]}
JSON
