#ifndef TOLVANE_RADIOBOXCONTAINER_H
#define TOLVANE_RADIOBOXCONTAINER_H

#include <Tolvane/UI/UIContainer.h>

namespace Tolvane {

class Radiobox;
class RadioboxContainer;
typedef boost::shared_ptr<RadioboxContainer> RadioboxContainerPtr;

// A group of radio boxes with one active member at most.
class RadioboxContainer : public UIContainer {
    TOLVANE_RTTI(RadioboxContainer, UIContainer)
public:
    RadioboxContainer();
    ~RadioboxContainer() override;

    void addRadiobox(boost::shared_ptr<Radiobox> radiobox);
    // Unselects the active member (even when it is `radiobox`), then activates it.
    void setActiveRadiobox(Radiobox* radiobox);
    Radiobox* getActiveRadiobox() const { return activeRadiobox; }
    // Index among all items of the first selected radio box, or -1.
    int getActiveRadioboxIndex() const;
    void deselectAll();

    Radiobox* activeRadiobox = nullptr; // not owned
};

} // namespace Tolvane

#endif
