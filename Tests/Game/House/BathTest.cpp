// The bath game on the test harness: a house or show bath on the virtual clock
// with simulated audio and a one-puppy profile.

#include "BathKit.h"

#include "Behaviour/PuppyAIController.h"
#include "Progress/BadgeName.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Scene/BlinkController.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

using namespace BathKit;
using Tolvane::BadgeName;
using Tolvane::DogShowState;

namespace {

// The table checks both sides of each cutoff: a mean below 0.5 gives one star, 0.5 up to just
// under 0.74 gives two, and 0.74 and above gives three. For example, 0.7399 still gives two and
// 0.74 gives three.
TEST(BathStars, TheMeanGivesOneTwoOrThreeStars)
{
    const struct {
        float mean;
        int stars;
    } table[] = {{0.0f, 1}, {0.4999f, 1}, {0.5f, 2}, {0.7399f, 2}, {0.74f, 3}, {1.0f, 3}};
    for (const auto& row : table) {
        EXPECT_EQ(row.stars, BathroomState::starsForMean(row.mean)) << row.mean;
    }
}

TEST(DogShowSeed, KeepsOnlyStagesZeroToTwoAndStarsZeroToThree)
{
    TempPlayerData data;
    DogShowState show;
    EXPECT_FALSE(show.quitShow);
    // Only stage and star values inside 0..2 and 0..3 are stored. The calls that follow test each
    // way of falling outside those ranges.
    show.setResultForStage(0, 3);
    show.setResultForStage(2, 1);
    // Stage 3 and stage -1 lie outside 0..2, so both calls are dropped; reading stage 3 later
    // gives 0, not 2.
    show.setResultForStage(3, 2);
    show.setResultForStage(-1, 2);
    // Star counts of 4 and -1 lie outside 0..3. Stage 1 refuses both and keeps its starting value
    // of 3.
    show.setResultForStage(1, 4);
    show.setResultForStage(1, -1);
    EXPECT_EQ(3, show.getResultForStage(0));
    EXPECT_EQ(3, show.getResultForStage(1)); // never validly set: the default
    EXPECT_EQ(1, show.getResultForStage(2));
    EXPECT_EQ(0, show.getResultForStage(3));
}

TEST(BathLocations, TheShowGivesFifteenSecondsAStepTheHouseThirty)
{
    TempPlayerData data;
    // The show gets a 15000 ms step limit. The house, and even the out-of-range location value 5,
    // get 30000 ms.
    EXPECT_EQ(15000u, BathroomState(BathroomState::DOG_SHOW, nullptr).stepTimeLimit);
    EXPECT_EQ(30000u, BathroomState(BathroomState::HOUSE_BATHROOM, nullptr).stepTimeLimit);
    EXPECT_EQ(30000u, BathroomState(static_cast<BathroomState::BatheLocation>(5), nullptr).stepTimeLimit);
}

using BathLoad = BathFixture;

TEST_F(BathLoad, TheSceneAsTheStepsExpectIt)
{
    // The run is built by hand instead of through start(). This gives the state a single frame, so
    // the scene is checked right after loading, before the opening moves on.
    run.reset();
    GameRun::Options options;
    options.draw = false;
    run.reset(new GameRun(options));
    run->player().onReset();
    Tolvane::FixedText::setOrRefuse(run->player().puppyNames[0], "Rex");
    // Slot 2 holds no puppy, so the state has to fall back to the first puppy, Rex. A profile size
    // of 0 shows up as size 1 on the loaded puppy.
    run->player().activeSlot = 2; // a slot without a puppy: the first one
    run->player().puppySizes[0] = 0;
    bath = run->push(new BathroomState(BathroomState::HOUSE_BATHROOM, nullptr));
    frame();

    ASSERT_TRUE(bath->puppy);
    EXPECT_EQ("Rex", bath->puppy->name);
    EXPECT_EQ(1, bath->puppy->getSize());
    EXPECT_FALSE(bath->puppy->hasHat() || bath->puppy->hasGlasses() || bath->puppy->hasShirt());
    // Raw fixed-point parts of the starting rotation. They pin the exact pose the scene gives the
    // puppy.
    EXPECT_EQ(60547, bath->puppy->localTransform.rotation.w.raw());
    EXPECT_EQ(25078, bath->puppy->localTransform.rotation.z.raw());
    // The AI controller must already report busy. The state's eye controller must be the puppy's
    // own object, not a separate one.
    EXPECT_EQ(1, bath->puppy->aiController->busy);
    EXPECT_EQ(bath->puppy->eyesController, bath->puppyEyes);

    // The sample armour: 20 pieces, seven of them "hide" pieces, all muddy.
    ASSERT_EQ(20, bath->armorMeshCount);
    // There is one touch record per armour mesh, in the scene's child order, so armorTouches[i]
    // belongs to mesh(i).
    ASSERT_EQ(20u, bath->armorTouches.size());
    Tolvane::TexturePtr mud = bath->sceneManager.getTexture("textures/mud.png");
    int hiddenCount = 0;
    for (int i = 0; i < bath->armorMeshCount; ++i) {
        EXPECT_EQ(mud, mesh(i)->textures[0]);
        EXPECT_EQ(0, bath->armorTouches[i].touchCount);
        EXPECT_EQ(0, bath->armorTouches[i].stateWord);
        // Hiding depends on the name alone here: a mesh whose name contains "hide" starts culled,
        // and every other mesh starts shown.
        const bool hide = mesh(i)->name.find("hide") != std::string::npos;
        EXPECT_EQ(hide, !shown(mesh(i))) << mesh(i)->name;
        hiddenCount += hide ? 1 : 0;
    }
    EXPECT_EQ(7, hiddenCount);
    for (const auto& hide : bath->hideMeshes) {
        ASSERT_TRUE(hide);
    }
    // The rating, stars, cursors, spray and bubbles all start culled. Only the sparkles start
    // shown, already holding their "sparkles" animation.
    EXPECT_FALSE(shown(bath->starRating.get()));
    for (const auto& star : bath->starSprites) {
        ASSERT_TRUE(star);
        EXPECT_FALSE(shown(star.get()));
    }
    for (const auto& cursor : {bath->showerCursor, bath->spongeCursor, bath->towelCursor}) {
        EXPECT_FALSE(shown(cursor.get()));
    }
    ASSERT_TRUE(bath->showerSpray && bath->spongeBubbles);
    EXPECT_FALSE(shown(bath->showerSpray.get()));
    EXPECT_FALSE(shown(bath->spongeBubbles.get()));
    for (const auto& sparkle : bath->sparkles) {
        ASSERT_TRUE(sparkle);
        EXPECT_TRUE(sparkle->hasAnimation("sparkles"));
        EXPECT_NE(Tolvane::CullingMode::ALWAYS, sparkle->cullMode);
    }
    for (const auto& button : {bath->showerButton, bath->shampooButton, bath->towelButton}) {
        // releaseOutside lets a stylus that was pressed on a tool and dragged onto the puppy still
        // send the release. The scripted bath relies on this.
        EXPECT_TRUE(button->releaseOutside);
        EXPECT_FALSE(button->pressedGeo);
    }
    // Step 6 is the wait before the shower. The scripted bath shows the full order: waits 6 to 9
    // alternate with rubbing steps 0 to 3, and step 5 follows the towel.
    EXPECT_EQ(6, bath->step);
    EXPECT_TRUE(bath->toolReleased);
    EXPECT_FALSE(bath->timerRunning);
}

TEST_F(BathLoad, ShareIsCappedAndAnEmptyDenominatorGivesZero)
{
    start(BathroomState::HOUSE_BATHROOM);
    // Towel step with the seven hide pieces counted too: 20 of 13 is capped at 1.
    bath->step = 3;
    for (auto& record : bath->armorTouches) {
        // stateWord 4 is the value the towel step gives a finished piece, as the overlap test also
        // shows.
        record.stateWord = 4;
    }
    EXPECT_FLOAT_EQ(1.0f, bath->getStagePercentage());
    EXPECT_TRUE(bath->checkForCompletion());
    // An armour of seven pieces leaves nothing to count in the shower step.
    bath->armorMeshCount = 7;
    bath->armorTouches.resize(7);
    bath->step = 0;
    for (auto& record : bath->armorTouches) {
        record.stateWord = 1;
    }
    EXPECT_EQ(0.0f, bath->getStagePercentage());
    EXPECT_FALSE(bath->checkForCompletion());
    // Puts the count and the records back to 20, so they match the 20-child scene again before the
    // fixture lets the state go.
    bath->armorMeshCount = 20;
    bath->armorTouches.resize(20);
}

TEST_F(BathLoad, AnArmourWithMoreThanSevenHidePiecesKeepsTheRestAsOrdinaryPieces)
{
    // Nine pieces are named as hide pieces but only seven slots exist. The eighth and ninth must
    // be dressed as ordinary, shown pieces.
    start(BathroomState::HOUSE_BATHROOM);
    Tolvane::NodePtr armour(new Tolvane::Node());
    for (int i = 0; i < 10; ++i) {
        // Empty mesh data and an empty path give a child that has only a name, which is all the
        // dressing reads here.
        Tolvane::DeformingMeshPtr piece(new Tolvane::DeformingMesh(boost::shared_ptr<varrow_file>(), ""));
        piece->name = i < 9 ? "foam_hide_" + std::to_string(i) : "plain";
        armour->addChild(piece);
    }
    bath->armorScene = armour;
    for (auto& hide : bath->hideMeshes) {
        hide.reset();
    }
    // Dressing runs again on the replacement scene. It must recount the pieces, resize the touch
    // records to 10, refill hideMeshes and put mud on every piece.
    bath->dressArmor();
    EXPECT_EQ(10, bath->armorMeshCount);
    EXPECT_EQ(10u, bath->armorTouches.size());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(i < 7, !shown(mesh(i))) << i;
        EXPECT_EQ(bath->sceneManager.getTexture("textures/mud.png"), mesh(i)->textures[0]);
    }
    EXPECT_EQ(mesh(6), bath->hideMeshes[6].get());
}

