#ifndef SNORVEL_LOGEVENT_H
#define SNORVEL_LOGEVENT_H

#include "Progress/ExitReason.h"

namespace Tolvane {

// A usage-log event: a start record when it opens, one end record when it closes.
// Subclasses open in their constructor and close with Abandoned in their destructor.
class LogEvent {
public:
    // True between the start record and the end record.
    bool entered;

    virtual ~LogEvent();

    // Opens a closed event (appends the start record); an open event stays as it is.
    void enter();
    // Closes an open event (appends the end record); a closed event stays as it is.
    void exit(ExitReason::Type reason);

protected:
    LogEvent();

    virtual void onEnter() = 0;
    virtual void onExit(ExitReason::Type reason) = 0;
};

// Closes a held event as completed and lets it go; nothing for an empty pointer.
template <class EventPointer>
void completeAndRelease(EventPointer& event)
{
    if (event) {
        event->exit(ExitReason::Completed);
        event.reset();
    }
}

} // namespace Tolvane

#endif
