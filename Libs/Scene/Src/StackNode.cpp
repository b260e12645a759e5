/*
 * Keeps a stack of spatials and shows only the top one as child 0: push detaches the new spatial
 * from any previous Node parent and puts it in slot 0, pop shows the one beneath or removes the
 * child once the stack is empty.
 */
#include <Tolvane/Scene/StackNode.h>

#include <Tolvane/Foundation/Debug.h>

namespace Tolvane {

StackNode::StackNode() = default;

StackNode::~StackNode()
{
    stack.clear();
}

void StackNode::push(SpatialPtr spatial)
{
    Debug::assertion(spatial != nullptr, "Cannot attach a null value");
    if (!spatial) {
        return;
    }
    stack.push_back(spatial);
    if (Node* oldParent = typeCast<Node>(spatial->parent)) {
        oldParent->removeChild(spatial);
    }
    setChild(spatial, 0);
}

void StackNode::pop()
{
    if (stack.empty()) {
        return;
    }
    stack.pop_back();
    if (stack.empty()) {
        removeChild(getChild(0));
    } else {
        setChild(stack.back(), 0);
    }
}

SpatialPtr StackNode::top() const
{
    return stack.empty() ? SpatialPtr() : stack.back();
}

} // namespace Tolvane