using BathPlay = BathFixture;

TEST_F(BathPlay, AScriptedHouseBathRunsEveryStepAndEarnsThreeStars)
{
    start(BathroomState::HOUSE_BATHROOM);
    finishOpening();
    EXPECT_TRUE(trace.inOrder({"WV2_BN1727.ogg", "one_second_silence.ogg", "WV2_BN1729.ogg"})) << trace.text();
    EXPECT_TRUE(bath->uiManager.touchEnabled);

    // Shower: the first prompt of the save has the longer opening.  The stylus goes
    // down on the tool and is dragged onto the puppy; it is lifted only after the
    // step has ended.
    touch(32, 36, 1);
    // The press alone starts the shower step. The lift comes only after rubClean has ended the
    // step.
    ASSERT_EQ(0, bath->step);
    waitForQuiet();
    // Marks where the trace stands, so the later order check looks only at sounds started from the
    // shower step onward.
    const std::size_t showerStart = trace.heard.size();
    EXPECT_TRUE(bath->timerRunning);
    EXPECT_TRUE(shown(bath->showerButton->highlightGeo.get()));
    // Hearing the first prompt also marks the bath intro tutorial as done in the profile.
    EXPECT_EQ(1, run->player().tutorialsDone[Tolvane::Tutorials::BATH_INTRO]);

    // The first ordinary piece takes the water look on its 50th hit, not its 49th.
    int first = 0;
    while (!shown(mesh(first))) {
        ++first;
    }
    const std::pair<int, int> p = centreOf(first);
    // Forty-nine hits leave the mud in place. The 50th, below, swaps in the water texture and sets
    // the piece's stateWord to 1.
    for (int k = 0; k < 49; ++k) {
        touch(p.first, p.second, 1);
    }
    Tolvane::TexturePtr mud = bath->sceneManager.getTexture("textures/mud.png");
    Tolvane::TexturePtr water = bath->sceneManager.getTexture("textures/water_drop.png");
    EXPECT_EQ(mud, mesh(first)->textures[0]);
    EXPECT_TRUE(shown(bath->showerCursor.get()));
    EXPECT_TRUE(shown(bath->showerSpray.get()));
    touch(p.first, p.second, 1);
    EXPECT_EQ(water, mesh(first)->textures[0]);
    EXPECT_EQ(1, bath->armorTouches[first].stateWord);

    // rubClean ends with a lift at (0, 0), which arrives after the timer has already stopped.
    rubClean();
    EXPECT_TRUE(bath->toolReleased) << "the lift after the step's end still lets go of the tool";
    EXPECT_FALSE(bath->timerRunning);
    EXPECT_FALSE(bath->uiManager.touchEnabled);
    EXPECT_FALSE(shown(bath->showerButton->highlightGeo.get()));
    // The next wait, step 7, is reached by frames alone. Touch is enabled again only once the
    // state gets there.
    ASSERT_TRUE(frameUntil([&] { return bath->step == 7; }));
    EXPECT_TRUE(bath->uiManager.touchEnabled);
    // Each ended rubbing step adds its share to percentageSum and one to percentageCount. Here
    // that is 1.0 over 1.
    EXPECT_EQ(1, bath->percentageCount);
    EXPECT_FLOAT_EQ(1.0f, bath->percentageSum);
    EXPECT_TRUE(trace.inOrder({"Water_Spray_Sfx.ogg", "Time_Expired_Sfx.ogg", "WV2_BN1731.ogg"}, showerStart))
        << trace.text();

    // Shampoo: the hide pieces come back in bubbles when it is done.
    ASSERT_TRUE(frameUntil([&] { return !bath->audioPlayer->isSpeechPlaying(); }));
    // Shampoo is tool row 1 (y 96). It must move the state from wait 7 to rubbing step 1.
    tapTool(1);
    ASSERT_EQ(1, bath->step);
    waitForQuiet();
    rubClean();
    Tolvane::TexturePtr bubbles = bath->sceneManager.getTexture("textures/bubbles.png");
    // The seven hide pieces come back after shampoo, now wearing bubbles instead of mud.
    for (const auto& hide : bath->hideMeshes) {
        EXPECT_TRUE(shown(hide.get()));
        EXPECT_EQ(bubbles, hide->textures[0]);
    }
    ASSERT_TRUE(frameUntil([&] { return bath->step == 8; }));

    // Rinse: every piece counts; the hide pieces go.
    tapTool(0);
    // The rinse uses the shower button again (row 0) but runs as step 2. In this step the hide
    // pieces count as well.
    ASSERT_EQ(2, bath->step);
    waitForQuiet();
    rubClean();
    for (const auto& hide : bath->hideMeshes) {
        EXPECT_FALSE(shown(hide.get()));
    }
    ASSERT_TRUE(frameUntil([&] { return bath->step == 9; }));

    // Towel: every piece is rubbed away.
    tapTool(2);
    ASSERT_EQ(3, bath->step);
    waitForQuiet();
    rubClean();
    for (int i = 0; i < bath->armorMeshCount; ++i) {
        EXPECT_FALSE(shown(mesh(i)));
    }
    // After the towel the state goes to step 5 rather than to another wait. By then four steps at
    // 1.0 give a mean of 1.0.
    ASSERT_TRUE(frameUntil([&] { return bath->step == 5; }));
    EXPECT_FLOAT_EQ(1.0f, bath->getFullPercentage());
    // A bath with a nonzero score raises bathCount; compare the nothing-rubbed bath below, where
    // it stays 0.
    EXPECT_EQ(1, run->player().bathCount);

    ASSERT_TRUE(frameUntil([&] { return run->ended(); }));
    // frame() records a step only when it differs from the last one recorded, so this list is the
    // exact order of distinct steps.
    EXPECT_EQ((std::vector<int>{6, 0, 7, 1, 8, 2, 9, 3, 5}), steps);
    EXPECT_EQ(1, Tolvane::HouseMenu::bathe_point);
    EXPECT_TRUE(trace.inOrder({"WV2_BN1737.ogg", "half_second_silence.ogg", "WV2_BN0731.ogg", "WV2_BN1731.ogg",
                               "WV2_BN0732.ogg", "WV2_BN1733.ogg", "WV2_BN0731.ogg", "WV2_BN1735.ogg", "WV2_BN0734.ogg",
                               "quarter_second_silence.ogg", "WV2_BN0749.ogg", "Sparkle_Sfx.ogg"}))
        << trace.text();
    // The opening line is checked again because it must sound once in the whole bath, even though
    // the order list above contains it.
    EXPECT_EQ(1u, trace.count("WV2_BN1737.ogg"));
    // One expiry sound per rubbing step, four in all, even though each step here ended with every
    // piece finished.
    EXPECT_EQ(4u, trace.count("Time_Expired_Sfx.ogg"));
}

