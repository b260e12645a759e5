#ifndef TOLVANE_ATTACHMENTRECORD_H
#define TOLVANE_ATTACHMENTRECORD_H

#include <Tolvane/Mathematics/Matrix.h>
#include <Tolvane/Scene/Node.h>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

// A node that follows one bone of a skinned model, with an offset in the bone's frame.
struct AttachmentRecord {
    int32_t boneIndex;
    NodePtr node;
    Matrix<tFixed> offset;
};

} // namespace Tolvane

#endif
