// The adoption carousel on the sample title, headless on the virtual clock with the
// simulated audio: modes, the ring, navigation, the spoken flow and adoption.

#include "GameRun.h"
#include "TitleFolder.h"
#include "ScriptedRandom.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "FrontEnd/NamePickerState.h"
#include "FrontEnd/PuppyPicker.h"
#include "House/HouseMenu.h"
#include "Progress/BreedDownload.h"
#include "Progress/FixedText.h"
#include "Progress/PlayerDataRecord.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Unlockable.h"
#include "Puppy/Puppy.h"

#include <CAudioKox.h>
#include <CSystemData.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// Lists of clip file names, compared whole against the speech list.
typedef std::vector<std::string> Clips;

// The silence clip that separates lines in the expected speech lists.
const char* const HALF = "half_second_silence.ogg";

// Options for a headless run that draws nothing.
GameRun::Options noDraw()
{
    GameRun::Options options;
    options.draw = false;
    return options;
}

// Tests set `draws` and `downloads` before calling open(), which reads them while building the
// profile and the random script; `random` keeps that script alive until the next open() or the end
// of the test.
class Picker : public ::testing::Test {
protected:
    // Opens the picker for a profile with `named` named slots, pushed above a house
    // as the title does, and runs it until it has begun.
    // Without the house the picker is entered at once, so that a script of draws
    // reaches its ring alone.
    PuppyPicker* open(int named, bool unlocked = false, const std::string& slot0Breed = "", bool withHouse = true)
    {
        // The old run is dropped before the next is built, so the previous picker is destroyed and
        // `picker` is reassigned below.
        run.reset();
        run.reset(new GameRun(noDraw()));
        SnorvelPlayer& profile = run->player();
        for (int slot = 0; slot < 3; ++slot) {
            FixedText::setCut(profile.puppyNames[slot], slot < named ? "Rex" : "+++");
        }
        // Slot 0's breed names a look the ring leaves out, as
        // SlotZeroBreedIsLeftOutAndDownloadsComeLastUnlessTooLong checks.
        FixedText::setCut(profile.puppyBreeds[0], slot0Breed);
        // The unlock together with the named slots decides the adoption mode.
        profile.unlockables[Unlockable::SECOND_PUPPY] = unlocked ? 1 : 0;
        // Downloads are appended to the profile's list in the order the test gives them.
        for (const auto& download : downloads) {
            profile.downloadedBreeds.push_back(download);
        }
        if (withHouse) {
            // The house is pushed and framed first so the picker sits above it; leaving the picker
            // then uncovers the house.
            run->push(new HouseMenu());
            run->frame();
        }
        // Any script from an earlier open() is destroyed first; with no draws, no script is
        // installed for this picker.
        random.reset();
        if (!draws.empty()) {
            // Installed here, so that only the picker's draws read the script.
            random.reset(new ScriptedRandom(draws));
        }
        picker = new PuppyPicker();
        run->push(picker);
        // EXPECT rather than ASSERT, so a picker that never begins still returns the pointer to
        // the caller.
        EXPECT_TRUE(run->runUntil([this] { return run->current() == picker && picker->hasBegun(); }, 3000));
        return picker;
    }
    // Frames until the focus moves (the focus puppy may finish an idle first).
    bool moved()
    {
        // The focus is captured before the wait, and success means it changed within 8 s.
        const int32_t focus = picker->focusIndex;
        return run->runUntil([this, focus] { return picker->focusIndex != focus; }, 8000);
    }
    bool browse(uint32_t limitMs = 30000)
    {
        // Runs until step 3, the step in which these tests press arrows and tap puppies; 30 s by
        // default leaves room for the introductions.
        return run->runUntil([this] { return picker->step == 3; }, limitMs);
    }
    void press(uint32_t bits)
    {
        // The same bits are sent twice, first with the first field set and then with it cleared,
        // as a press followed by its release.
        picker->processButtonEvent({bits, bits, 0, 0});
        picker->processButtonEvent({0, bits, 0, 0});
    }
    AudioPlayer& audio() const { return *picker->audioPlayer; }
    std::string sfx() const
    {
        Quendral::Kavo::tAudioInfo info;
        if (!AudioPlayer::getInstance()->GetAudioInfo(audio().getSfxId(), &info)) {
            return "";
        }
        return info.path.substr(info.path.find_last_of('/') + 1);
    }
    // Indexes the ring by position; a ring puppy is shown only while its parent is the scene root,
    // which inScene checks.
    PuppyPtr ring(int k) const { return picker->puppyRing[static_cast<std::size_t>(k)]; }
    bool inScene(int k) const { return ring(k)->parent == picker->sceneRoot.get(); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const PuppyData& look : picker->lookList) {
            out.push_back(look.name);
        }
        return out;
    }
    // Builds a downloaded breed with a fixed body and size and a skin of `skinLength` 's'
    // characters; a skin of 128 is left out of the ring while 127 is kept.
    static boost::shared_ptr<BreedDownload> download(const std::string& name, std::size_t skinLength = 10)
    {
        boost::shared_ptr<BreedDownload> breed(new BreedDownload("pack/"));
        breed->look.name = name;
        breed->look.body = "varrow/husky/long_nose.VR2";
        breed->look.skin = std::string(skinLength, 's');
        breed->look.size = "med";
        return breed;
    }
    // Collects each new speech list as it starts, for `ms` of frames.
    std::vector<Clips> speechTrace(uint32_t ms, const std::function<void()>& eachFrame = {})
    {
        // Frames run for `ms` of virtual time, calling eachFrame after each; `last` is kept across
        // silences, so the same list played twice in a row is recorded once.
        std::vector<Clips> trace;
        Clips last;
        const uint32_t end = run->now() + ms;
        while (run->now() < end) {
            run->frame();
            if (eachFrame) {
                eachFrame();
            }
            // A list is counted once, however its items are spaced.
            const Clips now = audio().isSpeechPlaying() ? audio().getSpeechList() : Clips();
            // Trace entries are never empty, which lets callers read an entry's first clip
            // directly.
            if (!now.empty() && now != last) {
                trace.push_back(now);
                last = now;
            }
        }
        return trace;
    }

    std::vector<boost::shared_ptr<BreedDownload>> downloads;
    std::vector<int> draws;
    std::unique_ptr<ScriptedRandom> random;
    std::unique_ptr<GameRun> run;
    PuppyPicker* picker = nullptr;
};