TEST_F(BathPlay, OverlappingBoundsEachCountAndOneTouchCanFinishTwoPieces)
{
    start(BathroomState::HOUSE_BATHROOM);
    finishOpening();
    tapTool(0);
    // The state jumps straight to the towel step with the timer on. The shower tap above only took
    // it out of its wait.
    bath->step = 3; // the towel step, as reached after the rinse
    bath->timerRunning = true;
    // Find a point over two visible pieces at once.
    int a = -1, b = -1, x = 0, y = 0;
    // Takes the first visible piece whose centre point also lies inside another visible piece's
    // bound, and stops at that pair.
    for (int i = 0; i < bath->armorMeshCount && a < 0; ++i) {
        if (!shown(mesh(i))) {
            continue;
        }
        const std::pair<int, int> c = centreOf(i);
        for (int j = 0; j < bath->armorMeshCount; ++j) {
            if (j != i && shown(mesh(j)) && rayHits(j, c.first, c.second)) {
                a = i;
                b = j;
                x = c.first;
                y = c.second;
                break;
            }
        }
    }
    ASSERT_GE(a, 0);
    // Counts every visible piece under the point; there may be more than two.
    int alsoHit = 0;
    for (int i = 0; i < bath->armorMeshCount; ++i) {
        alsoHit += shown(mesh(i)) && rayHits(i, x, y) ? 1 : 0;
    }
    // A single touch adds a hit to every piece whose bound the ray meets, not only the nearest
    // one.
    touch(x, y, 1);
    EXPECT_EQ(1, bath->armorTouches[a].touchCount);
    EXPECT_EQ(1, bath->armorTouches[b].touchCount);

    // Everything else is done; both pieces stand at 49: one more touch finishes both.
    for (int i = 0; i < bath->armorMeshCount; ++i) {
        if (shown(mesh(i)) && !rayHits(i, x, y)) {
            bath->armorTouches[i].stateWord = 4;
        } else {
            bath->armorTouches[i].touchCount = 49;
        }
    }
    ASSERT_GE(alsoHit, 2);
    // The 50th hit finishes a and b in the same touch, which completes the step and stops the
    // timer.
    touch(x, y, 1);
    EXPECT_FALSE(bath->timerRunning);
    EXPECT_EQ(0, bath->armorTouches[a].touchCount); // reset by the step's end
    EXPECT_EQ(4, bath->armorTouches[a].stateWord);
    EXPECT_EQ(4, bath->armorTouches[b].stateWord);
}

