// The naming keyboard on the sample title, headless on the virtual clock with the
// simulated audio: keys, spoken letters, the hint sequence and OK.

#include "GameRun.h"
#include "ScriptedRandom.h"

#include "FrontEnd/NamePickerState.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Windows/KeyboardButton.h"

#include <CAudioKox.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// Lists of clip file names, compared whole against the audio player's speech list.
typedef std::vector<std::string> Clips;

// Drives the naming state directly through its key objects and release callbacks rather than
// through touch input; each open() builds a fresh headless run.
class Keyboard : public ::testing::Test {
protected:
    // Slots below `named` get "Rex" and the rest "+++", so named=1 gives Rex, +++, +++. The region
    // picks the letter clips: region 0 speaks Z and region 2 speaks Zed, as KeysFollowTheirRules
    // checks.
    void open(int named = 0, int region = 0)
    {
        // The old run is dropped before the new one is built, so two GameRuns never exist at once
        // and `state` from the last open() dangles until reassigned.
        run.reset();
        GameRun::Options options;
        options.draw = false;
        run.reset(new GameRun(options));
        SnorvelPlayer& profile = run->player();
        for (int slot = 0; slot < 3; ++slot) {
            FixedText::setCut(profile.puppyNames[slot], slot < named ? "Rex" : "+++");
        }
        profile.region = region;
        state = run->push(new NamePickerState());
        // Allows 3000 ms of virtual time for the state to begin; a fatal failure here returns from
        // open() and the calling test stops at its next step only if it checks, so callers rely on
        // gtest's fatal-failure flag.
        ASSERT_TRUE(run->runUntil([this] { return state->hasBegun(); }, 3000));
    }
    AudioPlayer& audio() const { return *state->audioPlayer; }
    // Takes the part of the last sound effect's path after its last '/'; a path with no '/' comes
    // back whole, since npos + 1 wraps to 0, and an id the player has no info for gives "".
    std::string sfx() const
    {
        Quendral::Kavo::tAudioInfo info;
        if (!AudioPlayer::getInstance()->GetAudioInfo(audio().getSfxId(), &info)) {
            return "";
        }
        return info.path.substr(info.path.find_last_of('/') + 1);
    }
    void type(char c)
    {
        // Walks the keyboard scene's children in order and selects the first KeyboardButton with
        // that character; children that are not keys fail the cast and are skipped. A missing
        // character records a non-fatal failure and types nothing.
        for (int i = 0; i < state->keyboardScene->getQuantity(); ++i) {
            KeyboardButton* key = typeCast<KeyboardButton>(state->keyboardScene->getChild(i).get());
            if (key != nullptr && key->character == c) {
                key->onSelect();
                return;
            }
        }
        ADD_FAILURE() << "no key " << c;
    }
    // Backspace, space and OK are reached through their release callbacks with default event
    // arguments, as a released button would call them.
    void backspace() { state->BackspaceButtonReleaseCallback(UIEventArgs()); }
    void space() { state->SpacebarButtonReleaseCallback(UIEventArgs()); }
    void ok() { state->OkButtonReleaseCallback(UIEventArgs()); }
    // A sparkle counts as lit when its cull mode is anything other than ALWAYS.
    bool anySparkleLit() const
    {
        for (const CharacterPtr& sparkle : state->hintSparkles) {
            if (sparkle->cullMode != CullingMode::ALWAYS) {
                return true;
            }
        }
        return false;
    }

    // `run` owns the GameRun and the states pushed on it; `state` is a raw pointer into that run
    // and is only valid until the next open().
    std::unique_ptr<GameRun> run;
    NamePickerState* state = nullptr;
};

