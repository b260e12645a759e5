#ifndef SNORVEL_GAMELOGEVENT_H
#define SNORVEL_GAMELOGEVENT_H

#include "Progress/LogEvent.h"

#include <string>

namespace Tolvane {

// A game, by its code ("DE", "SH", "SE").  The end record carries no reason.
class GameLogEvent : public LogEvent {
public:
    std::string code;

    explicit GameLogEvent(const std::string& code);
    ~GameLogEvent() override;

protected:
    void onEnter() override;
    void onExit(ExitReason::Type reason) override;
};

} // namespace Tolvane

#endif
