/*
 * Opens a game's usage-log event with its code when built. If still open at destruction, it closes
 * with an end record that drops the reason.
 */
#include "Progress/GameLogEvent.h"

#include <CCorvathRecords.h>
#include <CLogFile.h>

namespace Tolvane {

GameLogEvent::GameLogEvent(const std::string& code) : code(code)
{
    enter();
}

GameLogEvent::~GameLogEvent()
{
    exit(ExitReason::Abandoned);
}

void GameLogEvent::onEnter()
{
    CLogFile::Instance()->Append(LogData::Corvath::CGameStart(code.c_str()));
}

void GameLogEvent::onExit(ExitReason::Type)
{
    CLogFile::Instance()->Append(LogData::Corvath::CGameExit());
}

} // namespace Tolvane