TEST_F(Keyboard, TheScreenHasItsKeysNameBoxAndHintItems)
{
    open();
    int keys = 0;
    std::string order;
    // Concatenates key characters in child order, so the expected string fixes both the layout
    // order and the count: the 26 letters plus '_' make 27 keys.
    for (int i = 0; i < state->keyboardScene->getQuantity(); ++i) {
        if (KeyboardButton* key = typeCast<KeyboardButton>(state->keyboardScene->getChild(i).get())) {
            ++keys;
            order += key->character;
        }
    }
    EXPECT_EQ(27, keys);
    EXPECT_EQ("ZXCVBNM_ASDFGHJKLQWERTYUIOP", order);
    EXPECT_EQ(state->keyboardScene, state->uiManager.activeUIScene);
    // Three hint items, each with its own sparkle; the hint's opening line is spoken as soon as
    // the state begins.
    EXPECT_EQ((Clips{"WV2_BN0477.ogg", "WV2_BN0478.ogg", "WV2_BN0482.ogg"}), state->hintSpeechList);
    ASSERT_EQ(3u, state->hintSparkles.size());
    EXPECT_EQ(Clips{"WV2_BN0476.ogg"}, audio().getSpeechList()) << "the hint starts at once";
    EXPECT_TRUE(state->hintFlag);
}

TEST_F(Keyboard, KeysFollowTheirRules)
{
    open(0, 0);
    // Stops the opening hint, so the first letter's speech list holds only that letter's clip.
    audio().stopSpeech();

    type('U');
    EXPECT_EQ(Clips{"Q7BN_OT_LtrU_2.ogg"}, audio().getSpeechList());
    type('Z');
    EXPECT_EQ(Clips{"Q7BN_OT_LtrZ_3.ogg"}, audio().getSpeechList()) << "region 0 says Z";
    // '_' is accepted into the name like a letter; here only its select sound is checked.
    type('_');
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", sfx());
    EXPECT_EQ("UZ_", state->name);
    EXPECT_EQ("UZ_", state->nameBox->text);

    // A space right after a space is refused with the limit sound, leaving "UZ_ ".
    space();
    space();
    EXPECT_EQ("UZ_ ", state->name) << "never two spaces";
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    // Four backspaces remove "UZ_ " one character at a time down to empty.
    for (int i = 0; i < 4; ++i) {
        backspace();
    }
    EXPECT_EQ("", state->name);
    backspace();
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx()) << "backspace on empty";
    // A space on an empty name is refused too, so a name never starts with a space.
    space();
    EXPECT_EQ("", state->name) << "never first";

    // Eleven letters plus a space reach 12 characters; the next 'B' is refused with the limit
    // sound and no spoken letter, so 12 is the length limit.
    for (int i = 0; i < 11; ++i) {
        type('A');
    }
    space();
    EXPECT_EQ("AAAAAAAAAAA ", state->name) << "a space may be the 12th character";
    audio().stopSpeech();
    type('B');
    EXPECT_EQ(12u, state->name.size());
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    EXPECT_FALSE(audio().isSpeechPlaying()) << "no letter spoken past 12";
    // One backspace frees the 12th place for 'B'; the following space at full length changes
    // nothing.
    backspace();
    type('B');
    EXPECT_EQ("AAAAAAAAAAAB", state->name);
    space();
    EXPECT_EQ("AAAAAAAAAAAB", state->name);

    // A second open() with region 2 replaces the run; only the letter clip differs.
    open(0, 2);
    type('Z');
    EXPECT_EQ(Clips{"Q7BN_OT_LtrZed_3.ogg"}, audio().getSpeechList()) << "en-gb says Zed";
}

