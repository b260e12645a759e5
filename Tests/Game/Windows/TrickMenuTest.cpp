// The trick menu: boxes and icons, paging by arrows and hardware buttons, the
// replies to tricks that are not learned, choosing a learned trick, closing.

#include "TrickWindowKit.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Unlockable.h"

#include <Tolvane/Scene/Sprite.h>

using namespace Tolvane;
using namespace TrickWindowTest;

namespace {

const std::string SELECT = "sfx h_SX_SelectSfx_6.ogg";
const std::string LIMIT = "sfx h_KROM_LimitSfx_6.ogg";
const std::string QUESTION = "shared/question_mark.png";

class TrickMenu : public TrickWindowFixture {
protected:
    // Box i shows `picture`, 7, 11 from where the picture's own record puts it.
    void expectBoxPicture(int box, const std::string& picture)
    {
        // Tags each failure with the box index, since callers check many boxes in a loop.
        SCOPED_TRACE(box);
        // Child 2 of a box holds its picture; children 0 and 1 are the up and down box faces that
        // the load test checks.
        SpatialPtr shown = window->trickButtons[box]->getChild(2);
        EXPECT_TRUE(shows(shown, picture));
        // The expected place comes from the scene's own sprite for the same picture, moved by (7,
        // 11, 0): a sprite recorded at (20, 30) must show at (27, 41).
        SpritePtr plain = scene->getSprite(picture, PixelFormat::RGBA4444);
        Vector3<tFixed> moved = plain->localTransform.translation + Vector3<tFixed>(tFixed(7), tFixed(11), tFixed(0));
        EXPECT_EQ(shown->localTransform.translation, moved);
    }
    // Boxes first..first+2 shown in their places, every other box hidden.
    void expectPage(int first)
    {
        SCOPED_TRACE(first);
        // firstVisibleTrick is the index of the leftmost visible box, and each page change moves
        // it by one.
        EXPECT_EQ(window->firstVisibleTrick, first);
        for (int i = 0; i < TaskWindow::TRICK_COUNT; ++i) {
            const ButtonPtr& box = window->trickButtons[i];
            if (i >= first && i < first + 3) {
                EXPECT_EQ(box->cullMode, CullingMode::NEVER) << i;
                // Visible boxes sit at x = 85, 135 and 185. With first = 2, box 3 is at 85 + 50 *
                // (3 - 2) = 135.
                EXPECT_EQ(box->localTransform.translation,
                          Vector3<tFixed>(tFixed(85 + 50 * (i - first)), tFixed(0), tFixed(0)))
                    << i;
            } else {
                // Boxes off the page are checked only for their culling; their translation is left
                // unchecked.
                EXPECT_EQ(box->cullMode, CullingMode::ALWAYS) << i;
            }
        }
    }
    // Opens the menu and runs one update so the menu face is shown. It then discards the opening
    // speech, so the test's next takeSounds sees only what the test itself triggers.
    void openMenu(bool skip = false)
    {
        window->open(skip);
        frame();
        takeSounds();
    }
};

} // namespace

