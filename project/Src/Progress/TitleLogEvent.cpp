/*
 * Logs the running title: constructing enters the event, and onEnter appends a start record with
 * the current title's product id, part number and package version; destroying exits it as
 * abandoned.
 */
#include "Progress/TitleLogEvent.h"

#include <CCorvathRecords.h>
#include <CLogFile.h>
#include <CMetaInfo.h>
#include <CSystemData.h>

namespace Tolvane {

TitleLogEvent::TitleLogEvent()
{
    enter();
}

TitleLogEvent::~TitleLogEvent()
{
    exit(ExitReason::Abandoned);
}

void TitleLogEvent::onEnter()
{
    Zuq::CMetaInfo meta(CSystemData::Instance()->GetCurrentTitlePath());
    // Kept in locals so the c_str pointers stay valid while the record is built.
    Glib::ustring partNumber = meta.GetPartNumber();
    Glib::ustring packageVersion = meta.GetPackageVersion();
    CLogFile::Instance()->Append(
        LogData::Corvath::CTitleStart(meta.GetProductId(), partNumber.c_str(), packageVersion.c_str(), 1));
}

void TitleLogEvent::onExit(ExitReason::Type reason)
{
    CLogFile::Instance()->Append(LogData::Corvath::CTitleExit(reason == ExitReason::Abandoned ? 3 : 1));
}

} // namespace Tolvane
