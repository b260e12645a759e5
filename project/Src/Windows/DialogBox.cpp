/*
 * Builds the yes/no dialog from the "menu" sheet and turns button releases into a stored result
 * that onClose reports. initialize fills the node, and setAsActive hands its buttons to the UI
 * manager. Each answer handler sets result before onClose hides the node and raises closeEvent.
 * Highlight changes on either button are relayed through highlightEvent.
 */
#include "Windows/DialogBox.h"

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/UIManager.h>

namespace Tolvane {

namespace {

typedef UIBase::UIEvent::MethodDelegate<DialogBox> UICallback;
typedef UIBase::BoolEvent::MethodDelegate<DialogBox> HighlightCallback;

} // namespace

DialogBox::DialogBox() : result(DialogEventArgs::NONE)
{
    initialize();
}

DialogBox::~DialogBox() = default;

void DialogBox::initialize()
{
    // Reset so a rebuilt dialog reports NONE until an answer arrives.
    result = DialogEventArgs::NONE;
    // Only for building: the sprites keep their textures.
    SceneManager scene;
    scene.addSceneInfo("menu");

    addChild(scene.getSprite("menu/dialog_pop_up.png", PixelFormat::RGBA4444));

    yesButton = Button::create(scene, "menu/yes", true);
    yesButton->releaseEvent += new UICallback(this, &DialogBox::onYesButton);
    // Both buttons send highlight changes to one handler, which forwards them unchanged.
    yesButton->highlightEvent += new HighlightCallback(this, &DialogBox::onHighlightButton);
    addChild(yesButton);

    noButton = Button::create(scene, "menu/no", true);
    noButton->releaseEvent += new UICallback(this, &DialogBox::onNoButton);
    noButton->highlightEvent += new HighlightCallback(this, &DialogBox::onHighlightButton);
    addChild(noButton);

    // Yes is added first, so it holds container index 0 and no holds index 1.
    buttonContainer.reset(new UIContainer(2));
    buttonContainer->addUI(yesButton);
    buttonContainer->addUI(noButton);
}

void DialogBox::setAsActive(UIManager& uiManager, bool hidePrevious)
{
    // Reset on every showing, so the container does not keep the index left by the last answer.
    buttonContainer->currentIndex = -1;
    uiManager.setActiveUIScene(getSharedPointer(), hidePrevious);
    uiManager.setActiveHighlightContainer(buttonContainer);
    uiManager.nextMask = NEXT_MASK;
    uiManager.prevMask = PREVIOUS_MASK;
    uiManager.selectMask = SELECT_MASK;
}

void DialogBox::onYesButton(const UIEventArgs&)
{
    result = DialogEventArgs::YES;
    onClose();
}

void DialogBox::onNoButton(const UIEventArgs&)
{
    result = DialogEventArgs::NO;
    onClose();
}

void DialogBox::onCancelButton(const UIEventArgs&)
{
    result = DialogEventArgs::CANCEL;
    onClose();
}

void DialogBox::onClose()
{
    // Hidden first, so that a handler may show the dialog again.
    cullMode = CullingMode::ALWAYS;
    closeEvent(DialogEventArgs(result));
}

void DialogBox::onHighlightButton(bool highlighted)
{
    highlightEvent(highlighted);
}

} // namespace Tolvane