TEST_F(Keyboard, RandomNameAndOk)
{
    open();
    // The script supplies 7 and then 24 to the picker's draws; the two random names below follow
    // from those draws in that order. The 'Q' typed first shows a random name replaces what was
    // typed.
    ScriptedRandom random({7, 24});
    type('Q');
    state->RandomNameButtonReleaseCallback(UIEventArgs());
    EXPECT_EQ("JAKE", state->name);
    state->RandomNameButtonReleaseCallback(UIEventArgs());
    EXPECT_EQ("SHADOW", state->name);

    // OK on an empty name plays the wrong-answer sound followed by a spoken line, and after a
    // frame the naming state is still current.
    state->name.clear();
    ok();
    EXPECT_EQ((Clips{"h_KROM_WrongAnswerSfx_6.ogg", "WV2_BN0483.ogg"}), audio().getSpeechList());
    run->frame();
    EXPECT_EQ(state, run->current());

    // With 0 or 1 named slots, "MO" lands in the first unnamed slot, whose index equals `named`;
    // the other slot checked keeps its "Rex" or "+++".
    for (int named : {0, 1}) {
        open(named);
        type('M');
        type('O');
        ok();
        run->frame();
        EXPECT_TRUE(run->ended() || run->current() != state);
        EXPECT_EQ("MO", FixedText::get(run->player().puppyNames[named])) << named;
        EXPECT_EQ(named ? "Rex" : "+++", FixedText::get(run->player().puppyNames[named ? 0 : 1]));
    }
}

TEST_F(Keyboard, HardwareButtonsOnlyHintOrRefuse)
{
    open();
    // Eight seconds of virtual time let the opening hint finish, so hintFlag is clear before the
    // buttons are tried.
    run->runFor(8000);
    ASSERT_FALSE(state->hintFlag);
    // Bits 0x20 and 0x100 change neither the sound effect nor the current state.
    for (uint32_t bits : {0x20u, 0x100u}) {
        const uint32_t before = audio().getSfxId();
        state->processButtonEvent({bits, bits, 0, 0});
        EXPECT_EQ(before, audio().getSfxId()) << bits;
        EXPECT_EQ(state, run->current());
    }
    // 0x10 is refused with the limit sound, while 0x200 starts the hint again from its opening
    // clip.
    state->processButtonEvent({0x10, 0x10, 0, 0});
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    state->processButtonEvent({0x200, 0x200, 0, 0});
    EXPECT_TRUE(state->hintFlag);
    EXPECT_EQ(Clips{"WV2_BN0476.ogg"}, audio().getSpeechList());
}

TEST_F(Keyboard, TheHintLightsOneSparklePerItemAndAKeyStopsIt)
{
    open();
    // A list of three clips is the hint's item list; the first sparkle is lit while the first item
    // plays and the second is still hidden.
    ASSERT_TRUE(run->runUntil([this] { return audio().getSpeechList().size() == 3; }, 5000));
    EXPECT_EQ(CullingMode::NEVER, state->hintSparkles[0]->cullMode);
    EXPECT_EQ(CullingMode::ALWAYS, state->hintSparkles[1]->cullMode);
    // When hintIndex reaches 1 the light moves from sparkle 0 to sparkle 1.
    ASSERT_TRUE(run->runUntil([this] { return state->hintIndex == 1; }, 5000));
    EXPECT_EQ(CullingMode::ALWAYS, state->hintSparkles[0]->cullMode);
    EXPECT_EQ(CullingMode::NEVER, state->hintSparkles[1]->cullMode);
    ASSERT_TRUE(run->runUntil([this] { return !state->hintFlag; }, 8000));
    EXPECT_FALSE(anySparkleLit()) << "the completion puts out the OK sparkle too";

    // A key during the hint list stops it and puts out every sparkle.
    state->processButtonEvent({0x200, 0x200, 0, 0});
    ASSERT_TRUE(run->runUntil([this] { return audio().getSpeechList().size() == 3; }, 5000));
    ASSERT_TRUE(anySparkleLit());
    // Typing clears hintFlag, resets hintIndex to 0 and speaks only the letter.
    type('A');
    EXPECT_FALSE(state->hintFlag);
    EXPECT_FALSE(anySparkleLit());
    EXPECT_EQ(0, state->hintIndex);
    EXPECT_EQ(Clips{"Q7BN_OT_LtrA_3.ogg"}, audio().getSpeechList());
}

} // namespace
