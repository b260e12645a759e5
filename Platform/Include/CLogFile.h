#ifndef PLATFORM_CLOGFILE_H
#define PLATFORM_CLOGFILE_H

#include "CLogData.h"

#include <mutex>
#include <string>

// The usage log: every record is appended as one JSON object on its own line
// ({"record": name, "time": seconds, ...fields}) under a lock.  The file is
// "usage_log.json" in the current player's data folder unless SetPath chose
// another; with neither, records are dropped.
class CLogFile {
public:
    static CLogFile* Instance();

    // False when the record could not be written.
    bool Append(const CLogData& record);

    void SetPath(const std::string& path); // "" = the player's data folder
    std::string GetPath() const;

private:
    CLogFile() {}

    mutable std::mutex lock;
    std::string path;
};

#endif
