/*
 * Keeps child spatials in slots, where a removed child leaves an empty slot that a later addChild
 * reuses, so the indices of other children stay stable. Attaching sets the child's parent and
 * marks its world data stale. Detaching clears the parent only while it still points here. The
 * world update, bound, culling and render-state passes each walk the slots in order and skip empty
 * ones.
 */
#include <Tolvane/Scene/Node.h>

#include <Tolvane/Foundation/Debug.h>

namespace Tolvane {

Node::Node() = default;

Node::~Node()
{
    removeAllChildren();
}

// A spatial attached elsewhere since (reported by adopt) keeps its newer parent
// when this node lets go of it.
void Node::release(Spatial& child)
{
    if (child.parent == this) {
        child.parent = nullptr;
    }
}

void Node::adopt(const SpatialPtr& child)
{
    Debug::assertion(child->parent == nullptr, "Child already attached to a parent node");
    child->parent = this;
    child->setWorldCurrent(false);
}

int Node::addChild(SpatialPtr child)
{
    Debug::assertion(child != nullptr, "Cannot attach a null value");
    if (!child) {
        return -1;
    }
    adopt(child);
    // Reuses the first empty slot: with slots a, empty, c, the new child goes to index 1 and 1 is
    // returned.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]) {
            children[i] = child;
            return static_cast<int>(i);
        }
    }
    children.push_back(child);
    return static_cast<int>(children.size()) - 1;
}

void Node::setChild(SpatialPtr child, int index)
{
    Debug::assertion(index >= 0, "Child index out of range");
    if (index < 0) {
        return;
    }
    // A null child just empties the slot, releasing the child that held it.
    if (child) {
        adopt(child);
    }
    const std::size_t i = static_cast<std::size_t>(index);
    if (i < children.size()) {
        // A different occupant is released before it is replaced; the same child set again stays
        // attached.
        if (children[i] && children[i] != child) {
            release(*children[i]);
        }
    } else {
        // An index past the end grows the vector with empty slots; index 5 with three children
        // leaves slots 3 and 4 empty.
        children.resize(i + 1);
    }
    children[i] = child;
}

void Node::removeChild(SpatialPtr child)
{
    if (!child) {
        return;
    }
    for (SpatialPtr& slot : children) {
        if (slot == child) {
            release(*slot);
            // Only the first matching slot is emptied, and the vector keeps its size, so the
            // indices of the other children stay valid.
            slot.reset();
            return;
        }
    }
}

void Node::removeAllChildren()
{
    for (SpatialPtr& slot : children) {
        if (slot) {
            release(*slot);
        }
    }
    // Unlike removeChild, this drops the slots as well, so the next addChild starts again at index
    // 0.
    children.clear();
}

SpatialPtr Node::getChild(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
        return SpatialPtr();
    }
    return children[static_cast<std::size_t>(index)];
}

void Node::setWorldCurrent(bool current)
{
    Spatial::setWorldCurrent(current);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]) {
            children[i]->setWorldCurrent(current);
        }
    }
}

void Node::updateWorld(unsigned int now)
{
    Spatial::updateWorld(now);
    // The count is read afresh each step: a child appended meanwhile is visited, a
    // removed one leaves an empty slot.  The local copy keeps a child alive while
    // its own controllers detach it.
    for (std::size_t i = 0; i < children.size(); ++i) {
        SpatialPtr child = children[i];
        if (child) {
            child->update(now);
        }
    }
}

void Node::updateWorldBound()
{
    if (boundCurrent) {
        return;
    }
    // The first non-empty child's bound is copied rather than grown into, so the stale world bound
    // never leaks in; with no children the bound is left as it was but still marked current.
    bool first = true;
    for (const SpatialPtr& child : children) {
        if (!child) {
            continue;
        }
        if (first) {
            worldBound->copyData(child->worldBound);
            first = false;
        } else {
            worldBound->growToContain(child->worldBound);
        }
    }
    boundCurrent = true;
}

void Node::getVisibleSet(GraphicsCuller& culler, bool noCull)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]) {
            children[i]->onGetVisibleSet(culler, noCull);
        }
    }
}

void Node::getAudibleSet(AudioCuller& culler, bool noCull)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]) {
            children[i]->onGetAudibleSet(culler, noCull);
        }
    }
}

void Node::updateRenderStatesRecursive(StateStacks& stateStacks, LightList& lightList)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A local copy, as in updateWorld, holds the child for the length of its own call.
        SpatialPtr child = children[i];
        if (child) {
            child->updateRenderStates(stateStacks, lightList);
        }
    }
}

} // namespace Tolvane