TEST_F(BathPlay, AStepEndsInTheFrameItsCountedTimeReachesTheLimit)
{
    // Frames of 20 ms at the show, where the step limit is 15000 ms.
    start(BathroomState::DOG_SHOW, false, 20);
    finishOpening();
    // Time in a waiting step is not counted.
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    EXPECT_EQ(0u, bath->stepElapsed);
    tapTool(0);
    ASSERT_TRUE(bath->timerRunning);
    frame();
    EXPECT_EQ(20u, bath->stepElapsed); // one frame, however long the wait was
    // 14980 ms is 749 frames of 20 ms. The 750th frame brings counted time to 15000, the limit, so
    // the step ends in that same frame and the counter resets to 0.
    ASSERT_TRUE(frameUntil([&] { return bath->stepElapsed == 14980u; }));
    EXPECT_TRUE(bath->timerRunning);
    frame();
    EXPECT_FALSE(bath->timerRunning);
    EXPECT_EQ(0u, bath->stepElapsed);
    EXPECT_EQ(1u, trace.count("Time_Expired_Sfx.ogg"));
    ASSERT_TRUE(frameUntil([&] { return bath->step == 7; }));
    // A step that runs out of time still counts once, with a share of zero.
    EXPECT_EQ(0.0f, bath->percentageSum); // nothing rubbed
    EXPECT_EQ(1, bath->percentageCount);
}