TEST_F(Picker, TheNamedSlotsAndTheSecondPuppyUnlockChooseTheMode)
{
    // Each case sets the slots and the unlock on one local run and builds a picker on the stack
    // without pushing it; the mode is fixed at construction. The unlock matters only with one
    // named slot: unlocked gives mode 1, locked gives mode 3.
    struct Case {
        int named;
        bool unlocked;
        int mode;
    } cases[] = {{0, false, 0}, {0, true, 0}, {1, true, 1},  {1, false, 3},
                 {2, false, 4}, {2, true, 4}, {3, false, 5}, {3, true, 5}};
    GameRun local(noDraw());
    for (const Case& c : cases) {
        SnorvelPlayer& profile = local.player();
        for (int slot = 0; slot < 3; ++slot) {
            FixedText::setCut(profile.puppyNames[slot], slot < c.named ? "Rex" : "+++");
        }
        profile.unlockables[Unlockable::SECOND_PUPPY] = c.unlocked ? 1 : 0;
        PuppyPicker picker;
        EXPECT_EQ(c.mode, picker.adoptionMode) << c.named << " named, unlocked " << c.unlocked;
    }
}

TEST_F(Picker, TheRingTakesTheSetInOrderAndShowsTheDistinctDrawsWithTheFocusPuppyOnly)
{
    // With draws 2, 2, 0, 3, 1 the repeated 2 is skipped, so ring positions 0-3 take looks 2, 0,
    // 3, 1. No house is pushed, so only the picker reads the script.
    draws = {2, 2, 0, 3, 1};
    open(0, false, "", false);
    EXPECT_EQ((std::vector<std::string>{"Collie", "Beagle", "Poodle", "Boxer"}), names());
    ASSERT_EQ(4, picker->puppyCount);
    const int tags[4] = {2, 0, 3, 1};
    // Position 1 holds look 0, Collie; as the focus it alone is in the scene, at (0, -60), while
    // position 3 waits off screen at x 1000.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(tags[k], ring(k)->pettingButton->userData) << k;
        EXPECT_EQ(k == 1, inScene(k)) << k;
    }
    EXPECT_EQ("Collie", ring(1)->name);
    const Vector3<tFixed> focus = ring(1)->localTransform.translation;
    EXPECT_EQ(0, focus.x.toInt());
    EXPECT_EQ(-60, focus.y.toInt());
    EXPECT_EQ(1000, ring(3)->localTransform.translation.x.toInt());
    EXPECT_EQ(picker->root, picker->uiManager.activeUIScene);
    // The adopt dialog starts hidden and detached from any parent.
    EXPECT_EQ(CullingMode::ALWAYS, picker->adoptDialog->cullMode);
    EXPECT_EQ(nullptr, picker->adoptDialog->parent);
}

