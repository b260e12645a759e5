#ifndef TOLVANE_SHOWN_H
#define TOLVANE_SHOWN_H

// Showing and hiding scene nodes through their culling mode: a shown node is never
// culled, a hidden one always.

#include <Tolvane/Scene/Spatial.h>

namespace Tolvane {

// Shows or hides the node; nothing for an empty pointer.
inline void setShown(const SpatialPtr& node, bool shown)
{
    if (node) {
        node->cullMode = shown ? CullingMode::NEVER : CullingMode::ALWAYS;
    }
}

// False for a null node.
inline bool isShown(const Spatial* node)
{
    return node != nullptr && node->cullMode == CullingMode::NEVER;
}

} // namespace Tolvane

#endif
