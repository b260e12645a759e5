// The yes/no dialog and the naming keyboard's key.

#include "GameRun.h"
#include "SpriteMatch.h"

#include "Windows/DialogBox.h"
#include "Windows/KeyboardButton.h"

#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/UIManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// Options for a run that does the game logic without drawing.
GameRun::Options logicOnly()
{
    GameRun::Options options;
    options.draw = false;
    return options;
}

// Records what an owner hears from the dialog.
struct DialogOwner {
    // The result of each close, in order: 1 for yes, 2 for no and 3 for cancel, as the tests below
    // observe.
    std::vector<int> answers;
    std::vector<bool> highlights;
    // Hidden or shown when the answer arrived.
    std::vector<int> cullModes;
    // When set, onClose shows the dialog again from inside its own close handler.
    UIManager* reopenWith = nullptr;
    DialogBox* dialog = nullptr;

    // Records the result and the dialog's cull mode as they are at the moment of the event.
    void onClose(const DialogEventArgs& args)
    {
        answers.push_back(args.result);
        cullModes.push_back(dialog->cullMode);
        if (reopenWith != nullptr) {
            dialog->setAsActive(*reopenWith, false);
        }
    }
    void onHighlight(bool on) { highlights.push_back(on); }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An owner's scene is made active first, so the tests can check that the dialog keeps it
        // visible.
        ownScene.reset(new Node());
        uiManager.setActiveUIScene(ownScene, true);
        dialog.reset(new DialogBox());
        // Hidden first, so a shown dialog proves that setAsActive shows it.
        dialog->cullMode = CullingMode::ALWAYS;
        // Must be set before any event can fire, because onClose reads it.
        owner.dialog = dialog.get();
        dialog->closeEvent +=
            new Event<void, const DialogEventArgs&>::MethodDelegate<DialogOwner>(&owner, &DialogOwner::onClose);
        dialog->highlightEvent += new Event<void, bool>::MethodDelegate<DialogOwner>(&owner, &DialogOwner::onHighlight);
        dialog->setAsActive(uiManager, false);
    }

    bool highlighted(const ButtonPtr& button) const
    {
        // Counts as highlighted only when a highlight picture exists and is set to NEVER culling.
        return button->highlightGeo && button->highlightGeo->cullMode == CullingMode::NEVER;
    }

    GameRun run{logicOnly()};
    UIManager uiManager;
    NodePtr ownScene;
    DialogBoxPtr dialog;
    DialogOwner owner;
};

TEST_F(DialogTest, BuildsPictureAndButtonsAndTakesOverTheUIManager)
{
    EXPECT_STREQ(dialog->getType().getName(), "Tolvane.DialogBox");
    EXPECT_TRUE(dialog->getType().isDerived(Node::RuntimeType));
    // A picture and the two buttons, in that order.
    ASSERT_EQ(dialog->getQuantity(), 3);
    EXPECT_TRUE(isKindOf<Sprite>(dialog->getChild(0).get()));
    EXPECT_EQ(dialog->getChild(1), dialog->yesButton);
    EXPECT_EQ(dialog->getChild(2), dialog->noButton);
    ASSERT_TRUE(dialog->yesButton->highlightGeo);
    ASSERT_TRUE(dialog->noButton->highlightGeo);
    // The container order decides the direction keys: index 0 is yes and index 1 is no.
    EXPECT_EQ(dialog->buttonContainer->getNodeAtIndex(0), dialog->yesButton);
    EXPECT_EQ(dialog->buttonContainer->getNodeAtIndex(1), dialog->noButton);
    EXPECT_EQ(dialog->result, 0);

    // Shown modally over a screen that stays visible.
    EXPECT_EQ(uiManager.activeUIScene, dialog);
    EXPECT_EQ(dialog->cullMode, CullingMode::NEVER);
    EXPECT_EQ(ownScene->cullMode, CullingMode::NEVER);
    EXPECT_EQ(uiManager.highlightContainer, dialog->buttonContainer);
    // Nothing is highlighted until a direction key is pressed.
    EXPECT_EQ(dialog->buttonContainer->currentIndex, -1);
    // The dialog installs its own masks: 4 for next, 8 for previous and 16 for select.
    EXPECT_EQ(uiManager.nextMask, 4u);
    EXPECT_EQ(uiManager.prevMask, 8u);
    EXPECT_EQ(uiManager.selectMask, 16u);
    // The switches stay the owner's.
    uiManager.buttonsEnabled = false;
    uiManager.touchEnabled = false;
    dialog->setAsActive(uiManager, false);
    EXPECT_FALSE(uiManager.buttonsEnabled);
    EXPECT_FALSE(uiManager.touchEnabled);
}

