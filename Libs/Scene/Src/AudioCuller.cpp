/*
 * Rebuilds the audible list from scratch on each call by letting the root walk its subtree; a null
 * root leaves the list empty.
 */
#include <Tolvane/Scene/AudioCuller.h>

namespace Tolvane {

void AudioCuller::computeAudible(SpatialPtr root)
{
    audible.clear();
    if (root) {
        root->onGetAudibleSet(*this, false);
    }
}

} // namespace Tolvane
