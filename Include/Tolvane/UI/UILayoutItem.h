#ifndef TOLVANE_UILAYOUTITEM_H
#define TOLVANE_UILAYOUTITEM_H

#include <string>

namespace Tolvane {

// One shown element of a 2D scene as UIManager::describeLayout reports it, in
// screen pixels (x from the left, y up from the bottom).
struct UILayoutItem {
    enum Kind { WIDGET, TEXT, IMAGE };

    Kind kind = IMAGE;
    // A widget's or image's sprite name, a text's words; else the node's own name
    // or type.
    std::string name;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    // Texts only: the box the lines are laid out in and the room they take.
    int boxWidth = 0;
    int boxHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;
};

} // namespace Tolvane

#endif
