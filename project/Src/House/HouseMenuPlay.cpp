// The house's play loop: the once-per-save prompts of free play, the rewards paid
// on returning from the bath or the closet, and the two arrows that pan the view.

#include "House/HouseMenu.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Shell/FixedPoint.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>

#include <string>
#include <vector>

namespace Tolvane {

namespace {

// Runs the free-play prompts, pays the return reward after bathing or dressing up, and builds the
// two pan arrows. updatePrompts walks PROMPTS in order and speaks the first one still owed once
// one of its anchors is within 100 units of the view centre, placing hintSparkle and setting its
// tutorialsDone flag so it does not repeat; hintAudioCallback hides the sparkle when the speech
// completes. The arrows set viewVelocity on press and clear it on release or roll-off, and
// arrowSoundPlayed limits the select sound to once per press. Each Prompt pairs up to two room
// anchors with a sparkle index and one or two clips.
struct Prompt {
    int32_t flag;    // entry of tutorialsDone
    int anchors[2];  // room x; the second is tried when the first is out of view (0: none)
    int sparkles[2]; // hint_sparkle_pos index per anchor; -1: the fixed position
    const char* clips[2];
};

// Order is priority: an earlier prompt still owed blocks every later one.
const Prompt PROMPTS[7] = {
    {Tutorials::LEFT_END_PROMPT, {-500, 0}, {0, 0}, {"WV2_BN1530.ogg", nullptr}},
    {Tutorials::PICTURE_PROMPT, {-425, -225}, {1, 2}, {"WV2_BN1531.ogg", nullptr}},
    {Tutorials::TROPHY_PROMPT, {200, 0}, {8, 8}, {"WV2_BN1532.ogg", "WV2_BN0275.ogg"}},
    {Tutorials::COLLECTIBLE_PROMPT, {85, 0}, {7, 7}, {"WV2_BN1533.ogg", "WV2_BN1343.ogg"}},
    {Tutorials::NEW_CLOTHES_PROMPT, {-50, 0}, {5, 5}, {"WV2_BN1534.ogg", nullptr}},
    {Tutorials::NEW_TOY_PROMPT, {-250, 0}, {3, 3}, {"WV2_BN1535.ogg", nullptr}},
    {Tutorials::NEW_FOOD_PROMPT, {400, 0}, {-1, -1}, {"WV2_BN1536.ogg", nullptr}},
};

// anchor strictly within 100 of the view centre, in 16.16.
bool inView(tFixed centre, int anchor)
{
    // Example: centre -440 and anchor -500 gives -540 < -500 < -340, so in view; an anchor at
    // exactly -340 would not be.
    const int64_t c = centre.raw();
    const int64_t a = static_cast<int64_t>(anchor) * 65536;
    return c - 100 * 65536 < a && a < c + 100 * 65536;
}

} // namespace

// Sparkle spots by hint_loc index; Prompt.sparkles indexes the same table.
const Vector3<tFixed> HouseMenu::hint_sparkle_pos[12] = {
    at(-505, 140, 30), at(-435, 150, 50), at(-235, 150, 50), at(-245, 90, 0), at(-145, 160, 30), at(-65, 160, 30),
    at(-5, 120, 25),   at(70, 125, 25),   at(185, 125, 25),  at(335, 0, 0),   at(395, 5, 0),     at(495, 140, 20)};

// ---- prompts ----

void HouseMenu::updatePrompts()
{
    // Nothing starts while speech plays, so a prompt waits for silence.
    if (player == nullptr || (audioPlayer != nullptr && audioPlayer->isSpeechPlaying())) {
        return;
    }
    // Per-prompt gates in PROMPTS order; the first prompt always qualifies once its anchor is in
    // view.
    const bool waits[7] = {true,         noPortraits == 0, noTrophies == 0, noCollectibles == 0, new_clothes == 1,
                           new_toy == 1, new_food == 1};
    for (int k = 0; k < 7; ++k) {
        const Prompt& prompt = PROMPTS[k];
        if (player->tutorialsDone[prompt.flag] != 0 || !waits[k]) {
            continue;
        }
        // The first prompt still to come is the only one considered.
        for (int a = 0; a < 2; ++a) {
            const int anchor = prompt.anchors[a];
            // The second anchor is tried only if set; a prompt with no anchor in view ends the
            // call with nothing played.
            if ((a == 1 && anchor == 0) || !inView(viewCentre.x, anchor)) {
                continue;
            }
            std::vector<std::string> clips;
            // The clothes prompt uses a different single clip for regions 2 and 3.
            if (k == 4 && (player->region == 2 || player->region == 3)) {
                clips.push_back("WV2_BN1857.ogg");
            } else {
                clips.push_back(prompt.clips[0]);
                if (prompt.clips[1] != nullptr) {
                    clips.push_back(prompt.clips[1]);
                }
            }
            if (audioPlayer != nullptr) {
                AudioPlayer::AudioDelegate* done =
                    new AudioPlayer::AudioEvent::MethodDelegate<HouseMenu>(this, &HouseMenu::hintAudioCallback);
                if (clips.size() == 1) {
                    audioPlayer->playSpeech(clips[0], done);
                } else {
                    audioPlayer->playSpeechList(clips, done);
                }
            }
            setShown(hintSparkle, true);
            if (hintSparkle) {
                const int s = prompt.sparkles[a];
                // Index -1 uses the fixed position instead of the table.
                hintSparkle->setPosition(s >= 0 ? hint_sparkle_pos[s] : at(305, 160, 35));
            }
            // Set at once, so the prompt is spent even if its audio is cut.
            player->tutorialsDone[prompt.flag] = 1;
            break;
        }
        return;
    }
}

void HouseMenu::hintAudioCallback(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::COMPLETED && sceneReady()) {
        setShown(hintSparkle, false);
    }
}

