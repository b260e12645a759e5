#ifndef TOLVANE_RESOURCEIDENTIFIER_H
#define TOLVANE_RESOURCEIDENTIFIER_H

#include <cstdint>

namespace Tolvane {

// A renderer back end's handle of its copy of a resource.  The back end's bind
// operation creates it and its release operation deletes it.
struct ResourceIdentifier {
    uint32_t objectName = 0; // the graphics library's name of the copy
    uint32_t byteCount = 0;  // bytes handed to the library for it
};

} // namespace Tolvane

#endif
