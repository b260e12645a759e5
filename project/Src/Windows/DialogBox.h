#ifndef SNORVEL_DIALOGBOX_H
#define SNORVEL_DIALOGBOX_H

#include "Windows/DialogEventArgs.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIContainer.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class UIManager;

// The modal yes/no question box.  Children: the pop-up picture "menu/dialog_pop_up.png",
// then the yes and no buttons ("menu/yes", "menu/no"), all where the "menu" sprite
// sheet places them; the owner places, hides and adds the node.
//
// setAsActive() makes the dialog the UI manager's only touch scene, with its two
// buttons in the highlight container (right = next, left = previous, select).  An
// answer hides the dialog, then raises closeEvent (1 yes, 2 no, 3 cancel); the owner
// gives the UI manager back its own scene, container and masks.  The dialog plays no
// sound.  Built on the owner's loading thread, used on the main thread.
class DialogBox : public Node {
    TOLVANE_RTTI(DialogBox, Node)
public:
    DialogBox();
    ~DialogBox() override;

    DialogBox(const DialogBox&) = delete;
    DialogBox& operator=(const DialogBox&) = delete;

    // Builds the picture, the buttons and the container (called by the constructor).
    void initialize();
    // Shows the dialog modally; hidePrevious hides the scene that was active.
    void setAsActive(UIManager& uiManager, bool hidePrevious);

    void onYesButton(const UIEventArgs& args);
    void onNoButton(const UIEventArgs& args);
    // Not connected to any widget: for an owner closing without an answer.
    void onCancelButton(const UIEventArgs& args);
    // Hides the dialog, then raises closeEvent with `result`.
    void onClose();
    void onHighlightButton(bool highlighted);

    // The dialog's navigation masks: right, left, select.
    static constexpr uint32_t NEXT_MASK = 4;
    static constexpr uint32_t PREVIOUS_MASK = 8;
    static constexpr uint32_t SELECT_MASK = 16;

    Event<void, const DialogEventArgs&> closeEvent;
    Event<void, bool> highlightEvent;
    ButtonPtr noButton;
    ButtonPtr yesButton;
    UIContainerPtr buttonContainer;
    int result;
};

typedef boost::shared_ptr<DialogBox> DialogBoxPtr;

} // namespace Tolvane

#endif
