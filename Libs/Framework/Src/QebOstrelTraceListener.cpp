/*
 * Forwards each trace message to the shared log file as a debug-info record.
 */
#include <Tolvane/Framework/QebOstrelDebugTraceListener.h>

#include <CDebugInfo.h>
#include <CLogFile.h>

namespace Tolvane {

void QebOstrelDebugTraceListener::writeMessage(const std::string& message)
{
    LogData::Corvath::CDebugInfo record(0, message);
    CLogFile::Instance()->Append(record);
}

} // namespace Tolvane
