/*
 * Appends usage records as JSON lines, one compact object per line with the record name, the
 * current Unix time and the fields the CLogData fills in. The file is the path given to SetPath
 * or, if none was given, usage_log.json in the current player's local data folder.
 */
#include "CLogFile.h"

#include "CSystemData.h"

#include <json/writer.h>

#include <cstdio>
#include <ctime>

CLogFile* CLogFile::Instance()
{
    static CLogFile instance;
    return &instance;
}

void CLogFile::SetPath(const std::string& newPath)
{
    std::lock_guard<std::mutex> guard(lock);
    path = newPath;
}

std::string CLogFile::GetPath() const
{
    std::lock_guard<std::mutex> guard(lock);
    if (!path.empty()) {
        return path;
    }
    CSystemData* system = CSystemData::Instance();
    Glib::ustring folder = system->GetLocalDataPath(system->GetCurrentPlayer(), system->GetCurrentGamePackageID());
    if (folder.empty()) {
        return std::string();
    }
    // Joined without adding a separator, so the folder string must already end in one.
    return folder.raw() + "usage_log.json";
}

bool CLogFile::Append(const CLogData& data)
{
    Json::Value record(Json::objectValue);
    record["record"] = data.GetName();
    record["time"] = static_cast<Json::Int64>(std::time(nullptr));
    data.Fill(record);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    std::string line = Json::writeString(builder, record) + "\n";

    // GetPath takes the lock itself, so it must be called before this function locks.
    std::string file = GetPath();
    if (file.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> guard(lock);
    FILE* out = std::fopen(file.c_str(), "a");
    if (out == nullptr) {
        return false;
    }
    bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    return std::fclose(out) == 0 && written;
}
