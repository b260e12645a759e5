#ifndef TOLVANE_NODE_H
#define TOLVANE_NODE_H

#include <Tolvane/Scene/Spatial.h>

#include <vector>

namespace Tolvane {

class Node;
typedef boost::shared_ptr<Node> NodePtr;

// Interior element of the scene tree: an ordered list of child slots.  Removing a
// child empties its slot and leaves every other child at its index; addChild fills
// the lowest empty slot first.  Walks go by index from slot 0 and skip empty slots.
class Node : public Spatial {
    TOLVANE_RTTI(Node, Spatial)
public:
    Node();
    // Children that other owners still hold survive as roots.
    ~Node() override;

    // The slot index, or -1 for a null child (refused).  A child that already has a
    // parent is reported and attached anyway; callers detach it first.
    int addChild(SpatialPtr child);
    // Puts child (or null) into slot index, growing the list with empty slots.  A
    // negative index is refused.
    void setChild(SpatialPtr child, int index);
    // Empties the first slot holding child; unknown or null children are ignored.
    void removeChild(SpatialPtr child);
    void removeAllChildren();
    // Null for an empty slot or an index outside the slots.
    SpatialPtr getChild(int index) const;
    int getQuantity() const { return static_cast<int>(children.size()); }

    void setWorldCurrent(bool current) override;
    void updateWorld(unsigned int now) override;
    void updateWorldBound() override;
    void getVisibleSet(GraphicsCuller& culler, bool noCull) override;
    void getAudibleSet(AudioCuller& culler, bool noCull) override;
    void updateRenderStatesRecursive(StateStacks& stateStacks, LightList& lightList) override;

    std::vector<SpatialPtr> children;

private:
    void adopt(const SpatialPtr& child);
    void release(Spatial& child);
};

} // namespace Tolvane

#endif
