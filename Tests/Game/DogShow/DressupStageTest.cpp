// The dress-up stage's flow on the harness: simulated audio, the windows' events
// raised directly, buttons handed to the state.

#include "DressupKit.h"

#include "Progress/SnorvelPlayer.h"

namespace {

using namespace DressupKit;
using Tolvane::StoreWindow;

// Waits on the first stand's sparkle as the sign that the instruction has started, then on one
// play of WV2_BN1841.ogg as the moment OK appears; the state stays 0 until toDressing moves it on.
TEST_F(StageFixture, IntroductionSparklesWhenTheInstructionBeginsThenShowsOk)
{
    start(0);
    ASSERT_EQ(stage->currentState, 0);
    EXPECT_FALSE(shown(stage->okButton));
    ASSERT_TRUE(stage->standSparkles[0]);
    // Asserted rather than expected: if the sparkle never started, the spoken list below would be
    // checked at the wrong moment.
    ASSERT_TRUE(frameUntil([&] { return stage->standSparkles[0]->isAnimating("sparkles"); }));
    // The welcome and the pause are over; the instruction starts.
    EXPECT_EQ(trace.spoken, (Names{"WV2_DNA0207.ogg", "half_second_silence.ogg", "WV2_BN1740.ogg"})) << trace.text();
    // All stand sparkles start together, not only the first one that was waited on.
    for (const auto& sparkle : stage->standSparkles) {
        EXPECT_TRUE(sparkle->isAnimating("sparkles"));
    }
    EXPECT_FALSE(shown(stage->okButton));

    ASSERT_TRUE(frameUntil([&] { return trace.count("WV2_BN1841.ogg") == 1; }));
    EXPECT_TRUE(shown(stage->okButton));
    EXPECT_TRUE(stage->okSparkle->isAnimating("sparkles"));
    // Showing OK alone does not leave the introduction; toDressing is what reaches the dressing
    // state.
    EXPECT_EQ(stage->currentState, 0);
    toDressing();
    // The whole introduction as heard up to dressing: the first three clips again, then a second
    // pause and four more clips, ending with the one that showed OK.
    EXPECT_EQ(trace.spoken,
              (Names{"WV2_DNA0207.ogg", "half_second_silence.ogg", "WV2_BN1740.ogg", "half_second_silence.ogg",
                     "WV2_BN0757.ogg", "Q7BN_OT_02_2.ogg", "WV2_BN0758.ogg", "WV2_BN1841.ogg"}))
        << trace.text();
}

// Opening a window is refused before dressing, swaps OK for the grey OK and gives the window the
// input while it is open; closing undoes both.
TEST_F(StageFixture, WindowsOpenOnlyWhileDressingAndTheirIntroductionPlaysOncePerRun)
{
    start(0);
    Tolvane::UIEventArgs args;
    stage->hatsCallback(args);
    EXPECT_FALSE(shown(stage->hatsWindow));
    toDressing();

    stage->hatsCallback(args);
    EXPECT_TRUE(shown(stage->hatsWindow));
    EXPECT_TRUE(shown(stage->okGrayButton));
    EXPECT_FALSE(shown(stage->okButton));
    EXPECT_EQ(stage->uiManager.activeUIScene, stage->hatsWindow);
    // The static first_window_act reads false once a window has opened; tests that open windows
    // without wanting the window introduction clear it themselves.
    EXPECT_FALSE(DogShowState_Stage2::first_window_act);
    // The first opening plays both WV2_BN0487.ogg and WV2_BN0488.ogg and shows the window's
    // sparkle, which then hides by itself.
    ASSERT_TRUE(frameUntil([&] { return trace.count("WV2_BN0488.ogg") == 1; }));
    EXPECT_EQ(trace.count("WV2_BN0487.ogg"), 1u);
    EXPECT_TRUE(stage->hatsWindow->sparkle && shown(stage->hatsWindow->sparkle));
    ASSERT_TRUE(frameUntil([&] { return !shown(stage->hatsWindow->sparkle); }));

    // 0x20 closes the open window through its exit button.
    press(0x20);
    EXPECT_FALSE(shown(stage->hatsWindow));
    EXPECT_TRUE(shown(stage->okButton));
    EXPECT_FALSE(shown(stage->okGrayButton));
    EXPECT_EQ(stage->uiManager.activeUIScene, stage->root);

    stage->glassesCallback(args);
    EXPECT_TRUE(shown(stage->glassesWindow));
    // 300 frames give a repeated window introduction time to be heard; the count staying at 1
    // shows that a second window does not replay it.
    for (int i = 0; i < 300; ++i) {
        frame();
    }
    EXPECT_EQ(trace.count("WV2_BN0487.ogg"), 1u);
}

TEST_F(StageFixture, ConfirmingCancellingAndCountClips)
{
    // 2 items; ten names: one of each pool (stripes, cap, round), then entry 7 of
    // what is left (bow), then the first names left (all shirts).
    start(0, false, "", {0, 5, 0, 0, 0, 7, 0});
    toDressing();
    Tolvane::UIEventArgs args;
    // Cleared so the window introduction stays out of the trace and the counts below reflect only
    // the item clips.
    DogShowState_Stage2::first_window_act = false;
    const Tolvane::InventoryItem* cap = tile(*stage->hatsWindow, "cap");
    const Tolvane::InventoryItem* bow = tile(*stage->hatsWindow, "bow");
    const Tolvane::InventoryItem* round = tile(*stage->glassesWindow, "round");
    ASSERT_TRUE(cap && bow && round);
    EXPECT_EQ(stage->hatsWindow->itemContainer->items.size(), 2u);

    // Try on and confirm a hat: the sequencer, the profile and the worn name; one item.
    stage->hatsCallback(args);
    // Selecting only tries the hat on the puppy; the buy that follows confirms it into the
    // sequencer's dressupHat, the profile and wornHat, and closes the window.
    raise(stage->hatsWindow->itemSelectedEvent, cap);
    EXPECT_EQ(puppyHat(), cap->worldModel);
    raise(stage->hatsWindow->itemBoughtEvent, cap);
    EXPECT_EQ(show->dressupHat, cap->worldModel);
    EXPECT_EQ(profileHat(), cap->worldModel);
    EXPECT_EQ(stage->wornHat, "cap");
    EXPECT_EQ(trace.count("WV2_BN1742.ogg"), 1u);
    EXPECT_FALSE(shown(stage->hatsWindow));

    // Another hat tried and cancelled: the confirmed one goes back on.
    stage->hatsCallback(args);
    raise(stage->hatsWindow->itemSelectedEvent, bow);
    EXPECT_EQ(puppyHat(), bow->worldModel);
    // exitEvent with no item is the cancel: the try-on is undone and the confirmed cap returns,
    // while dressupHat never held the bow.
    raise(stage->hatsWindow->exitEvent, nullptr);
    EXPECT_EQ(puppyHat(), cap->worldModel);
    EXPECT_EQ(show->dressupHat, cap->worldModel);

    // Glasses make two items; a hat over the confirmed hat still makes two.
    stage->glassesCallback(args);
    // Bought without a try-on first; a second kind of item brings WV2_BN1743.ogg.
    raise(stage->glassesWindow->itemBoughtEvent, round);
    EXPECT_EQ(show->dressupGlasses, round->worldModel);
    EXPECT_EQ(trace.count("WV2_BN1743.ogg"), 1u);
    stage->hatsCallback(args);
    // Replacing the confirmed cap still leaves two kinds worn, and WV2_BN1743.ogg is heard a
    // second time, so the clip follows each confirmation at two items, not only a rise in the
    // count.
    raise(stage->hatsWindow->itemBoughtEvent, bow);
    EXPECT_EQ(trace.count("WV2_BN1743.ogg"), 2u);
    EXPECT_EQ(stage->wornHat, "bow");

    // The remove button confirms no hat: three places emptied, nothing said.
    const std::size_t heard = trace.heard.size();
    stage->hatsCallback(args);
    // itemRemovedEvent only bares the puppy; the buy with no item then writes empty names to all
    // three places.
    raise(stage->hatsWindow->itemRemovedEvent, nullptr);
    EXPECT_EQ(puppyHat(), "");
    raise(stage->hatsWindow->itemBoughtEvent, nullptr);
    EXPECT_EQ(show->dressupHat, "");
    EXPECT_EQ(profileHat(), "");
    EXPECT_EQ(stage->wornHat, "");
    EXPECT_EQ(trace.heard.size(), heard) << trace.text();

    // With no confirmed hat, a cancelled try-on leaves the puppy bare.
    stage->hatsCallback(args);
    raise(stage->hatsWindow->itemSelectedEvent, cap);
    raise(stage->hatsWindow->exitEvent, nullptr);
    EXPECT_EQ(puppyHat(), "");
}

// The first listed hat is used, whatever its name; level 1 confirms it without the one-item clip.
TEST_F(StageFixture, LevelOneSpeaksNoCount)
{
    start(1);
    toDressing();
    DogShowState_Stage2::first_window_act = false;
    ASSERT_FALSE(stage->hatsWindow->itemContainer->items.empty());
    const Tolvane::InventoryItem* item =
        Tolvane::typeCast<Tolvane::InventoryItem>(stage->hatsWindow->itemContainer->items[0].get());
    Tolvane::UIEventArgs args;
    stage->hatsCallback(args);
    raise(stage->hatsWindow->itemBoughtEvent, item);
    // A filled wornHat proves the buy was taken, so the silence below is not from an ignored
    // event; 30 frames give a late clip time to start.
    EXPECT_FALSE(stage->wornHat.empty());
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(trace.count("WV2_BN1742.ogg"), 0u) << trace.text();
}

// 0xC0 gives the limit sound, 0x200 repeats the instruction clip and restarts the second stand's
// sparkle, and after OK the same 0x200 is ignored.
TEST_F(StageFixture, HintLimitAndOkButtons)
{
    start(0);
    toDressing();
    press(0xC0);
    EXPECT_EQ(trace.count("h_KROM_LimitSfx_6.ogg"), 1u) << trace.text();

    press(0x200);
    EXPECT_EQ(trace.count("WV2_BN1740.ogg"), 2u);
    EXPECT_TRUE(stage->standSparkles[1]->isAnimating("sparkles"));
    ASSERT_TRUE(frameUntil([&] { return trace.count("WV2_BN1841.ogg") == 2; }));

    // OK twice counts once; then the hint does nothing.
    Tolvane::UIEventArgs args;
    // Two presses in a row: the outfit is judged once, as outfitsJudged equal to 1 shows two
    // frames after state 2 begins.
    stage->onOkPressed(args);
    stage->onOkPressed(args);
    press(0x200);
    EXPECT_EQ(trace.count("WV2_BN1740.ogg"), 2u);
    frame();
    EXPECT_EQ(stage->currentState, 2);
    frame();
    frame();
    EXPECT_EQ(run->player().outfitsJudged, 1);
}

// Each case starts a fresh run with a reset trace; setting wornHat and wornShirt directly meets
// numRequiredItems of 2 and earns 3 stars with big applause, while a bare puppy earns 1 star and
// light applause.
TEST_F(StageFixture, JudgingShowsTheStarsAndPopsMoreThan3000MsAfterTheAnnouncement)
{
    struct Case {
        bool dressed;
        int stars;
        const char* applause;
    };
    for (const Case& c : {Case{true, 3, "Big_Applause_Sfx.ogg"}, Case{false, 1, "Light_Applause_Sfx.ogg"}}) {
        trace = SoundTrace();
        start(0);
        toDressing();
        ASSERT_EQ(stage->numRequiredItems, 2);
        if (c.dressed) {
            stage->wornHat = "cap";
            stage->wornShirt = "dots";
        }
        Tolvane::UIEventArgs args;
        stage->onOkPressed(args);
        ASSERT_TRUE(frameUntil([&] { return stage->currentState == 2 && stage->subStep == 4; }));
        EXPECT_TRUE(shown(stage->starPanel));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown(stage->starSprites[i]), i < c.stars) << i;
        }
        EXPECT_EQ(show->getResultForStage(1), c.stars);
        ASSERT_TRUE(frameUntil([&] { return stage->subStep == 10; }));
        EXPECT_EQ(trace.count(c.applause), 1u) << trace.text();
        EXPECT_EQ(trace.count("StarDing_Sfx.wav"), 1u);
        const uint32_t ended = stage->stateTime;
        // Stops early if the stage pops, so the check below catches a pop at or before 3000 ms
        // after stateTime; two more frames then take it off the stack.
        ASSERT_TRUE(frameUntil([&] { return !onStack() || run->now() > ended + 3000; }));
        EXPECT_TRUE(onStack()) << "still there at 3000 ms";
        frame();
        frame();
        EXPECT_FALSE(onStack());
        stage = nullptr;
        run.reset();
    }
}