TEST_F(BathPlay, WrongPicksSpeakPerWaitingStepAndBlinkFromTheSecond)
{
    start(BathroomState::HOUSE_BATHROOM);
    finishOpening();
    // Tools: 0 shower, 1 shampoo, 2 towel.
    const struct {
        int step;
        int wrong;
        const char* first;
        const char* later;
        // blinking is the tool the waiting step wants: shower, then shampoo, then shower again for
        // the rinse, then towel.
        int blinking;
    } table[] = {{6, 2, "WV2_BN0736.ogg", "WV2_BN0737.ogg", 0},
                 {7, 0, "WV2_BN0738.ogg", "WV2_BN0739.ogg", 1},
                 {8, 1, "WV2_BN0740.ogg", "WV2_BN0741.ogg", 0},
                 {9, 1, "WV2_BN0742.ogg", "WV2_BN0743.ogg", 2}};
    // The press calls the button callbacks directly, skipping hit tests. It then releases, because
    // a second press while a tool is still held is ignored.
    auto press = [this](int tool) {
        const Tolvane::UIEventArgs args;
        if (tool == 0) {
            bath->showerCallback(args);
        } else if (tool == 1) {
            bath->shampooCallback(args);
        } else {
            bath->dryerCallback(args);
        }
        bath->toolReleasedCallback(args);
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.step);
        bath->step = row.step;
        // Resets the count so each row starts with its first wrong pick.
        bath->wrongToolCount = 0;
        const Tolvane::ButtonPtr buttons[3] = {bath->showerButton, bath->shampooButton, bath->towelButton};
        const std::size_t before = trace.count("h_KROM_WrongAnswerSfx_6.ogg");
        press(row.wrong);
        // The first wrong pick in a wait speaks the row's first line and turns touch off until
        // that line ends. No button blinks yet.
        EXPECT_EQ(row.first, bath->audioPlayer->getCurrentSpeechFile());
        EXPECT_FALSE(bath->uiManager.touchEnabled);
        EXPECT_FALSE(buttons[row.blinking]->getController(0));
        ASSERT_TRUE(frameUntil([&] { return bath->uiManager.touchEnabled; }));

        // The second wrong pick speaks the later line and puts a 250 ms blink controller on the
        // button of the tool the step wants.
        press(row.wrong);
        EXPECT_EQ(row.later, bath->audioPlayer->getCurrentSpeechFile());
        Tolvane::ControllerPtr blink = buttons[row.blinking]->getController(0);
        ASSERT_TRUE(blink);
        EXPECT_EQ(250u, boost::dynamic_pointer_cast<Tolvane::BlinkController>(blink)->interval);
        // One frame lets the trace sample the second wrong-answer sound: two in total, one per
        // pick.
        frame();
        EXPECT_EQ(before + 2, trace.count("h_KROM_WrongAnswerSfx_6.ogg"));
        ASSERT_TRUE(frameUntil([&] { return bath->uiManager.touchEnabled; }));
        // The blink is gone once touch is back on, and the step is still the same wait.
        EXPECT_FALSE(buttons[row.blinking]->getController(0));
        EXPECT_EQ(row.step, bath->step);
    }
}