// ---- returns ----

void HouseMenu::payReturnReward(int room)
{
    // Room 2 dresses the puppy up; any other room bathes it.
    if (player == nullptr || puppies.empty()) {
        return;
    }
    // A slot without a built puppy means the first puppy (as the return placement).
    const int32_t active = player->activeSlot;
    // Example: activeSlot 3 with two puppies rewards slot 0.
    const int slot = active >= 0 && static_cast<std::size_t>(active) < puppies.size() ? active : 0;
    Puppy* puppy = puppies[slot].get();
    PuppyAIController* brain = puppy != nullptr ? puppy->aiController.get() : nullptr;
    if (brain == nullptr) {
        return;
    }
    if (room == 2) {
        brain->dressUp();
    } else {
        brain->bathe();
    }
    if (brain->needs) {
        // Restarts the needs' bubble timer from this update.
        brain->needs->bubbleStamp = lastUpdateTime;
    }
    awardPendingPoints(slot);
    if (room == 2) {
        // Only the matching room's pending counter is cleared.
        dressup_point = 0;
    } else {
        bathe_point = 0;
    }
}

// ---- arrows ----

void HouseMenu::InitArrows()
{
    // Index 0 is left and 1 is right; panFromButtons and the press callbacks depend on that order.
    arrowButtons.clear();
    const char* const names[2][2] = {{"house/arrow_left_up.png", "house/arrow_left_down.png"},
                                     {"house/arrow_right_up.png", "house/arrow_right_down.png"}};
    typedef void (HouseMenu::*Handler)(const UIEventArgs&);
    const Handler presses[2] = {&HouseMenu::arrowLDownCallback, &HouseMenu::arrowRDownCallback};
    for (int i = 0; i < 2; ++i) {
        SpritePtr up = sceneManager.getSprite(names[i][0], PixelFormat::RGBA4444);
        SpritePtr down = sceneManager.getSprite(names[i][1], PixelFormat::RGBA4444);
        // The highlight reuses the up image.
        SpritePtr highlight = sceneManager.getSprite(names[i][0], PixelFormat::RGBA4444);
        ButtonPtr arrow(new Button(up, down, highlight));
        arrow->pressEvent.add(this, presses[i]);
        // Release and roll-off both stop the pan, so dragging off the arrow ends it.
        arrow->releaseEvent.add(this, &HouseMenu::arrowUpCallback);
        arrow->rolloffEvent.add(this, &HouseMenu::arrowUpCallback);
        uiRoot->addChild(arrow);
        // Hidden until the house tutorial is done.
        if (player != nullptr && player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] == 0) {
            setShown(arrow, false);
        }
        arrowButtons.push_back(arrow);
    }
}

void HouseMenu::arrowLDownCallback(const UIEventArgs&)
{
    // An arrow whose cullMode is ALWAYS stops the view instead of panning.
    if (arrowButtons.empty() || arrowButtons[0]->cullMode == CullingMode::ALWAYS) {
        viewVelocity.x = tFixed(0);
        return;
    }
    viewVelocity.x = tFixed::fromRaw(-PAN_SPEED_RAW);
    // The select sound plays once per press; arrowUpCallback clears arrowSoundPlayed.
    if (arrowSoundPlayed == 0) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::SELECT);
        }
        arrowSoundPlayed = 1;
    }
}

void HouseMenu::arrowRDownCallback(const UIEventArgs&)
{
    if (arrowButtons.size() < 2 || arrowButtons[1]->cullMode == CullingMode::ALWAYS) {
        viewVelocity.x = tFixed(0);
        return;
    }
    viewVelocity.x = tFixed::fromRaw(PAN_SPEED_RAW);
    if (arrowSoundPlayed == 0) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::SELECT);
        }
        arrowSoundPlayed = 1;
    }
}

void HouseMenu::arrowUpCallback(const UIEventArgs&)
{
    arrowSoundPlayed = 0;
    viewVelocity.x = tFixed(0);
}

} // namespace Tolvane
