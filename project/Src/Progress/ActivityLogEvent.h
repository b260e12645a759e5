#ifndef SNORVEL_ACTIVITYLOGEVENT_H
#define SNORVEL_ACTIVITYLOGEVENT_H

#include "Progress/LogEvent.h"

#include <cstdint>
#include <string>

namespace Tolvane {

// A learning activity.  While it lives it also records answers, hints and level
// changes (whether open or not).
class ActivityLogEvent : public LogEvent {
public:
    std::string code;
    std::string detail;
    // Major and minor level joined by ".".
    std::string level;
    // Goes into every answer and hint record; the owner sets it after construction.
    uint32_t questionId;
    // Goes into the end record.
    int32_t exitValue;

    ActivityLogEvent(const std::string& code, const std::string& detail, const std::string& level);
    ~ActivityLogEvent() override;

    // The answer records carry the second text before the first.
    void correctAnswer(const std::string& first, const std::string& second);
    void semiCorrectAnswer(const std::string& first, const std::string& second);
    void wrongAnswer(const std::string& first, const std::string& second);
    void requestHint(const std::string& text);
    void levelUp(const std::string& text);
    void levelDown(const std::string& text);

protected:
    void onEnter() override;
    void onExit(ExitReason::Type reason) override;
};

} // namespace Tolvane

#endif
