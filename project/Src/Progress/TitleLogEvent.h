#ifndef SNORVEL_TITLELOGEVENT_H
#define SNORVEL_TITLELOGEVENT_H

#include "Progress/LogEvent.h"

namespace Tolvane {

// The title as a whole: its start record carries the title's metadata; its end
// record says 3 when the title was abandoned, else 1.
class TitleLogEvent : public LogEvent {
public:
    TitleLogEvent();
    ~TitleLogEvent() override;

protected:
    void onEnter() override;
    void onExit(ExitReason::Type reason) override;
};

} // namespace Tolvane

#endif