TEST_F(Picker, SlotZeroBreedIsLeftOutAndDownloadsComeLastUnlessTooLong)
{
    // With slot 0's breed "Beagle", both the built-in Beagle and the downloaded one are left out
    // and "Longskin" is refused for its 128-character skin. The built-ins Collie, Poodle and Boxer
    // come first, then the downloads Spotty and Fits with empty descriptions.
    downloads = {download("Spotty"), download("Beagle"), download("Longskin", 128), download("Fits", 127)};
    open(0, false, "Beagle");
    EXPECT_EQ((std::vector<std::string>{"Collie", "Poodle", "Boxer", "Spotty", "Fits"}), names());
    EXPECT_EQ((std::vector<std::string>{"breed_collie.ogg", "breed_poodle.ogg", "breed_boxer.ogg", "", ""}),
              picker->lookDescriptions);

    downloads.clear();
    // One named slot with the unlock uses the second set, where leaving out Husky leaves Pug and
    // Beagle.
    open(1, true, "Husky");
    EXPECT_EQ((std::vector<std::string>{"Pug", "Beagle"}), names()) << "second set, slot 0's breed left out";
}

TEST_F(Picker, ArrowsAndButtonsRunTheRingBothWaysAndRemoveTheLeavingPuppy)
{
    // Draws 0-3 put look k at ring position k, and the focus starts at position 1.
    draws = {0, 1, 2, 3};
    open(0);
    ASSERT_TRUE(browse());
    EXPECT_EQ(1, picker->focusIndex);

    // 0x08 queues a move of +1: the focus goes to position 2 while position 1 leaves, both stay in
    // the scene during the run, and the step becomes 4.
    press(0x08);
    EXPECT_EQ(1, picker->pendingMove);
    ASSERT_TRUE(moved());
    EXPECT_EQ(2, picker->focusIndex);
    EXPECT_EQ(1, picker->leavingIndex);
    EXPECT_EQ(4, picker->step);
    EXPECT_TRUE(inScene(2));
    EXPECT_TRUE(inScene(1));
    EXPECT_GT(ring(2)->localTransform.translation.x.toInt(), 180) << "runs in from the right entry point";

    // A press while the puppies run: one limit sound, no move.
    const uint32_t before = audio().getSfxId();
    picker->arrowLDownCallback(UIEventArgs());
    const uint32_t limited = audio().getSfxId();
    EXPECT_NE(before, limited);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    picker->arrowLDownCallback(UIEventArgs());
    EXPECT_EQ(limited, audio().getSfxId()) << "held: no second sound";
    // Releasing the arrow clears the pending move.
    picker->arrowUpCallback(UIEventArgs());
    EXPECT_EQ(0, picker->pendingMove);

    // On arrival the new focus sits within 4 units of the focus spot (0, -60).
    ASSERT_TRUE(browse());
    EXPECT_FALSE(inScene(1)) << "the leaving puppy left the scene on arrival";
    EXPECT_TRUE(inScene(2));
    EXPECT_NEAR(0, ring(2)->localTransform.translation.x.toFloat(), 4.0);
    EXPECT_NEAR(-60, ring(2)->localTransform.translation.y.toFloat(), 4.0);

    // Left from the last ring puppy brings puppy 0, right from 0 brings the last.
    press(0x08);
    ASSERT_TRUE(moved());
    EXPECT_EQ(3, picker->focusIndex);
    ASSERT_TRUE(browse());
    // Four puppies wrap around: position 3 plus 1 gives 0, and 3 is the leaving puppy.
    press(0x08);
    ASSERT_TRUE(moved());
    EXPECT_EQ(0, picker->focusIndex);
    EXPECT_EQ(3, picker->leavingIndex);
    ASSERT_TRUE(browse());
    // The right arrow queues -1: from position 0 that wraps to 3, entering from the left while 0
    // leaves.
    picker->arrowRDownCallback(UIEventArgs());
    const uint32_t selected = audio().getSfxId();
    picker->arrowRDownCallback(UIEventArgs());
    EXPECT_EQ(selected, audio().getSfxId()) << "an arrow held down gives one select sound";
    picker->arrowUpCallback(UIEventArgs());
    ASSERT_TRUE(moved());
    EXPECT_EQ(3, picker->focusIndex);
    EXPECT_EQ(0, picker->leavingIndex);
    EXPECT_LT(ring(3)->localTransform.translation.x.toInt(), -180) << "runs in from the left entry point";
    ASSERT_TRUE(browse());
    EXPECT_FALSE(inScene(0));

    // Both bits in one record: right wins.
    picker->processButtonEvent({0x0C, 0x0C, 0, 0});
    EXPECT_EQ(-1, picker->pendingMove);
    // Cleared by hand so the busy-brain check below starts with no queued move.
    picker->pendingMove = 0;

    // A move waits while the focus puppy's brain is busy.
    ring(3)->aiController->busy = 10;
    // With the brain busy, the queued +1 survives a frame without moving; once idle() frees it,
    // the move wraps from 3 to 0.
    press(0x08);
    run->frame();
    EXPECT_EQ(3, picker->focusIndex);
    EXPECT_EQ(1, picker->pendingMove);
    ring(3)->aiController->idle();
    ASSERT_TRUE(moved());
    EXPECT_EQ(0, picker->focusIndex);
}

