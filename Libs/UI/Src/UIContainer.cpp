/*
 * An ordered list of nodes with a cursor, currentIndex, that UIManager steps through for button
 * highlighting and spoken instructions. The cursor wraps at both ends, and -1 or any other
 * out-of-range value reads as no current node.
 */
#include <Tolvane/UI/UIContainer.h>

namespace Tolvane {

UIContainer::UIContainer(int capacity)
{
    // Capacity only reserves storage; zero or a negative value reserves nothing.
    if (capacity > 0) {
        items.reserve(static_cast<std::size_t>(capacity));
    }
}

UIContainer::~UIContainer() = default;

void UIContainer::addUI(NodePtr node)
{
    if (!node) {
        return;
    }
    items.push_back(node);
    onAdd();
}

void UIContainer::removeUI(NodePtr node)
{
    // Only the first matching entry is removed. When it lay before the cursor, the cursor moves
    // back by one so it still points at the same node.
    std::size_t i = 0;
    while (i < items.size() && items[i] != node) {
        ++i;
    }
    if (i < items.size()) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (static_cast<int>(i) < currentIndex) {
        --currentIndex;
    }
}

void UIContainer::iterateNext()
{
    ++currentIndex;
    // Also wraps an index left beyond the end by a removal.
    if (currentIndex >= static_cast<int>(items.size())) {
        currentIndex = 0;
    }
}

void UIContainer::iteratePrevious()
{
    // From 0 this wraps to the last entry, and from -1 (nothing current) it goes there too. On an
    // empty list the result is -1.
    --currentIndex;
    if (currentIndex < 0) {
        currentIndex = static_cast<int>(items.size()) - 1;
    }
}

void UIContainer::onAdd() {}

NodePtr UIContainer::getNodeAtIndex(int index) const
{
    // An index outside the list gives a null pointer.
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return NodePtr();
    }
    return items[static_cast<std::size_t>(index)];
}

NodePtr UIContainer::getCurrentNode() const
{
    return getNodeAtIndex(currentIndex);
}

UIBasePtr UIContainer::getCurrent() const
{
    // Null when there is no current node or when it is not a UIBase.
    return typeCast<UIBase>(getCurrentNode());
}

} // namespace Tolvane
