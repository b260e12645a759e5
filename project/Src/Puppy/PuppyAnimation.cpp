// The puppy's animation sequences, clip files and clip sounds.

#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <cstring>

namespace Tolvane {

namespace {

// Sequences 0-46 each play one clip from the tables below and 47-72 play multi-step scripts; any
// other value is ignored by the push and add methods and gives empty defaults.
const int SINGLE_CLIP_LAST = 46;
const int SCRIPT_FIRST = 47;
const int SCRIPT_LAST = 72;

// Blend times in 16.16 seconds: 0x1999, 0x4CCC and 0x6666 are 6553, 19660 and 26214 raw, about
// 0.1, 0.3 and 0.4 after dividing by 65536.
const int32_t BLEND_0_1 = 0x1999;
const int32_t BLEND_0_3 = 0x4CCC;
const int32_t BLEND_0_4 = 0x6666;

// The single-clip sequences 0-46.
const char* const ANIM_NAME[SINGLE_CLIP_LAST + 1] = {
    "angry",    "confused",  "curious",   "happy",      "happy_alt", "idle",     "idle2",    "proud",
    "sad",      "scared",    "shy",       "sleepy",     "walk",      "run",      "drink",    "drink",
    "eat",      "eat",       "eat",       "no",         "bark",      "sniff",    "nose_toy", "flip_toy",
    "backflip", "bow",       "crawl",     "deepbreath", "fixtoy",    "giggle",   "groan",    "handstand",
    "laugh1",   "laugh2",    "pawground", "playbow",    "playdead",  "sad_sigh", "shake",    "sleepy_yawn",
    "sniff",    "surprised", "hop",       "bathbark",   "bathshake", "dance",    "dance2"};

// Default loop counts for a caller's -1; e.g. sequence 0 gets 0 and 46 gets 3. Some names repeat
// (14-15 drink, 16-18 eat, 21 and 40 sniff), so those sequences share one clip file.
const int32_t LOOP_CNT_DEFAULT[SINGLE_CLIP_LAST + 1] = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1,
                                                        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3};

// Default blends, eight per row; e.g. sequence 20 (bark) blends in over BLEND_0_4.
const int32_t TRANSITION_TIME_DEFAULT[SINGLE_CLIP_LAST + 1] = {
    BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, // 0-7
    BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_3, BLEND_0_1, BLEND_0_1, // 8-15
    BLEND_0_1, BLEND_0_1, BLEND_0_1, BLEND_0_1, BLEND_0_4, BLEND_0_1, BLEND_0_1, BLEND_0_1, // 16-23
    BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_1, BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4, // 24-31
    BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_1, BLEND_0_4, // 32-39
    BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4, BLEND_0_4};           // 40-46

// Default speed multipliers; only sequence 21 (sniff) differs, at 1.5.
const float SPEED_MOD_DEFAULT[SINGLE_CLIP_LAST + 1] = {
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Loop counts of script steps drawn when the script is pushed.
enum ScriptLoops : int32_t {
    // Markers that no real loop count uses; stepLoops replaces them when a script is pushed.
    RANDOM_3_5 = -1,
    RANDOM_1_2 = -2,
    RANDOM_2_4 = -3,
    // 3-5 random unless the caller gives a count, which is then used.
    GIVEN_OR_3_5 = -4,
    // 3-5 random unless the caller gives a count; then until popped.
    SLEEP_3_5 = -5
};

// One push of a script: clip name, loop count or marker, raw blend and speed multiplier.
struct ScriptStep {
    const char* clip;
    int32_t loops;
    int32_t blend; // 16.16 seconds
    float speed;
};

// Scripts 62 and 63 fill all ten steps; unused steps are zero-filled and count keeps them out of
// every loop.
const int MAX_STEPS = 10;

struct Script {
    int count;
    ScriptStep steps[MAX_STEPS]; // in play order
};

// Short alias so the script table stays readable.
const int32_t B1 = BLEND_0_1;

// Indexed by sequence - 47, so the 26 entries must stay in order 47-72 and each count must match
// its listed steps.
const Script SCRIPTS[SCRIPT_LAST - SCRIPT_FIRST + 1] = {
    // 47 chases its tail
    {3, {{"to_chasetail", 1, B1, 1.0f}, {"chasetail_loop", RANDOM_3_5, 0, 1.0f}, {"from_chasetail", 1, 0, 1.0f}}},
    // 48 chews
    {3, {{"to_chew", 1, B1, 1.0f}, {"chew_loop", RANDOM_3_5, 0, 1.0f}, {"from_chew", 1, 0, 1.0f}}},
    // 49 digs
    {3, {{"to_dig", 1, B1, 1.0f}, {"dig_loop", 0, 0, 1.0f}, {"from_dig", 1, 0, 1.0f}}},
    // 50 lies down
    {3, {{"to_lay", 1, B1, 1.0f}, {"lay_loop", GIVEN_OR_3_5, 0, 1.0f}, {"from_lay", 1, 0, 1.0f}}},
    // 51 nuzzles
    {3, {{"to_nuzzle", 1, B1, 1.0f}, {"nuzzle_loop", 3, 0, 1.0f}, {"from_nuzzle", 1, 0, 1.0f}}},
    // 52 sits
    {3, {{"to_sit", 1, B1, 1.0f}, {"sit_loop", RANDOM_3_5, 0, 1.0f}, {"from_sit", 1, 0, 1.0f}}},
    // 53 sits up
    {3, {{"to_situp", 1, B1, 1.0f}, {"situp_loop", GIVEN_OR_3_5, 0, 1.0f}, {"from_situp", 1, 0, 1.0f}}},
    // 54 sits up and barks
    {3, {{"to_situp", 1, B1, 1.0f}, {"situp_bark", 1, 0, 1.0f}, {"from_situp", 1, 0, 1.0f}}},
    // 55 sits and scratches
    {3, {{"to_sit", 1, B1, 1.0f}, {"sit_scratch", 1, 0, 1.0f}, {"from_sit", 1, 0, 1.0f}}},
    // 56 sleeps
    {5,
     {{"to_lay", 1, B1, 1.0f},
      {"to_sleep", 1, B1, 1.0f},
      {"sleep_loop", SLEEP_3_5, 0, 1.0f},
      {"from_sleep", 1, 0, 1.0f},
      {"from_lay", 1, 0, 1.0f}}},
    // 57
    {4, {{"multibark", 1, B1, 1.0f}, {"sad_sigh", 1, B1, 1.0f}, {"groan", 1, B1, 1.0f}, {"sniff", 1, B1, 1.0f}}},
    // 58
    {6,
     {{"to_situp", 1, B1, 1.0f},
      {"situp_bark", 1, 0, 1.0f},
      {"from_situp", 1, 0, 1.0f},
      {"sniff", 1, B1, 1.0f},
      {"sad_sigh", 1, B1, 1.0f},
      {"groan", 1, B1, 1.0f}}},
    // 59
    {1, {{"sad_sigh", 1, B1, 1.0f}}},
    // 60
    {5,
     {{"multibark", 1, B1, 1.0f},
      {"to_sit", 1, B1, 2.0f},
      {"sit_scratch", 1, 0, 1.0f},
      {"situp_loop", 1, 0, 1.0f},
      {"from_sit", 1, 0, 2.0f}}},
    // 61
    {6,
     {{"to_situp", 1, B1, 1.0f},
      {"situp_bark", 2, 0, 1.0f},
      {"from_situp", 1, 0, 1.0f},
      {"playbow", 1, B1, 1.0f},
      {"hop", 1, B1, 1.0f},
      {"multibark", 1, B1, 1.0f}}},
    // 62
    {10,
     {{"to_situp", 1, B1, 1.0f},
      {"situp_bark", 2, 0, 1.0f},
      {"from_situp", 1, 0, 1.0f},
      {"to_chasetail", 1, B1, 1.0f},
      {"chasetail_loop", RANDOM_1_2, 0, 1.0f},
      {"from_chasetail", 1, 0, 2.0f},
      {"playbow", 1, B1, 1.0f},
      {"bark", 1, B1, 1.0f},
      {"multibark", 1, B1, 1.0f},
      {"happy_alt", 1, B1, 1.0f}}},
    // 63
    {10,
     {{"to_situp", 1, B1, 1.0f},
      {"situp_bark", 2, 0, 1.0f},
      {"from_situp", 1, 0, 1.0f},
      {"to_sit", 1, B1, 2.0f},
      {"sit_loop", 2, 0, 1.0f},
      {"from_sit", 1, 0, 2.0f},
      {"to_chasetail", 1, B1, 2.0f},
      {"chasetail_loop", 1, 0, 1.0f},
      {"from_chasetail", 1, 0, 2.0f},
      {"happy_alt", RANDOM_1_2, B1, 1.0f}}},
    // 64
    {9,
     {{"to_situp", 1, B1, 1.0f},
      {"situp_bark", 2, 0, 1.0f},
      {"from_situp", 1, 0, 1.0f},
      {"playbow", 1, 0, 1.0f},
      {"hop", 1, B1, 1.0f},
      {"multibark", 1, B1, 1.0f},
      {"to_chasetail", 1, 0, 1.0f},
      {"chasetail_loop", 1, 0, 1.0f},
      {"from_chasetail", 1, 0, 1.0f}}},
    // 65
    {1, {{"happy_alt", 1, B1, 1.0f}}},
    // 66
    {4, {{"to_sit", 1, B1, 1.0f}, {"sit_scratch", 1, 0, 1.0f}, {"from_sit", 1, 0, 2.0f}, {"shake", 1, B1, 1.0f}}},
    // 67
    {3, {{"surprised", 1, B1, 1.0f}, {"confused", 1, B1, 1.0f}, {"bark", 1, B1, 1.0f}}},
    // 68
    {4, {{"to_lay", 1, B1, 1.0f}, {"lay_loop", RANDOM_2_4, 0, 1.0f}, {"from_lay", 1, 0, 1.0f}, {"shake", 1, B1, 1.0f}}},
    // 69
    {5,
     {{"to_chasetail", 1, B1, 1.0f},
      {"chasetail_loop", RANDOM_1_2, 0, 1.0f},
      {"from_chasetail", 1, 0, 2.0f},
      {"playbow", 1, B1, 1.0f},
      {"bark", 1, B1, 1.0f}}},
    // 70
    {5,
     {{"hop", 1, B1, 1.0f},
      {"to_situp", 1, B1, 1.0f},
      {"situp_bark", 1, 0, 1.0f},
      {"from_situp", 1, 0, 1.0f},
      {"playbow", 1, B1, 1.0f}}},
    // 71
    {5,
     {{"to_chasetail", 1, B1, 1.0f},
      {"chasetail_loop", RANDOM_1_2, 0, 1.0f},
      {"from_chasetail", 1, 0, 1.0f},
      {"playbow", 1, B1, 1.0f},
      {"giggle", 1, B1, 1.0f}}},
    // 72
    {2, {{"sad_sigh", 1, B1, 1.0f}, {"groan", 1, B1, 1.0f}}},
};

// Range check before indexing the 47-entry tables.
bool isSingleClip(int sequence)
{
    return sequence >= 0 && sequence <= SINGLE_CLIP_LAST;
}

const Script* scriptOf(int sequence)
{
    // Null outside 47-72; e.g. 52 gives SCRIPTS[5], the sit script.
    return sequence >= SCRIPT_FIRST && sequence <= SCRIPT_LAST ? &SCRIPTS[sequence - SCRIPT_FIRST] : nullptr;
}

// A step's loop count; draws at most once.
int32_t stepLoops(const ScriptStep& step, bool defaultLoops, int given)
{
    // next(3) + 3, next(2) + 1 and next(3) + 2 give the ranges the marker names state; any other
    // value, 0 included, is used as it stands.
    switch (step.loops) {
    case RANDOM_3_5:
        return Random::next(3) + 3;
    case RANDOM_1_2:
        return Random::next(2) + 1;
    case RANDOM_2_4:
        return Random::next(3) + 2;
    case GIVEN_OR_3_5:
        // With loops 4 from the caller, lay_loop in script 50 plays 4 times; with -1 it plays 3-5.
        return defaultLoops ? Random::next(3) + 3 : given;
    case SLEEP_3_5:
        // A caller's count turns sleep_loop into 0 loops, the until-popped case; the number given
        // is not used.
        return defaultLoops ? Random::next(3) + 3 : 0;
    default:
        return step.loops;
    }
}

const char* const BARKS[4] = {"Bark_Sfx.wav", "Bark2_Sfx.wav", "Bark3_Sfx.wav", "Bark4_Sfx.wav"};

// Draws anew on each call, so two calls may return different barks.
std::string bark()
{
    return BARKS[Random::next(4)];
}

struct ClipSound {
    const char* clip;
    const char* sound; // null: a bark
};

// Searched in order by exact clip name; a clip missing here has no sound.
const ClipSound CLIP_SOUNDS[] = {
    {"bark", nullptr},
    {"bathbark", nullptr},
    {"shake", "Shake_Sfx.wav"},
    {"bathshake", "Shake_Sfx.wav"},
    {"multibark", "Multibark_Sfx.wav"},
    {"playbow", "PlayBow_Sfx.wav"},
    {"situp_bark", "SitUp_and_Bark_Sfx.wav"},
    {"curious", "Curious_Sfx.wav"},
    {"surprised", "Surprised_Sfx.wav"},
    {"confused", "Confused_Sfx.wav"},
    {"giggle", "Giggle_Sfx.wav"},
    {"laugh1", "Giggle_Sfx.wav"},
    {"laugh2", "Giggle_Sfx.wav"},
    {"pawground", "PawGround_Sfx.wav"},
    {"sad_sigh", "SadSigh_Sfx.wav"},
    {"groan", "Groan_Sfx.wav"},
    {"no", "No_Sfx.wav"},
    {"drink", "Drink_Sfx.wav"},
    {"eat", "Eat_Sfx.wav"},
    {"dig_loop", "Puppy_Digging2_Sfx.wav"},
    {"sniff", "SniffAir_Sfx.wav"},
    {"sit_scratch", "Scratch_Sfx.wav"},
    {"deepbreath", "DeepBreath_Sfx.wav"},
};

// Default for clipFileOpener; tests may point the opener at another function.
boost::shared_ptr<varrow_file> openUnderTitleFolder(const std::string& path)
{
    return varrow_helper::openSceneFile(path);
}

} // namespace

// Shared by every puppy for the run; entries stay until forgetClipFiles.
Puppy::ClipFileMap Puppy::openedPuppyBodyAniFilesMap;
Puppy::ClipFileMap Puppy::openedPuppyEarsAniFilesMap;
Puppy::ClipFileMap Puppy::openedPuppyTailAniFilesMap;
std::mutex Puppy::clipFilesMutex;
Puppy::ClipFileOpener Puppy::clipFileOpener = &openUnderTitleFolder;

void Puppy::pushAnimationSequence(PuppyAnimSeqType sequence, int loops, tFixed blend, float speed)
{
    // Single clips: loops -1, a blend of raw -0x10000 (-1.0) and a speed of 0 each take that
    // sequence's default, other values are kept; e.g. (20, -1, -1.0, 0) pushes "bark" with 1 loop,
    // BLEND_0_4 and speed 1.0.
    if (isSingleClip(sequence)) {
        if (loops == -1) {
            loops = LOOP_CNT_DEFAULT[sequence];
        }
        if (blend.raw() == -0x10000) {
            blend = tFixed::fromRaw(TRANSITION_TIME_DEFAULT[sequence]);
        }
        if (speed == 0.0f) { // -0.0 too
            speed = SPEED_MOD_DEFAULT[sequence];
        }
        pushAnimation(ANIM_NAME[sequence], loops, blend, speed);
        return;
    }
    // Scripts use only the loops argument; blend and speed come from each step.
    const Script* script = scriptOf(sequence);
    if (script == nullptr) {
        return;
    }
    // Pushed in reverse so step 0 ends on top of each stack and plays first; e.g. sequence 52
    // pushes from_sit, sit_loop (3-5 loops) and then to_sit. A given count reaches only
    // GIVEN_OR_3_5 and SLEEP_3_5 steps.
    const bool defaultLoops = loops == -1;
    for (int i = script->count - 1; i >= 0; --i) {
        const ScriptStep& step = script->steps[i];
        pushAnimation(step.clip, stepLoops(step, defaultLoops, loops), tFixed::fromRaw(step.blend), step.speed);
    }
}

void Puppy::addAnimationSequence(PuppyAnimSeqType sequence)
{
    // Loads every clip a sequence uses onto all three parts without playing it; unknown sequences
    // load nothing.
    if (isSingleClip(sequence)) {
        addAnimation(ANIM_NAME[sequence]);
        return;
    }
    const Script* script = scriptOf(sequence);
    if (script == nullptr) {
        return;
    }
    // In push order, last step first.
    for (int i = script->count - 1; i >= 0; --i) {
        addAnimation(script->steps[i].clip);
    }
}

void Puppy::pushAnimation(const std::string& clip, int loops, tFixed blend, float speed)
{
    // Body, tail, ears in that order; a part without a controller is skipped, yet
    // playingAnimations is set even when none exists.
    pushBodyAnimation(clip, loops, blend, speed);
    pushTailAnimation(clip, loops, blend, speed);
    pushEarsAnimation(clip, loops, blend, speed);
    playingAnimations = true;
}

void Puppy::pushBodyAnimation(const std::string& clip, int loops, tFixed blend, float speed)
{
    if (bodyController) {
        // play() comes before the push, so a push after stopAnimation plays again.
        bodyController->play();
        bodyController->pushAnimation(clip, loops, blend, speed);
    }
}

void Puppy::pushEarsAnimation(const std::string& clip, int loops, tFixed blend, float speed)
{
    if (earsController) {
        earsController->play();
        earsController->pushAnimation(clip, loops, blend, speed);
    }
}

void Puppy::pushTailAnimation(const std::string& clip, int loops, tFixed blend, float speed)
{
    if (tailController) {
        tailController->play();
        tailController->pushAnimation(clip, loops, blend, speed);
    }
}

void Puppy::popAnimation()
{
    // Pops one entry per part; playingAnimations is left as it is.
    if (bodyController) {
        bodyController->popAnimation();
    }
    if (earsController) {
        earsController->popAnimation();
    }
    if (tailController) {
        tailController->popAnimation();
    }
}

void Puppy::stopAnimation()
{
    if (bodyController) {
        bodyController->stop();
    }
    if (earsController) {
        earsController->stop();
    }
    if (tailController) {
        tailController->stop();
    }
    // Cleared only here; a push sets it again.
    playingAnimations = false;
}

std::string Puppy::getAnimName(PuppyAnimSeqType sequence)
{
    // Only single-clip sequences have a name; scripts give "".
    return isSingleClip(sequence) ? std::string(ANIM_NAME[sequence]) : std::string();
}

int Puppy::getAnimLoop(PuppyAnimSeqType sequence) const
{
    return isSingleClip(sequence) ? LOOP_CNT_DEFAULT[sequence] : 0;
}

tFixed Puppy::getAnimTrans(PuppyAnimSeqType sequence) const
{
    return tFixed::fromRaw(isSingleClip(sequence) ? TRANSITION_TIME_DEFAULT[sequence] : 0);
}

void Puppy::addAnimation(std::string clip)
{
    // Each part looks the same clip name up in its own file.
    addBodyAnimation(clip);
    addTailAnimation(clip);
    addEarsAnimation(clip);
}

void Puppy::addBodyAnimation(std::string clip)
{
    // Body clips come from one fixed set of files whatever body model is loaded, e.g.
    // "varrow/husky/med_nose_sit_loop.VR2".
    addPartAnimation(clip, bodyController, "varrow/husky/med_nose_" + clip + ".VR2", openedPuppyBodyAniFilesMap);
}

void Puppy::addEarsAnimation(std::string clip)
{
    // Ears loaded from "ears/long.VR2" have stem "ears/long", so clip sit_loop opens
    // "ears/long_sit_loop.VR2".
    addPartAnimation(clip, earsController, earsFileStem + "_" + clip + ".VR2", openedPuppyEarsAniFilesMap);
}

void Puppy::addTailAnimation(std::string clip)
{
    addPartAnimation(clip, tailController, tailFileStem + "_" + clip + ".VR2", openedPuppyTailAniFilesMap);
}

void Puppy::addPartAnimation(const std::string& clip, const DeformMeshControllerPtr& controller,
                             const std::string& path, ClipFileMap& cache)
{
    // A part not yet set, or a clip already on this controller, opens nothing and does not take
    // the lock.
    if (!controller || controller->isAnimationAdded(clip)) {
        return;
    }
    // The lock also covers handing the file over: taking a clip frees a section of
    // the shared file.
    std::lock_guard<std::mutex> lock(clipFilesMutex);
    boost::shared_ptr<varrow_file> file;
    // Keyed by full path, so puppies with the same ears share one file object.
    ClipFileMap::const_iterator found = cache.find(path);
    if (found != cache.end()) {
        file = found->second;
    } else {
        file = clipFileOpener(path);
        cache[path] = file; // an empty file too: it is not tried again
    }
    controller->addAnimation(file, clip);
}

void Puppy::forgetClipFiles()
{
    // Clearing under the lock keeps it from racing a load on a loading thread; clips already added
    // to controllers are not touched here.
    std::lock_guard<std::mutex> lock(clipFilesMutex);
    openedPuppyBodyAniFilesMap.clear();
    openedPuppyEarsAniFilesMap.clear();
    openedPuppyTailAniFilesMap.clear();
}

std::string Puppy::getAnimationAudioFile(PuppyAnimSeqType sequence) const
{
    // A table separate from CLIP_SOUNDS, keyed by sequence number; unlisted sequences, most
    // scripts among them, give "".
    switch (static_cast<int>(sequence)) {
    case 1:
        return "Confused_Sfx.wav";
    case 2:
        return "Curious_Sfx.wav";
    case 14:
    case 15:
        return "Drink_Sfx.wav";
    case 16:
    case 17:
    case 18:
        return "Eat_Sfx.wav";
    case 19:
        return "No_Sfx.wav";
    case 20:
    case 43:
        // Sequences 20 and 43 draw a random bark on each call.
        return bark();
    case 27:
        return "DeepBreath_Sfx.wav";
    case 29:
    case 32:
    case 33:
        return "Giggle_Sfx.wav";
    case 30:
        return "Groan_Sfx.wav";
    case 34:
        return "PawGround_Sfx.wav";
    case 35:
        return "PlayBow_Sfx.wav";
    case 37:
        return "SadSigh_Sfx.wav";
    case 38:
        return "Shake_Sfx.wav";
    case 40:
        return "SniffAir_Sfx.wav";
    case 41:
        return "Surprised_Sfx.wav";
    case 49:
        return "Puppy_Digging2_Sfx.wav";
    case 54:
        return "SitUp_and_Bark_Sfx.wav";
    case 55:
        return "Scratch_Sfx.wav";
    case 65:
        return "HappyAlt_Sfx.wav";
    default:
        return std::string();
    }
}

std::string Puppy::getAnimationAudioFile(std::string clip)
{
    // The first entry with an equal name wins; a null sound, as for "bathbark", means a random
    // bark.
    for (const ClipSound& entry : CLIP_SOUNDS) {
        if (clip == entry.clip) {
            return entry.sound != nullptr ? std::string(entry.sound) : bark();
        }
    }
    return std::string();
}

} // namespace Tolvane
