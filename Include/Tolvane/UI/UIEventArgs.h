#ifndef TOLVANE_UIEVENTARGS_H
#define TOLVANE_UIEVENTARGS_H

namespace Tolvane {

class UIBase;

// Argument of a widget's press, release and roll-off events: the touch's screen
// point (x from the left, y up from the bottom of the 240-pixel screen), or -1, -1
// for a hardware-button selection; and the widget that raises the event.
struct UIEventArgs {
    int x = 0;
    int y = 0;
    UIBase* sender = nullptr;

    UIEventArgs() = default;
    UIEventArgs(int x, int y, UIBase* sender) : x(x), y(y), sender(sender) {}
};

} // namespace Tolvane

#endif
