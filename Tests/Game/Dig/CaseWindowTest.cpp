// The collectibles case window in a house-like owner state (CaseOwnerState.h) with
// an injected profile and the simulated audio on the virtual clock: introductions,
// the spoken counts, the arrows, the hardware buttons and the slot pictures.

#include "CaseOwnerState.h"
#include "GameRun.h"
#include "SoundFiles.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/Sprite.h>

#include <CAudioBackend.h>
#include <CAudioKox.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tolvane;

namespace {

typedef std::vector<std::string> Clips;

class CaseWindowTest : public ::testing::Test {
protected:
    void TearDown() override { run.reset(); }

    // A new profile, changed by `setup`, then the owner state loaded and begun.
    void start(const std::function<void(SnorvelPlayer&)>& setup = nullptr)
    {
        run.reset();
        GameRun::Options options;
        options.draw = false;
        run.reset(new GameRun(options));
        boost::shared_ptr<SnorvelPlayer> profile(new SnorvelPlayer());
        profile->reset();
        if (setup) {
            setup(*profile);
        }
        run->setPlayer(profile);
        state = run->push(new CaseOwnerState());
        ASSERT_TRUE(run->runUntil([this] { return state->hasBegun(); }, 2000));
    }

    CollectiblesCaseWindow& window() { return *state->caseWindow; }
    SnorvelPlayer& profile() { return *SnorvelPlayer::getCurrentPlayerData(); }
    uint8_t seenFlag() { return profile().tutorialsDone[Tutorials::COLLECTIBLES_CASE]; }

    Clips speech() { return state->audioPlayer->getSpeechList(); }
    // The file the effect channel plays, or "".
    std::string sfx()
    {
        return soundFile(state->audioPlayer->getSfxId());
    }

    void button(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 b{};
        b.buttonState = bits;
        b.buttonTransition = bits;
        window().processButtonEvent(b);
    }
    void tapSlot(int slot)
    {
        window().slots[slot]->onPress(0, 0);
        window().slots[slot]->onRelease(0, 0);
    }
    void right() { window().arrows[1]->onRelease(0, 0); }
    void left() { window().arrows[0]->onRelease(0, 0); }

    // Whether the slot's picture is the named sprite (same texture and rectangle).
    bool slotShows(int slot, const std::string& name)
    {
        boost::shared_ptr<Geometry> a = boost::dynamic_pointer_cast<Geometry>(window().slotPicture(slot));
        SpritePtr b = state->sceneManager.getSprite(name, PixelFormat::RGBA4444);
        if (!a || !b || a->textures[0] != b->textures[0] || !a->vertexBuffer || !b->vertexBuffer) {
            return false;
        }
        const tFixed* ta = a->vertexBuffer->getTextureCoordinates(0);
        const tFixed* tb = b->vertexBuffer->getTextureCoordinates(0);
        return ta && tb && std::equal(ta, ta + 8, tb);
    }
    int pictureY(int slot) { return window().slotPicture(slot)->localTransform.translation.y.toInt(); }

