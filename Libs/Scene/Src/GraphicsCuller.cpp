/*
 * Collects the geometry reachable from a root into a list in which geometries sharing a unit-0
 * texture sit next to each other.
 */
#include <Tolvane/Scene/GraphicsCuller.h>

#include <Tolvane/Scene/Geometry.h>

namespace Tolvane {

void GraphicsCuller::computeVisible(SpatialPtr root)
{
    visible.clear(); // keeps the storage
    if (root) {
        root->onGetVisibleSet(*this, false);
    }
}

void GraphicsCuller::insert(Spatial* spatial)
{
    Geometry* geometry = typeCast<Geometry>(spatial);
    if (geometry == nullptr) {
        return;
    }
    const Texture* key = geometry->textures[0].get();
    // Searches from the back for the last entry with the same unit-0 texture and inserts after it;
    // with textures A,B,A a new A lands at index 3, and with no match it is appended.
    for (std::size_t i = visible.size(); i-- > 0;) {
        if (static_cast<Geometry*>(visible[i])->textures[0].get() == key) {
            visible.insert(visible.begin() + static_cast<std::ptrdiff_t>(i) + 1, spatial);
            return;
        }
    }
    visible.push_back(spatial);
}

Geometry* GraphicsCuller::getVisible(int index) const
{
    return static_cast<Geometry*>(visible[static_cast<std::size_t>(index)]);
}

} // namespace Tolvane
