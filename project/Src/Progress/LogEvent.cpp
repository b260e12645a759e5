/*
 * Guards the start and end hooks with entered, so repeated enter or exit calls write no duplicate
 * records.
 */
#include "Progress/LogEvent.h"

namespace Tolvane {

LogEvent::LogEvent() : entered(false) {}

LogEvent::~LogEvent() {}

void LogEvent::enter()
{
    if (!entered) {
        onEnter();
        entered = true;
    }
}

void LogEvent::exit(ExitReason::Type reason)
{
    if (entered) {
        onExit(reason);
        entered = false;
    }
}

} // namespace Tolvane