TEST_F(Picker, IntroductionsPerModeWithTheSparklesLitOnlyOnTheirClip)
{
    struct Case {
        int named;
        bool unlocked;
        std::vector<Clips> trace;
        int step;
    } cases[] = {
        {0,
         false,
         {{"WV2_BN1575.ogg", HALF, "WV2_BN1576.ogg", HALF}, {"WV2_BN1577.ogg", HALF}, {"WV2_BN1578.ogg", HALF}},
         3},
        {1, true, {{"WV2_BN0028.ogg", HALF, "WV2_BN1579.ogg", HALF, "WV2_BN1578.ogg", HALF}}, 3},
        {1, false, {{"WV2_BN1582.ogg", HALF, "WV2_BN1583.ogg", HALF}, {"WV2_BN1585.ogg"}}, 3},
        {2, false, {{"WV2_BN0463.ogg", HALF, "WV2_BN1586.ogg", HALF}}, 3},
        {3, false, {{HALF}}, 0}};
    for (const Case& c : cases) {
        open(c.named, c.unlocked);
        bool litOutside = false;
        bool litInside = false;
        // Sparkle 0 may be lit only in step 1, or in step 0 while introCount is 1; any light at
        // another time sets litOutside.
        const std::vector<Clips> trace = speechTrace(12000, [&] {
            const bool lit = !picker->sparkles.empty() && picker->sparkles[0]->cullMode == CullingMode::NEVER;
            const bool allowed = picker->step == 1 || (picker->step == 0 && picker->introCount == 1);
            (allowed ? litInside : litOutside) |= lit;
        });
        // Drops single-clip lists that start with "breed_", the breed descriptions, leaving the
        // introduction lines.
        std::vector<Clips> intro;
        for (const Clips& clips : trace) {
            if (clips.size() > 1 || clips[0].find("breed_") != 0) {
                intro.push_back(clips);
            }
        }
        EXPECT_EQ(c.trace, intro) << "mode " << picker->adoptionMode;
        EXPECT_EQ(c.step, picker->step) << "mode " << picker->adoptionMode;
        EXPECT_FALSE(litOutside) << "mode " << picker->adoptionMode;
        // Lit sparkles are expected only in mode 0 (no named slot) and mode 3 (one named slot,
        // locked).
        EXPECT_EQ(c.named == 0 || (c.named == 1 && !c.unlocked), litInside) << "mode " << picker->adoptionMode;
        // In mode 4 the arrows are hidden, no ring puppy is in the scene and arrow presses queue
        // nothing.
        if (picker->adoptionMode == 4) {
            EXPECT_EQ(CullingMode::ALWAYS, picker->arrows[0]->cullMode);
            for (int k = 0; k < picker->puppyCount; ++k) {
                EXPECT_FALSE(inScene(k));
            }
            press(0x08);
            EXPECT_EQ(0, picker->pendingMove);
        }
    }
}