// A profile saved with the beanie, a cap confirmed, then 0x100: the quit puts the saved hat back
// on the profile but leaves the cap in dressupHat.
TEST_F(StageFixture, QuittingWhileDressingPutsTheOriginalOutfitBack)
{
    start(0, false, "varrow/hats/beanie.VR2");
    toDressing();
    DogShowState_Stage2::first_window_act = false;
    const Tolvane::InventoryItem* cap = tile(*stage->hatsWindow, "cap");
    ASSERT_TRUE(cap);
    Tolvane::UIEventArgs args;
    stage->hatsCallback(args);
    raise(stage->hatsWindow->itemBoughtEvent, cap);
    EXPECT_EQ(profileHat(), cap->worldModel);
    press(0x100);
    EXPECT_TRUE(show->quitShow);
    frame();
    EXPECT_FALSE(onStack());
    EXPECT_EQ(profileHat(), "varrow/hats/beanie.VR2");
    EXPECT_EQ(show->dressupHat, cap->worldModel);
}

} // namespace

namespace {

using namespace DressupKit;

// With every sparkle pointer emptied, the round still reaches its end, and with nothing worn it
// scores 1 star.
TEST_F(StageFixture, WithoutSparkleCharactersTheRoundStillRuns)
{
    start(0);
    for (auto& sparkle : stage->standSparkles) {
        sparkle.reset();
    }
    stage->okSparkle.reset();
    toDressing();
    EXPECT_TRUE(shown(stage->okButton));
    press(0x200);
    ASSERT_TRUE(frameUntil([&] { return trace.count("WV2_BN1841.ogg") == 2; }));
    Tolvane::UIEventArgs args;
    stage->onOkPressed(args);
    // A longer limit of 20000 lets the whole judging run to the pop.
    ASSERT_TRUE(frameUntil([&] { return !onStack(); }, 20000));
    EXPECT_EQ(show->getResultForStage(1), 1);
}

} // namespace