TEST_F(BathPlay, TheSameToolAgainDuringItsStepIsAWrongPickWithoutALine)
{
    start(BathroomState::HOUSE_BATHROOM);
    finishOpening();
    // The shower button is pressed and held, so the tool is still held when the next callback
    // arrives.
    touch(32, 36, 1); // held: not lifted yet
    ASSERT_EQ(0, bath->step);
    const std::string prompt = bath->audioPlayer->getCurrentSpeechFile();
    // A second press without a release does nothing.
    bath->showerCallback(Tolvane::UIEventArgs());
    EXPECT_EQ(0, bath->wrongToolCount);
    EXPECT_EQ(0u, trace.count("h_KROM_WrongAnswerSfx_6.ogg"));
    bath->toolReleasedCallback(Tolvane::UIEventArgs());
    // Once released, tapping the tool of the running step plays only the wrong-answer sound. The
    // prompt, touch, step and timer all stay as they were.
    tapTool(0);
    frame();
    EXPECT_EQ(1u, trace.count("h_KROM_WrongAnswerSfx_6.ogg"));
    EXPECT_EQ(prompt, bath->audioPlayer->getCurrentSpeechFile());
    EXPECT_TRUE(bath->uiManager.touchEnabled);
    EXPECT_EQ(0, bath->step);
    EXPECT_TRUE(bath->timerRunning);
}

TEST_F(BathPlay, ABarkThatCannotStartStillLeadsToTheNextWait)
{
    start(BathroomState::HOUSE_BATHROOM);
    finishOpening();
    tapTool(0);
    // Every WAV channel busy: the bark cannot start.
    for (int channel = 0; channel < Tolvane::AudioPlayer::WAV_CHANNELS; ++channel) {
        bath->audioPlayer->playWav("Bark_Sfx.wav", true);
    }
    ASSERT_EQ(-1, bath->audioPlayer->findFreeWavChannel());
    // A 100 ms limit ends the shower step quickly. 200 frames of 16 ms give 3200 ms for the state
    // to reach wait 7 without the bark.
    bath->stepTimeLimit = 100;
    ASSERT_TRUE(frameUntil([&] { return bath->step == 7; }, 200));
    EXPECT_TRUE(bath->uiManager.touchEnabled);
    EXPECT_EQ(1, bath->percentageCount);
}