TEST_F(Picker, TheHintLightsTheSparklesUntilItsSecondClipEnds)
{
    open(0);
    ASSERT_TRUE(browse());
    // 0x200 from browsing moves to step 1 and speaks the first hint clip; after a frame both
    // sparkles are lit.
    press(0x200);
    EXPECT_EQ(1, picker->step);
    EXPECT_EQ((Clips{"WV2_BN1577.ogg", HALF}), audio().getSpeechList());
    run->frame();
    EXPECT_EQ(CullingMode::NEVER, picker->sparkles[0]->cullMode);
    EXPECT_EQ(CullingMode::NEVER, picker->sparkles[1]->cullMode);
    const Clips before = audio().getSpeechList();
    // A second 0x200 while speech plays leaves the speech list unchanged.
    press(0x200);
    EXPECT_EQ(before, audio().getSpeechList()) << "the hint waits for silence";
    ASSERT_TRUE(run->runUntil([this] { return picker->step == 2; }, 5000));
    EXPECT_EQ(Clips{"WV2_BN1588.ogg"}, audio().getSpeechList());
    // Step 2 speaks the second clip, and returning to browsing puts both sparkles out.
    ASSERT_TRUE(browse(5000));
    EXPECT_EQ(CullingMode::ALWAYS, picker->sparkles[0]->cullMode);
    EXPECT_EQ(CullingMode::ALWAYS, picker->sparkles[1]->cullMode);
}

