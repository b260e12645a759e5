/*
 * Opens a game-area usage-log event with its id when built. It closes as Abandoned when destroyed
 * unless already closed; the end record drops the reason.
 */
#include "Progress/GameAreaLogEvent.h"

#include <CCorvathRecords.h>
#include <CLogFile.h>

namespace Tolvane {

GameAreaLogEvent::GameAreaLogEvent(const std::string& areaId) : areaId(areaId)
{
    enter();
}

GameAreaLogEvent::~GameAreaLogEvent()
{
    exit(ExitReason::Abandoned);
}

void GameAreaLogEvent::onEnter()
{
    CLogFile::Instance()->Append(LogData::Corvath::CGameAreaStart(areaId.c_str()));
}

void GameAreaLogEvent::onExit(ExitReason::Type)
{
    CLogFile::Instance()->Append(LogData::Corvath::CGameAreaExit());
}

} // namespace Tolvane
