#ifndef SNORVEL_SEGMENTINFO_H
#define SNORVEL_SEGMENTINFO_H

namespace Tolvane {

// Where one segment's samples lie in its line's point list.
struct SegmentInfo {
    int firstIndex = 0;
    int lastIndex = 0;
    int middleIndex = 0; // (first + last) / 2, toward zero
};

} // namespace Tolvane

#endif