TEST_F(Picker, TheFocusBreedIsDescribedEveryFiveSecondsAfterTheLastDescriptionEnds)
{
    open(0, false, "", false);
    ASSERT_TRUE(browse());
    // The focus puppy's tag selects its description in lookDescriptions.
    const std::string expected = picker->lookDescriptions[static_cast<std::size_t>(ring(1)->pettingButton->userData)];
    ASSERT_EQ(0u, expected.find("breed_"));
    const uint32_t browsing = run->now();
    ASSERT_TRUE(run->runUntil([this] { return audio().isSpeechPlaying(); }, 8000));
    EXPECT_EQ(Clips{expected}, audio().getSpeechList()) << "the breed of the look in focus";
    // The first description starts about 5 s after browsing began, and the next about 5 s after
    // the previous one ended, each within 100 ms.
    EXPECT_NEAR(5000.0, static_cast<double>(run->now() - browsing), 100.0);
    ASSERT_TRUE(run->runUntil([this] { return !audio().isSpeechPlaying(); }, 8000));
    const uint32_t ended = run->now();
    ASSERT_TRUE(run->runUntil([this] { return audio().isSpeechPlaying(); }, 8000));
    EXPECT_NEAR(5000.0, static_cast<double>(run->now() - ended), 100.0);
}

TEST_F(Picker, ADownloadedBreedWithoutDescriptionSaysNothingAndWaitsAgain)
{
    downloads = {download("Spotty")};
    open(0, false, "", false);
    ASSERT_TRUE(browse());
    // Browse until the download is in focus.
    for (int i = 0; i < 5 && ring(picker->focusIndex)->name != "Spotty"; ++i) {
        press(0x08);
        ASSERT_TRUE(moved());
        ASSERT_TRUE(browse());
    }
    ASSERT_EQ("Spotty", ring(picker->focusIndex)->name);
    audio().stopSpeech();
    // The download has no description, so 11 s pass in silence.
    const std::vector<Clips> trace = speechTrace(11000);
    EXPECT_TRUE(trace.empty()) << trace.size();
    // lastActivityTime within the last 5.1 s shows the 5 s wait was started again when the empty
    // description came due.
    EXPECT_LT(run->now() - picker->lastActivityTime, 5100u) << "the wait starts again";
}

TEST_F(Picker, BackAndTheExitSignLeaveExceptInModeZero)
{
    open(0);
    // In mode 0, 0x100 is refused with the limit sound and the exit sign leaves the picker
    // current.
    press(0x100);
    run->frame();
    EXPECT_EQ(picker, run->current());
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    picker->exitCallback(UIEventArgs());
    run->frame();
    EXPECT_EQ(picker, run->current());

    // In mode 3 the exit sign pops the picker, and two frames later the house is current.
    open(1, false);
    picker->exitCallback(UIEventArgs());
    run->frame();
    run->frame();
    EXPECT_NE(nullptr, dynamic_cast<HouseMenu*>(run->current()));
}

TEST_F(Picker, NoSpeaksAndKeepsBrowsingAndCloseDismissesSilently)
{
    open(0);
    ASSERT_TRUE(browse());
    // The tap carries the focus puppy's petting button as its source.
    UIEventArgs tap(-1, -1, ring(1)->pettingButton.get());
    picker->puppyCallback(tap);
    // The tap opens the dialog attached to uiRoot and speaks its question in step 6; a frame later
    // the step is 3 again, yet arrows queue nothing while the dialog is shown.
    EXPECT_EQ(6, picker->step);
    EXPECT_EQ(Clips{"WV2_BN1589.ogg"}, audio().getSpeechList());
    EXPECT_EQ(CullingMode::NEVER, picker->adoptDialog->cullMode);
    EXPECT_EQ(picker->uiRoot.get(), picker->adoptDialog->parent);
    run->frame();
    EXPECT_EQ(3, picker->step);
    press(0x08);
    EXPECT_EQ(0, picker->pendingMove) << "no browsing behind the dialog";

    audio().stopSpeech();
    const uint32_t sfxBefore = audio().getSfxId();
    // 0x20 closes the dialog with no sound effect and no speech.
    press(0x20);
    EXPECT_EQ(CullingMode::ALWAYS, picker->adoptDialog->cullMode);
    EXPECT_EQ(nullptr, picker->adoptDialog->parent);
    EXPECT_EQ(sfxBefore, audio().getSfxId());
    EXPECT_FALSE(audio().isSpeechPlaying());

    picker->puppyCallback(tap);
    // No speaks one line, keeps browsing and hides and detaches the dialog.
    picker->adoptDialog->onNoButton(UIEventArgs());
    EXPECT_EQ(Clips{"WV2_BN0008.ogg"}, audio().getSpeechList());
    EXPECT_EQ(3, picker->step);
    EXPECT_EQ(CullingMode::ALWAYS, picker->adoptDialog->cullMode);
    EXPECT_EQ(nullptr, picker->adoptDialog->parent);
}