    std::unique_ptr<GameRun> run;
    CaseOwnerState* state = nullptr;
};

TEST_F(CaseWindowTest, IntroductionDependsOnTheSeenFlagAndTheFinds)
{
    start();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(window().cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(state->uiManager.activeUIScene, state->ownScene);

    window().open();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(speech(), Clips{"WV2_BN1351.ogg"});
    EXPECT_TRUE(state->audioPlayer->isSpeechPlaying());
    EXPECT_EQ(state->uiManager.activeUIScene, window().caseRoot);
    EXPECT_EQ(state->ownScene->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(seenFlag(), 0);

    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(seenFlag(), 1);
    EXPECT_EQ(state->uiManager.activeUIScene, state->ownScene);
    EXPECT_EQ(state->ownScene->cullMode, CullingMode::NEVER);
    EXPECT_FALSE(window().previousScene);

    // Seen, nothing found.
    window().open();
    EXPECT_EQ(speech(), Clips{"WV2_BN1350.ogg"});
    window().close();

    // Seen, one found (counted when the case is built).
    start([](SnorvelPlayer& p) {
        p.tutorialsDone[Tutorials::COLLECTIBLES_CASE] = 1;
        p.collectibles[CollectibleType::PEARL] = 1;
    });
    EXPECT_TRUE(window().HasEarnedAnyCollectibles());
    window().open();
    EXPECT_EQ(speech(), Clips{"WV2_BN0317.ogg"});
    // The hint button says it again.
    state->audioPlayer->stopSpeech();
    button(0x200);
    EXPECT_EQ(speech(), Clips{"WV2_BN0317.ogg"});
    EXPECT_TRUE(state->audioPlayer->isSpeechPlaying());
}

TEST_F(CaseWindowTest, SlotsSpeakTheCountsOfTheirCategory)
{
    start([](SnorvelPlayer& p) {
        for (int id = 0; id < 36; id += 3) {
            p.collectibles[id] = 1; // all 12 bones
        }
        for (int id = 1; id < 34; id += 3) {
            p.collectibles[id] = 1; // gems but the golden acorn: 11 of 12
        }
        p.collectibles[CollectibleType::PLIMM] = 1; // 1 of 16 stuffed animals
    });
    EXPECT_EQ(window().bonesTotal, 12);
    EXPECT_EQ(window().gemsTotal, 12);
    EXPECT_EQ(window().stuffedTotal, 16);
    window().open();

    tapSlot(0); // skull: a bone
    EXPECT_EQ(sfx(), "h_SX_SelectSfx_6.ogg");
    EXPECT_EQ(speech(), Clips{"WV2_BN0324.ogg"});
    tapSlot(1); // pupponium: a gem
    EXPECT_EQ(speech(), (Clips{"WV2_BN0319.ogg", "Q7BN_OT_11_2.ogg", "WV2_BN0329.ogg", "half_second_silence.ogg",
                               "WV2_BN0062.ogg", "Q7BN_OT_01_2.ogg", "WV2_BN0331.ogg"}));
    tapSlot(2); // plimm: a stuffed animal
    EXPECT_EQ(speech(), (Clips{"WV2_BN0319.ogg", "Q7BN_OT_01_2.ogg", "WV2_BN0036.ogg", "half_second_silence.ogg",
                               "WV2_BN0062.ogg", "Q7BN_OT_15_2.ogg", "WV2_BN0326.ogg"}));

    // A slot showing a question mark speaks its category too: 34 (golden acorn) is a gem.
    for (int i = 0; i < 32; ++i) {
        right();
    }
    ASSERT_TRUE(slotShows(2, CollectiblesCaseWindow::QUESTION_MARK));
    state->audioPlayer->stopSpeech();
    tapSlot(2);
    EXPECT_EQ(speech().at(1), "Q7BN_OT_11_2.ogg");

    // The counts are those of construction: a find made now is not counted, but it is
    // pictured from the next scroll on.
    ASSERT_TRUE(profile().unlockCollectible(CollectibleType::GOLDEN_ACORN));
    tapSlot(2);
    EXPECT_EQ(speech().at(1), "Q7BN_OT_11_2.ogg");
    EXPECT_TRUE(slotShows(2, CollectiblesCaseWindow::QUESTION_MARK));
    right();
    left();
    EXPECT_TRUE(slotShows(2, "housepopups/golden_acorn.png"));

    // Nothing found: "zero" and the found-several clip.
    start();
    window().open();
    tapSlot(2);
    EXPECT_EQ(speech(), (Clips{"WV2_BN0319.ogg", "WV2_BN0302.ogg", "WV2_BN0325.ogg", "half_second_silence.ogg",
                               "WV2_BN0062.ogg", "Q7BN_OT_16_2.ogg", "WV2_BN0326.ogg"}));
}

TEST_F(CaseWindowTest, ArrowsScrollByOneAndHideAtTheEnds)
{
    start([](SnorvelPlayer& p) { p.collectibles[CollectibleType::RIBCAGE] = 1; });
    window().open();
    ButtonPtr leftArrow = window().arrows[0], rightArrow = window().arrows[1];
    EXPECT_EQ(window().firstIndex, 0);
    EXPECT_EQ(leftArrow->cullMode, CullingMode::ALWAYS);
    EXPECT_NE(rightArrow->cullMode, CullingMode::ALWAYS);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(slotShows(slot, CollectiblesCaseWindow::QUESTION_MARK)) << slot;
    }

    right();
    EXPECT_EQ(sfx(), "h_SX_SelectSfx_6.ogg");
    EXPECT_EQ(window().firstIndex, 1);
    EXPECT_EQ(leftArrow->cullMode, CullingMode::NEVER);
    EXPECT_EQ(rightArrow->cullMode, CullingMode::NEVER);
    EXPECT_TRUE(slotShows(2, "housepopups/ribcage.png"));
    EXPECT_TRUE(slotShows(1, CollectiblesCaseWindow::QUESTION_MARK));

    for (int i = 1; i < 37; ++i) {
        right();
    }
    EXPECT_EQ(window().firstIndex, 37);
    EXPECT_EQ(rightArrow->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(leftArrow->cullMode, CullingMode::NEVER);
    right();
    EXPECT_EQ(window().firstIndex, 37);

    for (int i = 0; i < 40; ++i) {
        left();
    }
    EXPECT_EQ(window().firstIndex, 0);
    EXPECT_EQ(leftArrow->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(rightArrow->cullMode, CullingMode::NEVER);

    // Closing and opening again keeps the place.
    right();
    right();
    window().close();
    window().open();
    EXPECT_EQ(window().firstIndex, 2);
    EXPECT_TRUE(slotShows(1, "housepopups/ribcage.png"));
}

TEST_F(CaseWindowTest, BackAndSelectTogetherStopSpeechCloseThenPlayTheLimitSound)
{
    start();
    // Closed: every button is ignored.
    button(0x200 | 0x120 | 0x10);
    EXPECT_EQ(sfx(), "");
    EXPECT_FALSE(state->audioPlayer->isSpeechPlaying());
    EXPECT_EQ(seenFlag(), 0);

    window().open();
    ASSERT_TRUE(state->audioPlayer->isSpeechPlaying());
    button(0x120 | 0x10);
    EXPECT_FALSE(state->audioPlayer->isSpeechPlaying());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(sfx(), "h_KROM_LimitSfx_6.ogg");
    EXPECT_EQ(seenFlag(), 1);
    EXPECT_EQ(state->uiManager.activeUIScene, state->ownScene);

    // Either back button alone closes.
    for (uint32_t back : {0x100u, 0x20u}) {
        window().open();
        button(back);
        EXPECT_FALSE(window().isVisible()) << back;
    }
    // The exit button closes with the select sound.
    window().open();
    window().ClosePopupCallback(UIEventArgs());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(sfx(), "h_SX_SelectSfx_6.ogg");
}

TEST_F(CaseWindowTest, PressLowersThePictureOnceRollOffAndReleaseRaiseIt)
{
    start();
    window().open();
    ButtonPtr slot = window().slots[1];
    const int up = pictureY(1);

    slot->onPress(150, 170);
    EXPECT_EQ(pictureY(1), up - 5);
    EXPECT_TRUE(window().slotPressed[1]);
    slot->onPress(151, 170); // still on it
    EXPECT_EQ(pictureY(1), up - 5);
    slot->onRolloff(10, 10);
    EXPECT_EQ(pictureY(1), up);
    EXPECT_FALSE(window().slotPressed[1]);
    slot->onRolloff(10, 10);
    EXPECT_EQ(pictureY(1), up);

    // A release without a press plays the select sound only.
    state->audioPlayer->stopSpeech();
    slot->onRelease(150, 170);
    EXPECT_EQ(sfx(), "h_SX_SelectSfx_6.ogg");
    EXPECT_FALSE(state->audioPlayer->isSpeechPlaying());
    EXPECT_EQ(pictureY(1), up);

    slot->onPress(150, 170);
    slot->onRelease(150, 170);
    EXPECT_EQ(pictureY(1), up);
    EXPECT_FALSE(window().slotPressed[1]);
    EXPECT_TRUE(state->audioPlayer->isSpeechPlaying());
    EXPECT_EQ(speech().front(), "WV2_BN0319.ogg");
    // The other slots never moved.
    EXPECT_EQ(pictureY(0), up);
    EXPECT_EQ(pictureY(2), up);
}

TEST_F(CaseWindowTest, DestroyingAnOpenCaseClosesItFirst)
{
    start();
    window().open();
    CollectiblesCaseWindowPtr held = state->caseWindow;
    state->uiRoot->removeChild(held);
    state->caseWindow.reset();
    ASSERT_EQ(held.use_count(), 1);
    held.reset();
    EXPECT_EQ(seenFlag(), 1);
    EXPECT_EQ(state->uiManager.activeUIScene, state->ownScene);
    EXPECT_EQ(state->ownScene->cullMode, CullingMode::NEVER);
    // The state's exit copes with a case already gone.
    state->caseWindow.reset(new CollectiblesCaseWindow(state->sceneManager, *state->audioPlayer, state->uiManager));
}

} // namespace
