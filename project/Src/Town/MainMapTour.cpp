// The town map's first-visit tour and the spoken suggestions after ten quiet seconds:
// one small step machine (glide, speech and action steps) and the inactivity timer.
#include "Town/MainMap.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <cstring>
#include <string>
#include <vector>

namespace Tolvane {

namespace {

// Delegate type that binds an audio event to a MainMap method; the speech steps use it to receive
// IntroStateAudioCallback.
typedef AudioPlayer::AudioEvent::MethodDelegate<MainMap> AudioCallback;

// A pause clip placed between two spoken lines in the list that playSpeechList receives.
const char* const HALF_SECOND = "half_second_silence.ogg";

// One row per suggestion: its spot (-1: chosen by the meeting-spot rule) and first step.
struct Suggestion {
    // Compared with focusSpot in suggestionAllowed, so a place is not suggested while the map is
    // already focused on it.
    int spot;
    INTRO_STATE firstStep;
};
// The row index is what UpdateInactivityTimer draws with Random::next(8), and suggestionAllowed
// hard-codes rows 0, 1, 2 and 5, so the order must stay. Each firstStep is the glide step of a
// block of three consecutive states: glide, speech, finish.
const Suggestion SUGGESTIONS[8] = {{-1, INTRO_SUGGEST_MEETING_SPOT},    {0, INTRO_SUGGEST_PET_SHOP},
                                   {6, INTRO_SUGGEST_CLOTHING_STORE},  {3, INTRO_SUGGEST_DOG_SHOW},
                                   {4, INTRO_SUGGEST_DOG_PARK},        {5, INTRO_SUGGEST_TRAINING_CENTRE},
                                   {10, INTRO_SUGGEST_TREASURE_DIG},   {2, INTRO_SUGGEST_HOUSE}};

bool validSpot(int spot)
{
    return spot >= 0 && spot < MainMap::SPOT_COUNT;
}

// An out-of-range active slot falls back to slot 0, so the per-slot arrays are always indexed
// within bounds.
int activeSlot(const SnorvelPlayer& player)
{
    return player.activeSlot >= 0 && player.activeSlot < PlayerDataRecord::SLOTS ? player.activeSlot : 0;
}

// An item counts as worn when the slot's name is non-empty; slot must be in range, which
// activeSlot guarantees for the callers.
bool worn(const char (&names)[PlayerDataRecord::SLOTS][PlayerDataRecord::FILE_WIDTH], int slot)
{
    return names[slot][0] != '\0';
}

} // namespace

const float MainMap::MAX_INACTIVITY_TIME_IN_MILLISECS = 10000.0f;
const unsigned char MainMap::MIN_COIN_FOR_STORE_INACTIVITY = 10;

// Only records the step. The step's work runs on the next UpdateIntroState, so a change made
// inside an audio callback or a step is started on a later frame.
void MainMap::ChangeIntroState(INTRO_STATE step)
{
    introState = step;
    introStateChanged = true;
}

// From INTRO_SUGGEST_MEETING_SPOT on, the offset modulo 3 gives the kind of step: 0 is glide, 1 is
// speech and 2 is finish. For example, offset 6 is the glide of the third suggestion and offset 4
// is the speech of the second. This relies on the enum order.
bool MainMap::isGlideStep(int step)
{
    return step == INTRO_TOUR_GLIDE_TO_MEETING_SPOT ||
           (step >= INTRO_SUGGEST_MEETING_SPOT && step < INTRO_STATE_COUNT && (step - INTRO_SUGGEST_MEETING_SPOT) % 3 == 0);
}

// A per-frame driver. A glide step advances on the first update after gliding turns false. A
// speech step advances only through IntroStateAudioCallback.
void MainMap::UpdateIntroState()
{
    if (introStateChanged) {
        StartIntroState();
        // Cleared after the actions, so that an action step's own change to -1 stays.
        introStateChanged = false;
    } else if (isGlideStep(introState) && !gliding) {
        ChangeIntroState(static_cast<INTRO_STATE>(introState + 1));
    }
}

void MainMap::StartIntroState()
{
    const int step = introState;
    // INTRO_NONE and any out-of-range step start nothing.
    if (step < 0 || step >= INTRO_STATE_COUNT) {
        return;
    }
    switch (step) {
    // These opening speech steps hide the spots and meeting spots, then fall through to the speech
    // playback below.
    case INTRO_TOUR_WELCOME:
    case INTRO_TOUR_PART_TWO:
        spotsEnabled = false;
        meetingSpotsEnabled = false;
        break;
    case INTRO_TOUR_GLIDE_TO_MEETING_SPOT:
        // The arrows stay hidden through part one.
        focusSpot = 8;
        glideToSpot(8);
        return;
    // Marks the first tour part done in the player's tutorials, shows the meeting spots and
    // returns the machine to idle.
    case INTRO_TOUR_PART_ONE_DONE:
        if (player != nullptr) {
            player->tutorialsDone[Tutorials::TOWN_MAP_TOUR_1] = 1;
        }
        meetingSpotsEnabled = true;
        ChangeIntroState(INTRO_NONE);
        return;
    case INTRO_TOUR_PART_TWO_DONE:
        if (player != nullptr) {
            player->tutorialsDone[Tutorials::TOWN_MAP_TOUR_2] = 1;
        }
        spotsEnabled = true;
        refreshArrows();
        ChangeIntroState(INTRO_NONE);
        return;
    default:
        break;
    }
    // A suggestion glide moves focus to suggestedSpot when it is valid; otherwise it glides to the
    // spot already in focus.
    if (isGlideStep(step)) {
        focusSpot = validSpot(suggestedSpot) ? suggestedSpot : focusSpot;
        glideToSpot(focusSpot);
        refreshArrows();
        return;
    }
    if (step >= INTRO_SUGGEST_MEETING_SPOT && (step - INTRO_SUGGEST_MEETING_SPOT) % 3 == 2) {
        // The last step of a suggestion: the next one needs ten quiet seconds from here.
        ResetInactivityTimer();
        ChangeIntroState(INTRO_NONE);
        return;
    }

    // A speech step.
    const std::vector<std::string> clips = stepSpeech(step);
    // These three steps play only their first clip through playSpeech; all other speech steps play
    // the whole list.
    const bool single = step == INTRO_SUGGEST_DOG_PARK_SPEECH || step == INTRO_SUGGEST_TRAINING_CENTRE_SPEECH ||
                        step == INTRO_SUGGEST_HOUSE_SPEECH;
    if (audioPlayer != nullptr && !clips.empty()) {
        // When the speech completes, this handler advances the machine to the next step.
        AudioCallback* handler = new AudioCallback(this, &MainMap::IntroStateAudioCallback);
        if (single) {
            audioPlayer->playSpeech(clips.front(), handler);
        } else {
            audioPlayer->playSpeechList(clips, handler);
        }
    }
    // Every speech step sparkles except the three openers: the welcome, the meeting spot and the
    // start of part two.
    const bool sparkle = step != INTRO_TOUR_WELCOME && step != INTRO_TOUR_MEETING_SPOT && step != INTRO_TOUR_PART_TWO;
    if (sparkle) {
        PlaySparkle();
    }
}

std::vector<std::string> MainMap::stepSpeech(int step)
{
    static const char* const MEETING[3] = {"WV2_BN1454.ogg", "WV2_BN1455.ogg", "WV2_BN1456.ogg"};
    static const char* const PET_SHOP[2] = {"WV2_BN1457.ogg", "WV2_BN1458.ogg"};
    static const char* const CLOTHING[2] = {"WV2_BN1459.ogg", "WV2_BN1460.ogg"};
    static const char* const DOG_SHOW[2] = {"WV2_BN1461.ogg", "WV2_BN1462.ogg"};
    static const char* const PARK[2] = {"WV2_BN1463.ogg", "WV2_BN1464.ogg"};
    static const char* const DIG[2] = {"WV2_BN1466.ogg", "WV2_BN1467.ogg"};
    switch (step) {
    case INTRO_TOUR_WELCOME:
        return {"WV2_BN1431.ogg", HALF_SECOND, "WV2_BN1432.ogg"};
    case INTRO_TOUR_MEETING_SPOT:
        return {"WV2_BN1433.ogg", HALF_SECOND};
    case INTRO_TOUR_MEETING_SPOT_SPARKLE:
        return {"WV2_BN1434.ogg"};
    case INTRO_TOUR_PART_TWO:
        return {"WV2_BN1436.ogg", HALF_SECOND};
    case INTRO_TOUR_PART_TWO_SPARKLE:
        return {"WV2_BN1437.ogg", HALF_SECOND, "WV2_BN1438.ogg"};
    case INTRO_SUGGEST_MEETING_SPOT_SPEECH:
        // The third meeting-spot line is in the draw only when the active puppy wears a shirt, hat
        // or glasses.
        return {MEETING[Random::next(activePuppyWearsSomething() ? 3 : 2)]};
    case INTRO_SUGGEST_PET_SHOP_SPEECH:
        return {PET_SHOP[Random::next(2)]};
    case INTRO_SUGGEST_CLOTHING_STORE_SPEECH:
        return {CLOTHING[Random::next(2)]};
    case INTRO_SUGGEST_DOG_SHOW_SPEECH:
        return {DOG_SHOW[Random::next(2)]};
    case INTRO_SUGGEST_DOG_PARK_SPEECH:
        return {activePuppyWearsSomething() ? PARK[Random::next(2)] : PARK[0]};
    case INTRO_SUGGEST_TRAINING_CENTRE_SPEECH:
        return {"WV2_BN1465.ogg"};
    case INTRO_SUGGEST_TREASURE_DIG_SPEECH:
        return {DIG[Random::next(2)]};
    case INTRO_SUGGEST_HOUSE_SPEECH:
        return {houseSuggestionLine()};
    default:
        return {};
    }
}

bool MainMap::activePuppyWearsSomething() const
{
    if (player == nullptr) {
        return false;
    }
    const int slot = activeSlot(*player);
    return worn(player->puppyShirts, slot) || worn(player->puppyHats, slot) || worn(player->puppyGlasses, slot);
}

// Builds a list of candidate line indices and draws one uniformly. For example, two named puppies,
// a new toy and low hunger give due = {6, 4, 0} with count 3.
std::string MainMap::houseSuggestionLine()
{
    static const char* const LINES[7] = {"WV2_BN1468.ogg", "WV2_BN1469.ogg", "WV2_BN1470.ogg", "WV2_BN1471.ogg",
                                         "WV2_BN1472.ogg", "WV2_BN1473.ogg", "WV2_BN1474.ogg"};
    // At most six entries: one base line plus five optional conditions.
    int due[6];
    int count = 0;
    int named = 0;
    if (player != nullptr) {
        for (int slot = 0; slot < PlayerDataRecord::SLOTS; ++slot) {
            const std::string name(player->puppyNames[slot],
                                   strnlen(player->puppyNames[slot], PlayerDataRecord::NAME_WIDTH));
            // Any slot whose name is not "+++" counts as named, including an empty name.
            named += name != "+++" ? 1 : 0;
        }
    }
    // The base line is always present, so count is at least 1 and the draw below always has a
    // valid range.
    due[count++] = named >= 2 ? 6 : 5;
    if (player != nullptr) {
        const int slot = activeSlot(*player);
        const int32_t* clocks = player->needClocks[slot];
        // Below half of the full time (integer half, signed comparison).
        auto low = [clocks](int need) { return clocks[need] < PuppyNeedsController::NEED_RESET_TIME[need] / 2; };
        if (player->newToyBought != 0) {
            due[count++] = 4;
        }
        if (player->newFoodBought != 0) {
            due[count++] = 3;
        }
        if (low(NEED_DIRTY)) {
            due[count++] = 2;
        }
        if (low(NEED_THIRSTY)) {
            due[count++] = 1;
        }
        if (low(NEED_HUNGRY)) {
            due[count++] = 0;
        }
    }
    return LINES[due[Random::next(count)]];
}

void MainMap::IntroStateAudioCallback(const AudioEventArgs& args)
{
    // A completed step speech moves on; a stopped one leaves the machine on its step.
    // A completion arriving when no step runs starts nothing (it would restart the tour).
    if (args.kind != AudioEventArgs::COMPLETED || introState == INTRO_NONE) {
        return;
    }
    ChangeIntroState(static_cast<INTRO_STATE>(introState + 1));
}

// Restarts the quiet period and allows one new suggestion once it runs out again.
void MainMap::ResetInactivityTimer()
{
    inactivityTime = 0.0f;
    suggestionGiven = false;
}

// Row 0 is always allowed. The store rows 1 and 2 need at least MIN_COIN_FOR_STORE_INACTIVITY
// coins and a different focus. Row 5 needs an unlocked trick that has not yet been learned. Rows
// 3, 4, 6 and 7 need only a different focus.
bool MainMap::suggestionAllowed(int row) const
{
    const int32_t money = player != nullptr ? player->money : 0;
    switch (row) {
    case 0:
        return true;
    case 1:
        return focusSpot != 0 && money >= MIN_COIN_FOR_STORE_INACTIVITY;
    case 2:
        return focusSpot != 6 && money >= MIN_COIN_FOR_STORE_INACTIVITY;
    case 5:
        return focusSpot != 5 && player != nullptr &&
               player->getLastTrickLearned() < player->getHighestUnlockedTrick();
    default:
        return row > 0 && row < 8 && focusSpot != SUGGESTIONS[row].spot;
    }
}

// Adds frameTime each frame. A suggestion fires once the total exceeds 10000, and suggestionGiven
// blocks further ones until ResetInactivityTimer runs at the suggestion's finish step.
void MainMap::UpdateInactivityTimer()
{
    if (!suggestionsEnabled) {
        return;
    }
    inactivityTime += frameTime;
    if (!(inactivityTime > MAX_INACTIVITY_TIME_IN_MILLISECS) || suggestionGiven) {
        return;
    }
    suggestionGiven = true;

    // Draw rows until one may be made; a generator that keeps failing gets the
    // meeting-spot row, which always may.
    int row = 0;
    // The number of draws is bounded, so a run of disallowed rows cannot stall the frame; row
    // stays 0 if none is accepted.
    for (int draws = 0; draws < MAX_SUGGESTION_DRAWS; ++draws) {
        const int r = Random::next(8);
        if (suggestionAllowed(r)) {
            row = r;
            break;
        }
    }
    // The meeting-spot rule cycles 7→8→9→7 when one of those spots is in focus, and otherwise
    // picks a random meeting spot.
    if (row == 0) {
        if (focusSpot == 7 || focusSpot == 8) {
            suggestedSpot = focusSpot + 1;
        } else if (focusSpot == 9) {
            suggestedSpot = 7;
        } else {
            suggestedSpot = FIRST_MEETING_SPOT + Random::next(MEETING_SPOT_COUNT);
        }
    } else {
        suggestedSpot = SUGGESTIONS[row].spot;
    }
    ChangeIntroState(SUGGESTIONS[row].firstStep);
}

} // namespace Tolvane