TEST_F(Picker, ModeThreeRefusesTheTapWithTheLimitSound)
{
    open(1, false);
    ASSERT_TRUE(browse());
    // In mode 3 a tap gives step 5, the limit sound and a spoken line, and the dialog stays
    // hidden.
    picker->puppyCallback(UIEventArgs(-1, -1, ring(1)->pettingButton.get()));
    EXPECT_EQ(5, picker->step);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    EXPECT_EQ(Clips{"WV2_BN0465.ogg"}, audio().getSpeechList());
    EXPECT_EQ(CullingMode::ALWAYS, picker->adoptDialog->cullMode);
}

// A title whose breed file holds one look, or none: the sample title's folders with
// another "data" folder.
class ShortRing : public Picker {
protected:
    // The folder name carries the process id; every sample subfolder but "data" is linked, so only
    // the breed file differs.
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("short_ring_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "data");
        const std::filesystem::path sample = std::filesystem::path(TOLVANE_BUILD_DIR) / "SampleTitle";
        for (const char* sub : {"varrow", "images", "metadata", "audio", "fonts"}) {
            std::filesystem::create_directory_symlink(sample / sub, folder / sub);
        }
    }
    void TearDown() override
    {
        // The run is dropped before the folder is removed, so it is gone before its files are
        // deleted.
        run.reset();
        std::filesystem::remove_all(folder);
    }
    void openWith(const std::string& breedFile)
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the run is built.
        std::ofstream(folder / "data" / "puppy_breed_data.json") << breedFile;
        run.reset();
        run.reset(new GameRun(noDraw()));
        useTitleFolder(folder.string());
        picker = run->push(new PuppyPicker());
        ASSERT_TRUE(run->runUntil([this] { return picker->hasBegun(); }, 3000));
    }
    std::filesystem::path folder;
};

TEST_F(ShortRing, OneLookIsTheFocusAndCannotBeBrowsed)
{
    openWith("{\"breed\": [{\"name\": \"Solo\", \"body\": \"varrow/husky/long_nose.VR2\", "
             "\"size\": \"med\", \"description\": \"breed_pug.ogg\"}], \"first_set\": [\"Solo\"]}");
    // One look gives a ring of one, already in focus and in the scene.
    ASSERT_EQ(1, picker->puppyCount);
    EXPECT_EQ(0, picker->focusIndex);
    EXPECT_TRUE(inScene(0));
    ASSERT_TRUE(browse());
    // Both a button press and an arrow callback leave no pending move, the latter with the limit
    // sound.
    press(0x08);
    picker->arrowLDownCallback(UIEventArgs());
    EXPECT_EQ(0, picker->pendingMove);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    run->runFor(6000);
    EXPECT_EQ(0, picker->focusIndex);
    EXPECT_EQ(picker, run->current()) << "mode 0 with a look to adopt: back stays refused";
    // Back stays refused in mode 0 while a look can still be adopted, yet the one look can be
    // tapped.
    press(0x100);
    run->frame();
    EXPECT_EQ(picker, run->current());
    picker->puppyCallback(UIEventArgs(-1, -1, ring(0)->pettingButton.get()));
    EXPECT_EQ(6, picker->step) << "the one look can be adopted";
}

