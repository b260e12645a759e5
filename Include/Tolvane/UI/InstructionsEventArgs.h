#ifndef TOLVANE_INSTRUCTIONSEVENTARGS_H
#define TOLVANE_INSTRUCTIONSEVENTARGS_H

namespace Tolvane {

// Argument of the UI manager's instruction event.
struct InstructionsEventArgs {
    enum { STARTED = 0, NEXT = 1, FINISHED = 2 };
    int type = STARTED;

    InstructionsEventArgs() = default;
    explicit InstructionsEventArgs(int type) : type(type) {}
};

} // namespace Tolvane

#endif
