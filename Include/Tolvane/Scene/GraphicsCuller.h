#ifndef TOLVANE_GRAPHICSCULLER_H
#define TOLVANE_GRAPHICSCULLER_H

#include <Tolvane/Scene/Spatial.h>

#include <vector>

namespace Tolvane {

class Geometry;

// Collects the drawable leaves of one tree in draw order.  Geometries sharing the
// texture of unit 0 (by identity) stand together; groups keep the order of their
// first member, members their insertion order.  The list keeps its storage from
// frame to frame.
class GraphicsCuller {
public:
    GraphicsCuller() = default;

    // Empties the list and walks root (not null).
    void computeVisible(SpatialPtr root);
    // Places a geometry after the last entry with the same unit-0 texture, or at the
    // end.  Anything but a geometry is ignored.
    void insert(Spatial* spatial);
    // No range check.
    Geometry* getVisible(int index) const;
    int getQuantity() const { return static_cast<int>(visible.size()); }

    std::vector<Spatial*> visible; // not owning
};

} // namespace Tolvane

#endif