TEST_F(BathPlay, ABathWithNothingRubbedGivesOneStarAndIsNotCounted)
{
    start(BathroomState::HOUSE_BATHROOM);
    finishOpening();
    // Each rubbing step times out after 200 ms, with nothing touched.
    bath->stepTimeLimit = 200;
    // The tool order is shower, shampoo, shower again for the rinse, then towel.
    for (int tool : {0, 1, 0, 2}) {
        const int waiting = bath->step;
        ASSERT_TRUE(frameUntil([&] { return !bath->audioPlayer->isSpeechPlaying(); }));
        tapTool(tool);
        ASSERT_NE(waiting, bath->step);
        ASSERT_TRUE(frameUntil([&] { return bath->step != waiting && !bath->timerRunning && bath->step != tool; }));
    }
    ASSERT_TRUE(frameUntil([&] { return run->ended(); }));
    EXPECT_EQ((std::vector<int>{6, 0, 7, 1, 8, 2, 9, 3, 5}), steps);
    // With a sum of zero, the bath does not raise bathCount or set bathe_point, and the line
    // checked next sounds once.
    EXPECT_EQ(0, run->player().bathCount);
    EXPECT_EQ(0, Tolvane::HouseMenu::bathe_point);
    EXPECT_EQ(1u, trace.count("WV2_BN0747.ogg"));
}

TEST_F(BathPlay, TheShowHearsAndSeesItsStarsAndGetsTheResult)
{
    start(BathroomState::DOG_SHOW);
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        const float means[3] = {0.3f, 0.6f, 0.9f};
        // Means of 0.3, 0.6 and 0.9 fall below 0.5, between 0.5 and 0.74, and at or above 0.74,
        // giving one, two and three stars.
        bath->percentageSum = means[stars - 1];
        bath->percentageCount = 1;
        // The stars are culled again so that each round checks only the sprites this call shows.
        for (auto& star : bath->starSprites) {
            star->cullMode = Tolvane::CullingMode::ALWAYS;
        }
        // The outro callback is called directly with a COMPLETED event. It scores the mean
        // percentageSum / percentageCount.
        bath->outroAudioCallback2(completed());
        EXPECT_EQ(stars, bath->starCount);
        EXPECT_EQ(stars, show->getResultForStage(0));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(i < stars, shown(bath->starSprites[i].get()));
        }
        const char* const numbers[3] = {"WV2_DNA0185.ogg", "WV2_DNA0186.ogg", "WV2_DNA0187.ogg"};
        EXPECT_EQ(numbers[stars - 1], bath->audioPlayer->getCurrentSpeechFile());
        EXPECT_EQ(0, Tolvane::HouseMenu::bathe_point);
    }
}

TEST_F(BathPlay, InTheHouseOnlyThreeStarsSetTheFlag)
{
    start(BathroomState::HOUSE_BATHROOM);
    const float means[3] = {0.3f, 0.6f, 0.9f};
    for (int stars = 1; stars <= 3; ++stars) {
        bath->percentageSum = means[stars - 1];
        bath->percentageCount = 1;
        bath->outroAudioCallback2(completed());
        // Only a three-star mean sets bathe_point. starCount stays 0 in the house because no stars
        // are shown there.
        EXPECT_EQ(stars == 3 ? 1 : 0, Tolvane::HouseMenu::bathe_point) << stars;
        EXPECT_EQ(0, bath->starCount);
    }
}

TEST_F(BathPlay, LeavingAtTheShowQuitsTheShowWithoutStars)
{
    start(BathroomState::DOG_SHOW);
    Quendral::Kavo::tButtonData2 buttons{};
    // Button state 0x100 leaves the bath. At the show it sets quitShow, and the run ends on the
    // next frame.
    buttons.buttonState = 0x100;
    bath->processButtonEvent(buttons);
    EXPECT_TRUE(show->quitShow);
    frame();
    EXPECT_TRUE(run->ended());
    EXPECT_EQ(3, show->getResultForStage(0)) << "nothing reported: the default stays";
    EXPECT_EQ(0, bath->starCount);
}

TEST_F(BathPlay, LeavingTheHouseBathReportsNothing)
{
    start(BathroomState::HOUSE_BATHROOM);
    Quendral::Kavo::tButtonData2 buttons{};
    // State 0x10 only plays the limit sound and does not leave; the 0x100 press that follows does.
    buttons.buttonState = 0x10;
    bath->processButtonEvent(buttons);
    frame();
    EXPECT_EQ(1u, trace.count("h_KROM_LimitSfx_6.ogg"));
    buttons.buttonState = 0x100;
    bath->processButtonEvent(buttons);
    frame();
    EXPECT_TRUE(run->ended());
    EXPECT_EQ(0, Tolvane::HouseMenu::bathe_point);
    EXPECT_EQ(0, run->player().bathCount);
}

