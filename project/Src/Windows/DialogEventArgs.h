#ifndef SNORVEL_DIALOGEVENTARGS_H
#define SNORVEL_DIALOGEVENTARGS_H

namespace Tolvane {

// The answer a DialogBox reports: valid during the call only.
struct DialogEventArgs {
    enum Result { NONE = 0, YES = 1, NO = 2, CANCEL = 3 };

    int result = NONE;

    DialogEventArgs() = default;
    explicit DialogEventArgs(int result) : result(result) {}
};

} // namespace Tolvane

#endif
