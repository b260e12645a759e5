#ifndef PLATFORM_CLAYOUTPROBE_H
#define PLATFORM_CLAYOUTPROBE_H

#include <functional>
#include <string>
#include <vector>

// One thing the last frame showed in its 2D layer, in screen pixels (x from the
// left, y up from the bottom).
struct tLayoutItem {
    std::string kind; // "widget", "text" or "image"
    std::string name; // the picture's name, a text's words, else the node's type
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    // A text's box and the room its laid-out lines take; 0 for other kinds.
    int boxWidth = 0;
    int boxHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;
};

// The 2D layout of the frame last drawn, for a host that checks what its screens
// show: the application registers a reporter, the host asks it between frames.
// Main thread only.
class CLayoutProbe {
public:
    // Fills the list; false when there is no drawn frame to describe.
    typedef std::function<bool(std::vector<tLayoutItem>&)> Reporter;

    // An empty reporter removes the one registered.
    static void SetReporter(Reporter reporter);
    // False without a reporter or when the reporter has nothing to describe.
    static bool Report(std::vector<tLayoutItem>& items);

private:
    CLayoutProbe() = delete;
};

#endif