TEST_F(BathPlay, TheTenthAndFiftiethCountedBathsEarnTheirBadgesOnce)
{
    start(BathroomState::HOUSE_BATHROOM);
    run->player().bathCount = 9;
    bath->percentageSum = 0.5f;
    // A sum of 0.5 over two steps is enough for the call to count the bath, as the rise from 9 to
    // 10 shows.
    bath->percentageCount = 2;
    bath->playOutroSpeech();
    EXPECT_EQ(10, run->player().bathCount);
    EXPECT_TRUE(run->player().hasBadge(BadgeName::SCRUB_A_DUB_DUB));
    EXPECT_FALSE(run->player().hasBadge(BadgeName::BATH_MASTER));
    const std::size_t popUps = bath->badgePopUpQueue.size();
    EXPECT_EQ(1u, popUps);
    // The 11th bath adds no pop-up, so SCRUB_A_DUB_DUB is awarded only once.
    bath->playOutroSpeech();
    EXPECT_EQ(11, run->player().bathCount);
    EXPECT_EQ(popUps, bath->badgePopUpQueue.size());
    // From 49, the next counted bath is the 50th, which earns BATH_MASTER and adds exactly one
    // pop-up.
    run->player().bathCount = 49;
    bath->playOutroSpeech();
    EXPECT_TRUE(run->player().hasBadge(BadgeName::BATH_MASTER));
    EXPECT_EQ(popUps + 1, bath->badgePopUpQueue.size());
}

TEST_F(BathPlay, ADoneRinseAwardsThePointBadgesOnce)
{
    start(BathroomState::HOUSE_BATHROOM);
    finishOpening();
    run->player().puppyPoints = 100;
    for (int round = 0; round < 2; ++round) {
        bath->step = 2;
        bath->timerRunning = true;
        for (auto& record : bath->armorTouches) {
            // stateWord 3 on every record stands for a finished rinse, so the next touch completes
            // the step.
            record.stateWord = 3;
        }
        // (300, 10) need not hit any piece. The touch only makes the state check for completion,
        // which ends the step and awards the point badges.
        touch(300, 10, 1);
        EXPECT_FALSE(bath->timerRunning);
        EXPECT_TRUE(run->player().hasBadge(BadgeName::PUPPY_SITTER));
        EXPECT_TRUE(run->player().hasBadge(BadgeName::PUPPY_CARETAKER));
        EXPECT_TRUE(run->player().hasBadge(BadgeName::PUPPY_CHIEF));
        // The second round re-awards nothing, so the queue stays at three pop-ups.
        EXPECT_EQ(3u, bath->badgePopUpQueue.size());
    }
}

TEST_F(BathPlay, TheHouseBathShowsItsColourAndRubbingChangesTheArmour)
{
    start(BathroomState::HOUSE_BATHROOM, true);
    finishOpening();
    std::string path = run->screenshot("bath_house.png");
    EXPECT_FALSE(path.empty());
    // The back wall in the bath's screen colour at the top of the screen.
    const std::array<int, 4> wall = run->pixel(160, 5);
    // Each channel of the top-centre pixel must lie within 25 of 150, 215 and 190.
    EXPECT_NEAR(150, wall[0], 25);
    EXPECT_NEAR(215, wall[1], 25);
    EXPECT_NEAR(190, wall[2], 25);

    tapTool(0);
    int first = 0;
    while (!shown(mesh(first))) {
        ++first;
    }
    const std::pair<int, int> p = centreOf(first);
    frame();
    const std::array<int, 4> before = run->pixel(p.first, p.second);
    for (int k = 0; k < 40; ++k) {
        // (k % 5) - 2 moves the touch by -2 to +2 pixels. With the 20 centred touches after it,
        // that makes 60 touches, past the 50 hits a piece needs.
        touch(p.first + (k % 5) - 2, p.second, 1);
    }
    for (int k = 0; k < 20; ++k) {
        touch(p.first, p.second, 1);
    }
    touch(p.first, p.second, 0); // lifts the cursor off the picture
    frame();
    run->screenshot("bath_house_rubbed.png");
    const std::array<int, 4> after = run->pixel(p.first, p.second);
    // The pixel is compared after a frame, so the change seen is the one the rubbing drew.
    EXPECT_NE(before, after) << "the rubbed piece changed from mud to water";
}

} // namespace
