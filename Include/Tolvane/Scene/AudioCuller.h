#ifndef TOLVANE_AUDIOCULLER_H
#define TOLVANE_AUDIOCULLER_H

#include <Tolvane/Scene/Spatial.h>

#include <vector>

namespace Tolvane {

// Collects the sound emitters of one tree, depth first in child-slot order.
class AudioCuller {
public:
    AudioCuller() = default;

    // Empties the set and walks root (not null).
    void computeAudible(SpatialPtr root);
    void insert(Spatial* spatial) { audible.push_back(spatial); }
    // No range check.
    Spatial* getAudible(int index) const { return audible[static_cast<std::size_t>(index)]; }
    int getQuantity() const { return static_cast<int>(audible.size()); }

    std::vector<Spatial*> audible; // not owning
};

} // namespace Tolvane

#endif
