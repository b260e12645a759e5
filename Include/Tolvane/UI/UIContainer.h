#ifndef TOLVANE_UICONTAINER_H
#define TOLVANE_UICONTAINER_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/UIBase.h>

#include <vector>

namespace Tolvane {

class UIContainer;
typedef boost::shared_ptr<UIContainer> UIContainerPtr;

// An ordered list of nodes (usually widgets) that live elsewhere in a UI scene,
// with a current position that wraps at both ends.  -1 means no current entry.
class UIContainer : public Object {
    TOLVANE_RTTI(UIContainer, Object)
public:
    explicit UIContainer(int capacity);
    ~UIContainer() override;

    // Appends (a null node is ignored), then onAdd().  currentIndex is unchanged.
    void addUI(NodePtr node);
    // Erases the first entry holding node; an entry before the current one keeps
    // the same entry current.
    void removeUI(NodePtr node);

    // Forward: back to 0 once the index reaches or passes the count.
    virtual void iterateNext();
    // Back: to the last entry below 0.
    virtual void iteratePrevious();
    // Called after every append.
    virtual void onAdd();

    // The current entry when it is a widget, else null.
    UIBasePtr getCurrent() const;
    NodePtr getCurrentNode() const;
    NodePtr getNodeAtIndex(int index) const;
    int getCount() const { return static_cast<int>(items.size()); }

    std::vector<NodePtr> items;
    int currentIndex = -1;
};

} // namespace Tolvane

#endif