TEST_F(ShortRing, NoLookShowsNothingAndBackLeavesEvenInModeZero)
{
    // A breed file with no breed entries leaves the ring empty; arrows queue nothing and back
    // leaves the picker even in mode 0.
    openWith("{\"first_set\": [\"Solo\"]}");
    EXPECT_EQ(0, picker->puppyCount);
    ASSERT_TRUE(browse());
    run->runFor(6000);
    press(0x08);
    EXPECT_EQ(0, picker->pendingMove);
    press(0x100);
    run->frame();
    EXPECT_TRUE(run->ended() || run->current() != picker);
}

// Yes: the look reaches slot s of the saved profile when the picker exits; naming
// then lands in the house, with the picker dropped (mode 0) or below it (mode 1).
TEST_F(Picker, YesWritesTheLookAndNamingLandsInTheHouse)
{
    // Pins the record layout, so bytes[3761] below is tutorialsDone[0].
    static_assert(offsetof(PlayerDataRecord, tutorialsDone) == 3761, "flag 0 is byte 3761");
    for (int named : {0, 1}) {
        // Named 0 gives mode 0 and named 1 with the unlock gives mode 1; the mode is also the slot
        // written.
        open(named, true, named ? "Husky" : "");
        ASSERT_TRUE(browse()) << named;
        const int slot = picker->adoptionMode;
        picker->puppyCallback(UIEventArgs(-1, -1, ring(1)->pettingButton.get()));
        // The chosen look is the tag of the tapped puppy at ring position 1.
        EXPECT_EQ(ring(1)->pettingButton->userData, picker->chosenLook);
        picker->adoptDialog->onYesButton(UIEventArgs());
        EXPECT_EQ(Clips{"WV2_BN0017.ogg"}, audio().getSpeechList());
        // After Yes the naming keyboard becomes current, and the picker is not set to re-enter
        // when uncovered.
        ASSERT_TRUE(run->runUntil([this] { return dynamic_cast<NamePickerState*>(run->current()) != nullptr; }, 5000));
        EXPECT_FALSE(picker->reenterOnUncover);

        const PuppyData look = picker->lookList[static_cast<std::size_t>(picker->chosenLook)];
        // Each field holds three slots of FILE_WIDTH bytes; building a std::string from the start
        // of a slot reads up to its first zero byte.
        const std::vector<uint8_t> bytes = run->playerData().read("data.bin");
        ASSERT_GT(bytes.size(), offsetof(PlayerDataRecord, tutorialsDone));
        const char* breeds = reinterpret_cast<const char*>(bytes.data() + offsetof(PlayerDataRecord, puppyBreeds));
        EXPECT_EQ(look.name, std::string(breeds + slot * PlayerDataRecord::FILE_WIDTH)) << named;
        const char* bodies = reinterpret_cast<const char*>(bytes.data() + offsetof(PlayerDataRecord, puppyBodies));
        EXPECT_EQ(look.body, std::string(bodies + slot * PlayerDataRecord::FILE_WIDTH));
        const char* skins = reinterpret_cast<const char*>(bytes.data() + offsetof(PlayerDataRecord, puppySkins));
        EXPECT_EQ(look.skin, std::string(skins + slot * PlayerDataRecord::FILE_WIDTH));
        EXPECT_EQ(1, bytes[3761]);

        NamePickerState* keyboard = dynamic_cast<NamePickerState*>(run->current());
        ASSERT_TRUE(run->runUntil([keyboard] { return keyboard->hasBegun(); }, 3000));
        // The name is set directly and OK is pressed; two frames later the house is current and
        // the name is in slot `slot`.
        keyboard->name = "REX";
        keyboard->OkButtonReleaseCallback(UIEventArgs());
        run->frame();
        run->frame();
        EXPECT_NE(nullptr, dynamic_cast<HouseMenu*>(run->current())) << named;
        EXPECT_EQ("REX", FixedText::get(run->player().puppyNames[slot]));
        // Mode 1: the picker waits below the house and is dropped when it pops.
        run->current()->popGameState();
        run->frame();
        run->frame();
        EXPECT_NE(picker, run->current());
    }
}

} // namespace
