#ifndef TOLVANE_LISTCONTAINER_H
#define TOLVANE_LISTCONTAINER_H

#include <Tolvane/UI/UIContainer.h>

namespace Tolvane {

class ListContainer;
typedef boost::shared_ptr<ListContainer> ListContainerPtr;

// A container showing its items in a fixed number of slots in a row or a column,
// scrolling them through the slots as the current entry moves past the first or
// last visible one; circular when `wrap` is set.  Slot k (from 1) stands
// k * spacing pixels from the list node: right for HORIZONTAL, down for VERTICAL.
// Add the list node (getListNode) to a UI scene to show the list.
class ListContainer : public UIContainer {
    TOLVANE_RTTI(ListContainer, UIContainer)
public:
    enum Type { HORIZONTAL = 0, VERTICAL = 1 };

    ListContainer(Type type, int slotCount, int spacing, Vector3<tFixed> position, bool wrap);
    ~ListContainer() override;

    void setSlot(int slot, NodePtr item);
    void onAdd() override;
    void scrollUp(int n);
    void scrollDown(int n);
    void iterateNext() override;
    void iteratePrevious() override;
    // Index of the item in the last slot.
    int getBottom() const;
    // -1 for a wrapping list; 1 at the start (or when everything fits), 0 at the end.
    float getDistanceToBottom() const;
    // Releases the list node; the list shows nothing afterwards.
    void clear();

    NodePtr getListNode() const { return listNode; }

    NodePtr listNode;
    Type type;
    int slotCount;
    int spacing;
    int top = 0;
    bool wrap;

private:
    void refill();
    // More items than slots: only then is there anything to scroll.
    bool canScroll() const;
};

} // namespace Tolvane

#endif
