/*
 * Groups radioboxes and remembers the one it last made active in activeRadiobox, unselecting it
 * before activating another. getActiveRadioboxIndex reads each box's own selected flag, not that
 * pointer.
 */
#include <Tolvane/UI/RadioboxContainer.h>

#include <Tolvane/UI/Radiobox.h>

namespace Tolvane {

RadioboxContainer::RadioboxContainer() : UIContainer(0) {}

RadioboxContainer::~RadioboxContainer()
{
    // Members that outlive the group must not call back into it.
    for (const NodePtr& item : items) {
        Radiobox* box = typeCast<Radiobox>(item.get());
        if (box != nullptr && box->group == this) {
            box->setGroup(nullptr);
        }
    }
}

void RadioboxContainer::addRadiobox(boost::shared_ptr<Radiobox> radiobox)
{
    if (!radiobox) {
        return;
    }
    addUI(radiobox);
    // Null boxes are ignored; the group pointer is set after the box joins the items.
    radiobox->setGroup(this);
}

void RadioboxContainer::setActiveRadiobox(Radiobox* radiobox)
{
    // Passing the active box again unselects and then reactivates it, raising activeEvent with
    // false and then true.
    if (activeRadiobox != nullptr) {
        activeRadiobox->unselect();
    }
    activeRadiobox = radiobox;
    if (radiobox != nullptr) {
        radiobox->activate();
    }
}

int RadioboxContainer::getActiveRadioboxIndex() const
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Radiobox* box = typeCast<Radiobox>(items[i].get());
        if (box != nullptr && box->selected) {
            return static_cast<int>(i);
        }
    }
    // -1 when no box is selected.
    return -1;
}

void RadioboxContainer::deselectAll()
{
    if (activeRadiobox != nullptr) {
        activeRadiobox->unselect();
    }
    activeRadiobox = nullptr;
}

} // namespace Tolvane
