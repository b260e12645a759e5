#ifndef TOLVANE_STACKNODE_H
#define TOLVANE_STACKNODE_H

#include <Tolvane/Scene/Node.h>

#include <vector>

namespace Tolvane {

// Shows the spatial pushed last, in child slot 0; the others wait detached.
class StackNode : public Node {
    TOLVANE_RTTI(StackNode, Node)
public:
    StackNode();
    ~StackNode() override;

    // Takes spatial from its parent node and shows it.  A null spatial is refused.
    void push(SpatialPtr spatial);
    // Drops the top and shows the one below (or nothing).  A popped spatial keeps
    // no parent.
    void pop();
    // Null when empty.
    SpatialPtr top() const;

    std::vector<SpatialPtr> stack; // last is the top
};

typedef boost::shared_ptr<StackNode> StackNodePtr;

} // namespace Tolvane

#endif
