/*
 * Shows slotCount of its items at once, in slot nodes under listNode, with top as the index of the
 * first visible item. Scrolling moves top, either clamping it or wrapping it round the item count,
 * and refill then puts the visible items back into the slots. Iteration scrolls whenever the
 * current index leaves the window.
 */
#include <Tolvane/UI/ListContainer.h>

namespace Tolvane {

ListContainer::ListContainer(Type type, int slotCount, int spacing, Vector3<tFixed> position, bool wrap)
    : UIContainer(0), listNode(new Node()), type(type), slotCount(slotCount < 0 ? 0 : slotCount), spacing(spacing),
      wrap(wrap)
{
    listNode->setPosition(position);
    // Slots start one spacing away from position; vertical lists grow downwards along negative y.
    for (int k = 1; k <= this->slotCount; ++k) {
        NodePtr slot(new Node());
        if (type == VERTICAL) {
            slot->setPosition(Vector3<tFixed>(tFixed(0), tFixed(-k * spacing), tFixed(0)));
        } else {
            slot->setPosition(Vector3<tFixed>(tFixed(k * spacing), tFixed(0), tFixed(0)));
        }
        listNode->addChild(slot);
    }
}

ListContainer::~ListContainer() = default;

void ListContainer::setSlot(int slot, NodePtr item)
{
    if (!listNode || !item) {
        return;
    }
    NodePtr slotNode = typeCast<Node>(listNode->getChild(slot));
    if (!slotNode) {
        return;
    }
    // The item's old holder is emptied entirely, so moving an item between slots leaves the old
    // slot empty.
    if (item->parent != nullptr) {
        Node* holder = typeCast<Node>(item->parent);
        if (holder != nullptr) {
            holder->removeAllChildren();
        }
    }
    slotNode->removeAllChildren();
    slotNode->addChild(item);
}

void ListContainer::onAdd()
{
    const int count = static_cast<int>(items.size());
    // Only the first slotCount items get a slot as they are added; later ones appear by scrolling.
    if (count <= slotCount) {
        setSlot(count - 1, items.back());
    }
}

bool ListContainer::canScroll() const
{
    return static_cast<int>(items.size()) > slotCount && slotCount > 0;
}

void ListContainer::refill()
{
    const int count = static_cast<int>(items.size());
    if (count == 0) {
        return;
    }
    int a = top;
    for (int i = 0; i < slotCount; ++i) {
        // Past the last item the walk wraps to 0 and goes on from 1: count 5, top 3 and four slots
        // show 3, 4, 0, 1.
        setSlot(i, items[static_cast<std::size_t>(a == count ? 0 : a)]);
        a = a == count ? 1 : a + 1;
    }
}

void ListContainer::scrollUp(int n)
{
    const int count = static_cast<int>(items.size());
    if (!canScroll()) {
        return;
    }
    if (!wrap) {
        if (top + slotCount == count) {
            return;
        }
        top += n;
        // e.g. count 10, four slots, top 5 and n 3: top becomes 8 and is clamped to 6.
        if (top > count - slotCount) {
            top = count - slotCount;
        }
    } else {
        top += n;
        if (top >= count) {
            top -= count;
        }
    }
    refill();
}

void ListContainer::scrollDown(int n)
{
    const int count = static_cast<int>(items.size());
    if (!canScroll()) {
        return;
    }
    if (!wrap) {
        if (top == 0) {
            return;
        }
        top -= n;
        if (top < 0) {
            top = 0;
        }
    } else {
        top -= n;
        if (top < 0) {
            top += count;
        }
    }
    refill();
}

int ListContainer::getBottom() const
{
    const int count = static_cast<int>(items.size());
    // The last visible index, wrapped once: top 8, four slots and count 10 give 1.
    int bottom = top + slotCount - 1;
    if (bottom >= count) {
        bottom -= count;
    }
    return bottom;
}

void ListContainer::iterateNext()
{
    const int count = static_cast<int>(items.size());
    // The first step only picks top, without scrolling.
    if (currentIndex < 0) {
        currentIndex = top;
        return;
    }
    // Without wrap the last item is the end; at the bottom of the window the list scrolls first so
    // the next item is visible.
    if (wrap || currentIndex < count - 1) {
        if (currentIndex == getBottom()) {
            scrollUp(1);
        }
        UIContainer::iterateNext();
    }
}

void ListContainer::iteratePrevious()
{
    if (currentIndex < 0) {
        // The first step backwards picks the last visible item.
        currentIndex = getBottom();
        return;
    }
    if (!wrap && currentIndex == 0) {
        return;
    }
    if (currentIndex == top) {
        scrollDown(1);
    }
    UIContainer::iteratePrevious();
}

float ListContainer::getDistanceToBottom() const
{
    if (wrap) {
        return -1.0f;
    }
    const int hidden = static_cast<int>(items.size()) - slotCount;
    if (hidden <= 0) {
        return 1.0f;
    }
    // 1 at the start and 0 once the last item shows, e.g. count 10, four slots and top 3 give 0.5;
    // -1 means the list wraps.
    return 1.0f - static_cast<float>(top) / static_cast<float>(hidden);
}

void ListContainer::clear()
{
    // After this, setSlot does nothing.
    listNode.reset();
}

} // namespace Tolvane
