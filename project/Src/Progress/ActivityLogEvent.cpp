/*
 * Implements the learning-activity usage-log event: it opens with a start record carrying code,
 * detail and level when built, and closes as Abandoned when destroyed unless it was already
 * closed. The answer, hint and level records are appended directly, whatever the open state.
 */
#include "Progress/ActivityLogEvent.h"

#include <CCorvathRecords.h>
#include <CLogFile.h>

namespace Tolvane {

ActivityLogEvent::ActivityLogEvent(const std::string& code, const std::string& detail, const std::string& level)
    : code(code), detail(detail), level(level), questionId(0), exitValue(0)
{
    // Called here rather than in the base constructor, because only now does the virtual onEnter
    // reach this class's override.
    enter();
}

ActivityLogEvent::~ActivityLogEvent()
{
    // If the owner already closed the event, for example as Completed, exit does nothing, so no
    // second end record is written.
    exit(ExitReason::Abandoned);
}

void ActivityLogEvent::onEnter()
{
    CLogFile::Instance()->Append(LogData::Corvath::CActivityStart(code.c_str(), detail.c_str(), level.c_str()));
}

void ActivityLogEvent::onExit(ExitReason::Type reason)
{
    CLogFile::Instance()->Append(LogData::Corvath::CActivityExit(exitValue, static_cast<uint8_t>(reason)));
}

void ActivityLogEvent::correctAnswer(const std::string& first, const std::string& second)
{
    CLogFile::Instance()->Append(LogData::Corvath::CCorrectAnswer(questionId, second.c_str(), first.c_str()));
}

void ActivityLogEvent::semiCorrectAnswer(const std::string& first, const std::string& second)
{
    CLogFile::Instance()->Append(LogData::Corvath::CSemiCorrectAnswer(questionId, second.c_str(), first.c_str()));
}

void ActivityLogEvent::wrongAnswer(const std::string& first, const std::string& second)
{
    CLogFile::Instance()->Append(LogData::Corvath::CWrongAnswer(questionId, second.c_str(), first.c_str()));
}

void ActivityLogEvent::requestHint(const std::string& text)
{
    CLogFile::Instance()->Append(LogData::Corvath::CHintRequest(questionId, text.c_str()));
}

void ActivityLogEvent::levelUp(const std::string& text)
{
    CLogFile::Instance()->Append(LogData::Corvath::CLevelUp(text.c_str()));
}

void ActivityLogEvent::levelDown(const std::string& text)
{
    CLogFile::Instance()->Append(LogData::Corvath::CLevelDown(text.c_str()));
}

} // namespace Tolvane
