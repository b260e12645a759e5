#ifndef SNORVEL_GAMEAREALOGEVENT_H
#define SNORVEL_GAMEAREALOGEVENT_H

#include "Progress/LogEvent.h"

#include <string>

namespace Tolvane {

// A game area, by its number written as decimal text.  The end record carries no reason.
class GameAreaLogEvent : public LogEvent {
public:
    std::string areaId;

    explicit GameAreaLogEvent(const std::string& areaId);
    ~GameAreaLogEvent() override;

protected:
    void onEnter() override;
    void onExit(ExitReason::Type reason) override;
};

} // namespace Tolvane

#endif
