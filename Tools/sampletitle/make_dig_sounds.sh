#!/usr/bin/env bash
# Sounds of the treasure dig (sox, espeak-ng): its music, effects, speech and the
# collectibles' spoken names.  Clips other screens also write are made only when
# missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/sound_helpers.sh"

# The dig's music: a short looping tune.
sox -n -r 22050 -c 1 "$title/audio/wv2_mus_TreasureHunt.ogg" synth 0.3 sine 523 : synth 0.3 sine 659 \
  : synth 0.3 sine 784 : synth 0.3 sine 659 vol 0.4
tone "$title/audio/Collectible_Found_Sfx.ogg" 0.6 sine 900:1800
tone "$title/audio/Coins_Found_Sfx.ogg" 0.4 square 1400
tone "$title/audio/Distracter_Found_Sfx.ogg" 0.5 sine 300:150
silence half_second_silence.ogg 0.5
missing h_SX_SelectSfx_6.ogg && tone "$title/audio/h_SX_SelectSfx_6.ogg" 0.15 sine 880
missing h_KROM_LimitSfx_6.ogg && tone "$title/audio/h_KROM_LimitSfx_6.ogg" 0.2 square 180

# The friends the dig can invite (looks and spoken names).  The look list replaces
# the developer tool's two-friend list (same looks for "cupcake" and "buddy"): the
# dig's random friend is found by its "name" among the keys, so name and key agree.
mkdir -p "$title/data"
cat > "$title/data/puppy_name_audio_map.json" <<'JSON'
{"map": ["cupcake", "WV2_BN0033.ogg", "ginger", "WV2_BN0035.ogg", "zoe", "WV2_BN0335.ogg", "sadie", "WV2_BN0336.ogg", "mona", "WV2_BN0337.ogg", "max", "WV2_BN0338.ogg", "charlie", "WV2_BN0339.ogg", "lucky", "WV2_BN0340.ogg", "sam", "WV2_BN0341.ogg", "buddy", "WV2_BN0342.ogg"]}
JSON
cat > "$title/data/npc_puppies_map.json" <<'JSON'
{"map": [
{"key": "cupcake", "name": "cupcake", "body": "varrow/husky/long_nose.VR2", "breed": "jackrussell", "ears": "varrow/husky/ears_floppy.VR2", "tail": "varrow/husky/tail_med.VR2", "skin": "jackrussell/jack_russell_skin.png", "eyes": "jackrussell/jack_russell_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "small", "anis": []},
{"key": "ginger", "name": "ginger", "body": "varrow/husky/med_nose.VR2", "breed": "husky", "ears": "varrow/husky/ears_tipped.VR2", "tail": "varrow/husky/tail_fluffy.VR2", "skin": "husky/husky_skin.png", "eyes": "husky/husky_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "med", "anis": []},
{"key": "zoe", "name": "zoe", "body": "varrow/husky/long_nose.VR2", "breed": "jackrussell", "ears": "varrow/husky/ears_wolf.VR2", "tail": "varrow/husky/tail_med.VR2", "skin": "jackrussell/jack_russell_skin.png", "eyes": "jackrussell/jack_russell_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "large", "anis": []},
{"key": "sadie", "name": "sadie", "body": "varrow/husky/med_nose.VR2", "breed": "husky", "ears": "varrow/husky/ears_long.VR2", "tail": "varrow/husky/tail_fluffy.VR2", "skin": "husky/husky_skin.png", "eyes": "husky/husky_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "small", "anis": []},
{"key": "mona", "name": "mona", "body": "varrow/husky/long_nose.VR2", "breed": "jackrussell", "ears": "varrow/husky/ears_floppy.VR2", "tail": "varrow/husky/tail_med.VR2", "skin": "jackrussell/jack_russell_skin.png", "eyes": "jackrussell/jack_russell_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "med", "anis": []},
{"key": "max", "name": "max", "body": "varrow/husky/med_nose.VR2", "breed": "husky", "ears": "varrow/husky/ears_tipped.VR2", "tail": "varrow/husky/tail_fluffy.VR2", "skin": "husky/husky_skin.png", "eyes": "husky/husky_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "large", "anis": []},
{"key": "charlie", "name": "charlie", "body": "varrow/husky/long_nose.VR2", "breed": "jackrussell", "ears": "varrow/husky/ears_wolf.VR2", "tail": "varrow/husky/tail_med.VR2", "skin": "jackrussell/jack_russell_skin.png", "eyes": "jackrussell/jack_russell_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "small", "anis": []},
{"key": "lucky", "name": "lucky", "body": "varrow/husky/med_nose.VR2", "breed": "husky", "ears": "varrow/husky/ears_long.VR2", "tail": "varrow/husky/tail_fluffy.VR2", "skin": "husky/husky_skin.png", "eyes": "husky/husky_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "med", "anis": []},
{"key": "sam", "name": "sam", "body": "varrow/husky/long_nose.VR2", "breed": "jackrussell", "ears": "varrow/husky/ears_floppy.VR2", "tail": "varrow/husky/tail_med.VR2", "skin": "jackrussell/jack_russell_skin.png", "eyes": "jackrussell/jack_russell_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "large", "anis": []},
{"key": "buddy", "name": "buddy", "body": "varrow/husky/med_nose.VR2", "breed": "husky", "ears": "varrow/husky/ears_wolf.VR2", "tail": "varrow/husky/tail_fluffy.VR2", "skin": "husky/husky_skin.png", "eyes": "husky/husky_eye_sheet.png", "hat": "", "glasses": "", "shirt": "", "size": "large", "anis": []}
]}
JSON

while IFS='|' read -r clip text; do
  [ -n "$clip" ] || continue
  line "$clip" "$text"
done <<'CLIPS'
WV2_BN0854.ogg|Let's dig for treasure with
WV2_BN0855.ogg|Take turns. Touch a mound to dig.
WV2_BN0856.ogg|Your turn. Pick a mound.
WV2_BN0857.ogg|Your turn again.
WV2_BN0858.ogg|Which mound now?
WV2_BN0859.ogg|Pick another mound.
WV2_BN0860.ogg|Where will you dig?
WV2_BN0861.ogg|Dig again.
WV2_BN0862.ogg|Touch a mound to dig.
WV2_BN0863.ogg|Your friend is digging.
WV2_BN0864.ogg|You found a collectible!
WV2_BN0865.ogg|You found
WV2_BN0866.ogg|coins
WV2_BN0867.ogg|an old boot
WV2_BN0868.ogg|a tire
WV2_BN0869.ogg|a can
WV2_BN0870.ogg|a ball of yarn
WV2_BN1393.ogg|a ball of wool
WV2_BN0871.ogg|a rock
WV2_BN0872.ogg|an acorn
WV2_BN0877.ogg|Cupcake's turn.
WV2_BN0878.ogg|Ginger's turn.
WV2_BN0879.ogg|Zoe's turn.
WV2_BN0880.ogg|Sadie's turn.
WV2_BN0881.ogg|Mona's turn.
WV2_BN0882.ogg|Max's turn.
WV2_BN0883.ogg|Charlie's turn.
WV2_BN0884.ogg|Lucky's turn.
WV2_BN0885.ogg|Sam's turn.
WV2_BN0886.ogg|Buddy's turn.
WV2_BN0887.ogg|Your friend's turn.
WV2_BN0888.ogg|Cupcake found
WV2_BN0889.ogg|Ginger found
WV2_BN0890.ogg|Zoe found
WV2_BN0891.ogg|Sadie found
WV2_BN0892.ogg|Mona found
WV2_BN0893.ogg|Max found
WV2_BN0894.ogg|Charlie found
WV2_BN0895.ogg|Lucky found
WV2_BN0896.ogg|Sam found
WV2_BN0897.ogg|Buddy found
WV2_BN0898.ogg|Your friend found
WV2_BN0038.ogg|You found
WV2_BN0899.ogg|and
WV2_BN0900.ogg|Great digging!
WV2_BN0901.ogg|What a treasure hunt!
WV2_BN0902.ogg|Let's dig again soon.
WV2_BN0903.ogg|You are a super digger.
WV2_BN0846.ogg|Good job!
WV2_BN0033.ogg|Cupcake
WV2_BN0035.ogg|Ginger
WV2_BN0335.ogg|Zoe
WV2_BN0336.ogg|Sadie
WV2_BN0337.ogg|Mona
WV2_BN0338.ogg|Max
WV2_BN0339.ogg|Charlie
WV2_BN0340.ogg|Lucky
WV2_BN0341.ogg|Sam
WV2_BN0342.ogg|Buddy
WV2_BN0523.ogg|skull
WV2_BN0546.ogg|pupponium
WV2_BN0548.ogg|plimm
WV2_BN0524.ogg|ribcage
WV2_BN0535.ogg|diamond
WV2_BN0547.ogg|teddy
WV2_BN0525.ogg|pelvis
WV2_BN0536.ogg|ruby
WV2_BN0549.ogg|elephant
WV2_BN0526.ogg|tail
WV2_BN0537.ogg|emerald
WV2_BN0550.ogg|kangaroo
WV2_BN0527.ogg|left leg
WV2_BN0538.ogg|sapphire
WV2_BN0551.ogg|pig
WV2_BN0528.ogg|left foot
WV2_BN0539.ogg|pearl
WV2_BN0552.ogg|cow
WV2_BN0529.ogg|right leg
WV2_BN0540.ogg|onyx
WV2_BN0553.ogg|penguin
WV2_BN0530.ogg|right foot
WV2_BN0541.ogg|amythyst
WV2_BN0554.ogg|horse
WV2_BN0531.ogg|left arm
WV2_BN0542.ogg|jade
WV2_BN0555.ogg|frog
WV2_BN0532.ogg|left hand
WV2_BN0543.ogg|coral
WV2_BN0556.ogg|monkey
WV2_BN0533.ogg|right arm
WV2_BN0544.ogg|felspar
WV2_BN0557.ogg|sheep
WV2_BN0534.ogg|right hand
WV2_BN0545.ogg|golden acorn
WV2_BN0558.ogg|zebra
WV2_BN0559.ogg|cat
WV2_BN0560.ogg|squirrel
WV2_BN0561.ogg|dragon
WV2_BN0562.ogg|unicorn
CLIPS
number_clips 50