TEST_F(DialogTest, DirectionButtonsMoveTheHighlightAndWrap)
{
    struct Case {
        std::vector<uint32_t> presses;
        int highlightedIndex;
    };
    // From nothing highlighted (-1), previous lands on index 1 and next on index 0. After that
    // each press steps and wraps over the two buttons, so 4,4,4 runs -1, 0, 1, 0 and 8,8,8 runs
    // -1, 1, 0, 1.
    const Case cases[] = {
        {{8}, 1},                    // previous first: no
        {{4}, 0},                    // next first: yes
        {{4, 4, 4}, 0},              // a third press of one direction is back on the first
        {{8, 8, 8}, 1}, {{4, 8}, 1}, // from yes, previous wraps to no
        {{1, 2}, -1},                // the default masks mean nothing to the dialog
    };
    for (const Case& c : cases) {
        // Reactivating sets the index back to -1, and unhighlighting clears pictures left by the
        // previous case.
        dialog->setAsActive(uiManager, false);
        dialog->yesButton->onUnHighlight();
        dialog->noButton->onUnHighlight();
        for (uint32_t press : c.presses) {
            uiManager.processButton(press);
        }
        std::string label = "presses " + std::to_string(c.presses.size()) + " first " + std::to_string(c.presses[0]);
        EXPECT_EQ(dialog->buttonContainer->currentIndex, c.highlightedIndex) << label;
        EXPECT_EQ(highlighted(dialog->yesButton), c.highlightedIndex == 0) << label;
        EXPECT_EQ(highlighted(dialog->noButton), c.highlightedIndex == 1) << label;
    }
    // Direction keys never answer the dialog.
    EXPECT_TRUE(owner.answers.empty());
}

TEST_F(DialogTest, MovingTheHighlightRaisesFalseThenTrue)
{
    // From nothing highlighted, only one event arrives, and it is true.
    uiManager.processButton(4);
    EXPECT_EQ(owner.highlights, std::vector<bool>({true}));
    owner.highlights.clear();
    // A later move first reports false for the old button, then true for the new one.
    uiManager.processButton(8);
    EXPECT_EQ(owner.highlights, std::vector<bool>({false, true}));
    EXPECT_TRUE(highlighted(dialog->noButton));
    EXPECT_FALSE(highlighted(dialog->yesButton));
}

TEST_F(DialogTest, SelectWithNothingHighlightedGivesNoAnswer)
{
    // Select at index -1 has no button to release: no answer, the result stays 0 and the dialog
    // stays shown.
    uiManager.processButton(16);
    EXPECT_TRUE(owner.answers.empty());
    EXPECT_EQ(dialog->result, 0);
    EXPECT_EQ(dialog->cullMode, CullingMode::NEVER);
}