// Other tests index children directly, so this test pins the child order: menu child 13 is the
// exit button and tracing child 1 is the line picture.
TEST_F(TrickMenu, LoadBuildsTheHiddenWindowAndOpenShowsTheFirstPageWithQuestionMarks)
{
    makeWindow();
    // After loading, the window and both faces are hidden; only the dots node starts with NEVER
    // culling.
    EXPECT_EQ(window->cullMode, CullingMode::ALWAYS);
    ASSERT_EQ(window->getChild(0), window->menuNode);
    ASSERT_EQ(window->getChild(1), window->tracingNode);
    EXPECT_EQ(window->menuNode->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(window->tracingNode->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(window->dotsNode->cullMode, CullingMode::NEVER);
    // Menu: base, arrows, ten boxes, exit.
    EXPECT_TRUE(shows(window->menuNode->getChild(0), "shared/trick_menu_base.png"));
    EXPECT_EQ(window->menuNode->getChild(1), window->leftArrow);
    EXPECT_EQ(window->menuNode->getChild(2), window->rightArrow);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(window->menuNode->getChild(3 + i), window->trickButtons[i]);
        EXPECT_EQ(window->trickButtons[i]->userData, i);
        EXPECT_TRUE(shows(window->trickButtons[i]->getChild(0), "shared/trick_box_up.png"));
        EXPECT_TRUE(shows(window->trickButtons[i]->getChild(1), "shared/trick_box_down.png"));
    }
    SpatialPtr exitButton = window->menuNode->getChild(13);
    ASSERT_TRUE(exitButton);
    EXPECT_EQ(exitButton->localTransform.translation, Vector3<tFixed>(tFixed(240), tFixed(45), tFixed(0)));
    // Tracing face: top, line picture of trick 0, current trick box, dots.
    EXPECT_TRUE(shows(window->tracingNode->getChild(0), "shared/trick_menu_top.png"));
    // Before any trick is chosen, the line picture is the one for trick 0.
    EXPECT_TRUE(shows(window->tracingNode->getChild(1), "shared/back_flip_line.png"));
    EXPECT_EQ(window->tracingNode->getChild(2), window->currentTrickNode);
    EXPECT_EQ(window->tracingNode->getChild(3), window->dotsNode);
    EXPECT_TRUE(shows(window->currentTrickNode->getChild(0), "shared/trick_box_up.png"));
    EXPECT_EQ(window->currentTrickNode->localTransform.translation, Vector3<tFixed>(tFixed(0), tFixed(170), tFixed(1)));

    // open() itself plays the menu speech, hides the owner scene and makes the menu the active UI
    // scene. The menu face stays culled until the first update.
    window->open(false);
    EXPECT_EQ(takeSounds(), Sounds({"speech WV2_BN0828.ogg"}));
    EXPECT_EQ(window->cullMode, CullingMode::NEVER);
    EXPECT_EQ(ui.activeUIScene, window->menuNode);
    EXPECT_EQ(ownerScene->cullMode, CullingMode::ALWAYS);
    // With nothing learned, every one of the ten boxes shows the question mark.
    for (int i = 0; i < 10; ++i) {
        expectBoxPicture(i, QUESTION);
    }
    expectPage(0);
    EXPECT_EQ(window->leftArrow->cullMode, CullingMode::ALWAYS);
    // The right arrow keeps the mode it was built with until the first page change.
    EXPECT_EQ(window->rightArrow->cullMode, CullingMode::DYNAMIC);

    // The first update enters the menu phase 0 at step 1 and reveals the menu face; the tracing
    // face stays hidden.
    frame();
    EXPECT_EQ(window->phase, 0);
    EXPECT_EQ(window->step, 1);
    EXPECT_EQ(window->menuNode->cullMode, CullingMode::NEVER);
    EXPECT_EQ(window->tracingNode->cullMode, CullingMode::ALWAYS);
}

TEST_F(TrickMenu, ArrowsAndHardwareButtonsPageThroughTheBoxesAndAreSilentAtTheEnds)
{
    makeWindow();
    openMenu();
    // An empty event, used to call the arrow callbacks directly without any position.
    const UIEventArgs none(0, 0, nullptr);
    for (int press = 1; press <= 7; ++press) {
        // Each right-arrow release pages right by one and plays the select sound. The left arrow
        // shows from page 1, and the right arrow hides on page 7, the last page: ten boxes shown
        // three at a time give 10 - 3 = 7.
        window->rightArrow->onRelease(-1, -1);
        EXPECT_EQ(takeSounds(), Sounds({SELECT})) << press;
        expectPage(press);
        EXPECT_EQ(window->leftArrow->cullMode, CullingMode::NEVER);
        EXPECT_EQ(window->rightArrow->cullMode, press == 7 ? CullingMode::ALWAYS : CullingMode::NEVER);
    }
    // On the last page, both the right arrow's callback and bit 0x4 do nothing and stay silent.
    window->rightArrowCallback(none);
    button(0x4);
    EXPECT_EQ(takeSounds(), Sounds());
    expectPage(7);

    struct Case {
        uint32_t bits;
        int first;
    };
    // Bit 0x8 pages left and bit 0x4 pages right, each with the select sound, so the pages go 7,
    // 6, 7, 6, 5.
    for (const Case& c : {Case{0x8, 6}, Case{0x4, 7}, Case{0x8, 6}, Case{0x8, 5}}) {
        button(c.bits);
        EXPECT_EQ(takeSounds(), Sounds({SELECT})) << c.bits;
        expectPage(c.first);
    }
    // The left arrow walks the remaining pages from 4 down to 0, where it hides again.
    for (int first = 4; first >= 0; --first) {
        window->leftArrow->onRelease(-1, -1);
        EXPECT_EQ(takeSounds(), Sounds({SELECT}));
        expectPage(first);
    }
    EXPECT_EQ(window->leftArrow->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(window->rightArrow->cullMode, CullingMode::NEVER);
    // On page 0, bit 0x8 and the left arrow callback change nothing and play nothing.
    button(0x8);
    window->leftArrowCallback(none);
    EXPECT_EQ(takeSounds(), Sounds());
    expectPage(0);
}

TEST_F(TrickMenu, ThePageIsKeptToTheNextOpeningAndClosingGivesTheSceneBack)
{
    makeWindow();
    openMenu();
    for (int i = 0; i < 3; ++i) {
        button(0x4);
    }
    // The exit button (menu child 13) is set to NEVER culling before its release is simulated.
    window->menuNode->getChild(13)->cullMode = CullingMode::NEVER;
    boost::static_pointer_cast<Button>(window->menuNode->getChild(13))->onRelease(-1, -1);
    // Phase 5 is closing; the owner receives no menu event until the next update.
    EXPECT_EQ(window->phase, 5);
    EXPECT_TRUE(menuEvents.empty());
    frame();
    // That update sends one event with -1 (no trick) while the window is still shown. Then it
    // hides the window, gives the owner scene back and clears previousUIScene.
    EXPECT_EQ(menuEvents, std::vector<int>({-1}));
    EXPECT_EQ(menuEventWhileShown, std::vector<bool>({true}));
    EXPECT_EQ(window->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(ui.activeUIScene, ownerScene);
    EXPECT_EQ(ownerScene->cullMode, CullingMode::NEVER);
    EXPECT_FALSE(window->previousUIScene);
    // Hidden: updates and buttons do nothing.
    takeSounds();
    // While the window is hidden, paging bits and updates play no sound and send no further
    // events.
    button(0x4);
    frame();
    EXPECT_EQ(takeSounds(), Sounds());
    EXPECT_EQ(menuEvents.size(), 1u);

    // Reopening keeps firstVisibleTrick at 3, from the three right presses made before closing.
    openMenu();
    expectPage(3);
}

TEST_F(TrickMenu, SelectPlaysTheLimitSoundAndBackClosesAtTheNextUpdate)
{
    makeWindow();
    openMenu();
    // Bit 0x10 alone plays the limit sound and closes nothing; the window stays in phase 0.
    button(0x10);
    EXPECT_EQ(takeSounds(), Sounds({LIMIT}));
    frame();
    EXPECT_EQ(window->phase, 0);
    EXPECT_TRUE(window->isShown());

    // Hint in the menu repeats the menu speech.
    button(0x200);
    EXPECT_EQ(takeSounds(), Sounds({"speech WV2_BN0828.ogg"}));

    // Bits 0x110 give both the limit sound of 0x10 and the close of 0x100 in one press. The close
    // takes effect at the next update, which also stops the speech.
    button(0x110);
    EXPECT_EQ(takeSounds(), Sounds({LIMIT}));
    EXPECT_EQ(window->phase, 5);
    EXPECT_TRUE(window->isShown());
    frame();
    EXPECT_EQ(menuEvents, std::vector<int>({-1}));
    EXPECT_FALSE(window->isShown());
    EXPECT_FALSE(player->isSpeechPlaying());
}

// Tricks 2 and 8 are never learned here. Trick 8 gets one reply while hand stand is locked,
// wherever the window is, and another reply when it is unlocked at the training centre. Trick 2
// gets the same reply as unlocked trick 8 at the centre, and a third reply away from it.
TEST_F(TrickMenu, ATrickThatIsNotLearnedIsNamedAndAnswered)
{
    struct Case {
        int trick;
        bool trainingCentre;
        bool unlocked;
        const char* reply;
    };
    const Case cases[] = {
        {2, false, true, "WV2_BN1627.ogg"},  {2, true, true, "WV2_BN1782.ogg"}, {8, true, false, "WV2_BN1783.ogg"},
        {8, false, false, "WV2_BN1783.ogg"}, {8, true, true, "WV2_BN1782.ogg"},
    };
    for (const Case& c : cases) {
        // The trace tag packs the trick and the flag: trick 8 at the training centre shows as 81.
        SCOPED_TRACE(c.trick * 10 + c.trainingCentre);
        profile().setUnlockedItemEarned(Unlockable::TRICK_HAND_STAND, c.unlocked);
        makeWindow();
        window->atTrainingCentre = c.trainingCentre;
        openMenu();
        notKnownEvents = 0;
        tapBox(c.trick);
        // A tap plays the select sound and the trick's callout but leaves selectedTrick at -1;
        // selectedTrickUnlocked records the unlock state.
        EXPECT_EQ(takeSounds(), Sounds({SELECT, std::string("speech ") + TaskWindow::_trickAudioCallouts[c.trick]}));
        EXPECT_EQ(window->selectedTrick, -1);
        EXPECT_EQ(window->selectedTrickUnlocked, c.unlocked);
        // After 25 updates the not-known event has fired exactly once, the lead-in speech with the
        // case's reply has played, and the menu is still up in phase 0.
        for (int i = 0; i < 25; ++i) {
            frame();
        }
        EXPECT_EQ(takeSounds(),
                  Sounds({"not known", std::string("speech WV2_BN1781.ogg, half_second_silence.ogg, ") + c.reply}));
        EXPECT_EQ(notKnownEvents, 1);
        EXPECT_EQ(window->phase, 0);
        EXPECT_EQ(window->step, 1);
        EXPECT_EQ(window->selectedTrick, -1);
        EXPECT_EQ(window->menuNode->cullMode, CullingMode::NEVER);
    }
}

// Hint right after a tap replaces the trick name with the menu speech. No not-known event or reply
// follows, even after 60 updates.
TEST_F(TrickMenu, AStoppedTrickNameHasNoReply)
{
    makeWindow();
    openMenu();
    tapBox(4);
    button(0x200); // the menu speech replaces the name
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    EXPECT_EQ(takeSounds(), Sounds({SELECT, "speech WV2_BN0831.ogg", "speech WV2_BN0828.ogg"}));
    EXPECT_EQ(notKnownEvents, 0);
}

TEST_F(TrickMenu, ALearnedTrickShowsItsIconAndStartsTheIntroAtTheNextUpdate)
{
    // A trick learned before makeWindow already shows its icon straight after loading.
    learn({1});
    makeWindow();
    expectBoxPicture(1, "shared/sit_icon.png");
    expectBoxPicture(0, QUESTION);
    // Learned after loading: the icon comes with the next opening.
    learn({3});
    expectBoxPicture(3, QUESTION);
    openMenu();
    expectBoxPicture(3, "shared/lay_down_icon.png");
    expectBoxPicture(2, QUESTION);

    // Tapping a learned box sets selectedTrick at once and copies its icon into the current trick
    // box with the same (7, 11) offset. The phase stays 0 until the next update.
    tapBox(1);
    EXPECT_EQ(takeSounds(), Sounds({SELECT, "speech WV2_BN0829.ogg"}));
    EXPECT_EQ(window->selectedTrick, 1);
    SpatialPtr current = window->currentTrickNode->getChild(1);
    EXPECT_TRUE(shows(current, "shared/sit_icon.png"));
    EXPECT_EQ(current->localTransform.translation,
              scene->getSprite("shared/sit_icon.png", PixelFormat::RGBA4444)->localTransform.translation +
                  Vector3<tFixed>(tFixed(7), tFixed(11), tFixed(0)));
    EXPECT_EQ(window->phase, 0);

    // Boxes answer only in the menu phase.
    frame();
    EXPECT_EQ(window->phase, 1);
    EXPECT_EQ(window->step, 0);
    // In phase 1 the boxes are ignored, so tapping box 3 leaves selectedTrick at 1.
    tapBox(3);
    EXPECT_EQ(window->selectedTrick, 1);
    // The following update reaches step 1 and plays the intro speech with its half-second silence.
    frame();
    EXPECT_EQ(window->step, 1);
    EXPECT_EQ(takeSounds(), Sounds({"speech WV2_BN0840.ogg, half_second_silence.ogg"}));
}