TEST_F(DialogTest, AnswersReachTheOwnerOnceWithTheDialogHidden)
{
    // Yes by the buttons: highlight, then select releases it at (-1, -1).
    uiManager.processButton(4);
    uiManager.processButton(16);
    // The handler already sees the dialog hidden, so hiding happens before the close event.
    ASSERT_EQ(owner.answers, std::vector<int>({1}));
    EXPECT_EQ(owner.cullModes, std::vector<int>({CullingMode::ALWAYS}));
    EXPECT_EQ(dialog->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(dialog->result, 1);
    // The UI manager keeps the dialog's scene and masks until the owner resets them.
    EXPECT_EQ(uiManager.activeUIScene, dialog);
    EXPECT_EQ(uiManager.nextMask, 4u);
    EXPECT_EQ(uiManager.prevMask, 8u);
    EXPECT_EQ(uiManager.selectMask, 16u);

    // No by touch, then cancel from the owner.
    dialog->setAsActive(uiManager, false);
    dialog->noButton->onPress(150, 90);
    dialog->noButton->onRelease(150, 90);
    // Cancel comes from the owner directly, not from a button, and gives result 3.
    dialog->onCancelButton(UIEventArgs());
    EXPECT_EQ(owner.answers, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(dialog->result, 3);
}

TEST_F(DialogTest, AHandlerThatAsksAgainKeepsTheDialogShown)
{
    // onClose will call setAsActive again while the close event is still running.
    owner.reopenWith = &uiManager;
    dialog->yesButton->onPress(50, 90);
    dialog->yesButton->onRelease(50, 90);
    ASSERT_EQ(owner.answers, std::vector<int>({1}));
    // Shown again by the handler, and still the scene that takes touches.
    EXPECT_EQ(dialog->cullMode, CullingMode::NEVER);
    EXPECT_EQ(uiManager.activeUIScene, dialog);
    // Reactivating from the handler also clears the highlight index.
    EXPECT_EQ(dialog->buttonContainer->currentIndex, -1);
}

TEST(KeyboardButtonTest, ImagesFollowTheKeyAndTheCharacterIsKept)
{
    GameRun run(logicOnly());
    SceneManager scene;
    // The keyboard sheet provides every key picture the cases ask for.
    scene.addSceneInfo("keyboard");

    struct Case {
        char character;
        const char* key;
    };
    // Letters of either case map to the lowercase key name, '_' maps to "dash", and digits map to
    // themselves.
    const Case cases[] = {{'Q', "q"}, {'q', "q"}, {'_', "dash"}, {'M', "m"}, {'7', "7"}};
    for (const Case& c : cases) {
        // With true as the third argument the key gets a highlight picture, which the assertion
        // below needs; with false it has none.
        KeyboardButtonPtr key = KeyboardButton::create(scene, "keyboard/", true, c.character);
        EXPECT_EQ(KeyboardButton::keyName(c.character), c.key);
        EXPECT_EQ(key->character, c.character);
        EXPECT_STREQ(key->getType().getName(), "Tolvane.KeyboardButton");
        EXPECT_TRUE(key->getType().isDerived(UIBase::RuntimeType));
        EXPECT_EQ(key->getSharedPointer(), key);
        ASSERT_TRUE(key->releasedGeo && key->pressedGeo && key->highlightGeo);
    }

    // 'Q' and 'q' show the same picture: the sheet's record of keyboard/q_up.png.
    KeyboardButtonPtr upper = KeyboardButton::create(scene, "keyboard/", false, 'Q');
    KeyboardButtonPtr lower = KeyboardButton::create(scene, "keyboard/", false, 'q');
    for (const KeyboardButtonPtr& key : {upper, lower}) {
        EXPECT_TRUE(showsSprite(key->releasedGeo, scene, "keyboard/q_up.png"));
        EXPECT_TRUE(showsSprite(key->pressedGeo, scene, "keyboard/q_down.png"));
        // Guards against a match that would accept any key's picture.
        EXPECT_FALSE(showsSprite(key->releasedGeo, scene, "keyboard/w_up.png"));
        EXPECT_FALSE(key->highlightGeo);
    }
    KeyboardButtonPtr dash = KeyboardButton::create(scene, "keyboard/", false, '_');
    EXPECT_TRUE(showsSprite(dash->releasedGeo, scene, "keyboard/dash_up.png"));
    SpriteInfo info;
    // The sheet has records for the dash and for keys at both ends of the alphabet, in both
    // states.
    for (const char* name :
         {"keyboard/dash_up.png", "keyboard/dash_down.png", "keyboard/a_up.png", "keyboard/z_down.png"}) {
        EXPECT_TRUE(scene.findSpriteInfo(name, info)) << name;
    }
}

TEST(KeyboardButtonTest, HighlightAndSelectReachTheNamingScreensHandler)
{
    GameRun run(logicOnly());
    SceneManager scene;
    scene.addSceneInfo("keyboard");
    KeyboardButtonPtr key = KeyboardButton::create(scene, "keyboard/", false, 'Q');

    struct Screen {
        std::vector<bool> highlights;
        std::vector<UIEventArgs> releases;
        void onHighlight(bool on) { highlights.push_back(on); }
        void onRelease(const UIEventArgs& args) { releases.push_back(args); }
    } screen;
    key->highlightEvent += new Event<void, bool>::MethodDelegate<Screen>(&screen, &Screen::onHighlight);
    key->releaseEvent += new UIBase::UIEvent::MethodDelegate<Screen>(&screen, &Screen::onRelease);

    UIManager uiManager;
    NodePtr keyboard(new Node());
    keyboard->addChild(key);
    uiManager.setActiveUIScene(keyboard, false);
    UIContainerPtr keys(new UIContainer(1));
    keys->addUI(key);
    // The container holding only this key is the one the direction keys move through.
    uiManager.setActiveHighlightContainer(keys);

    // No highlight picture: nothing to show, but the event still says true.
    uiManager.processButton(2);
    EXPECT_EQ(screen.highlights, std::vector<bool>({true}));
    // Still only the released and pressed pictures: no highlight child was added.
    EXPECT_EQ(key->getQuantity(), 2);

    // Select releases the highlighted key.
    uiManager.processButton(16);
    ASSERT_EQ(screen.releases.size(), 1u);
    // A select carries no touch point, so the release arrives at (-1, -1).
    EXPECT_EQ(screen.releases[0].x, -1);
    EXPECT_EQ(screen.releases[0].y, -1);
    ASSERT_NE(screen.releases[0].sender, nullptr);
    // The sender is how the screen learns which character was chosen.
    KeyboardButton* sender = dynamic_cast<KeyboardButton*>(screen.releases[0].sender);
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->character, 'Q');
}

} // namespace
