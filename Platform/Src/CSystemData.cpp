#include "CSystemData.h"

CSystemData* CSystemData::Instance()
{
    static CSystemData instance;
    return &instance;
}

Glib::ustring CSystemData::GetCurrentTitlePath() const
{
    std::lock_guard<std::mutex> guard(lock);
    return titlePath;
}

void CSystemData::SetCurrentTitlePath(const Glib::ustring& path)
{
    std::lock_guard<std::mutex> guard(lock);
    titlePath = path;
    if (!titlePath.empty() && titlePath[titlePath.size() - 1] != '/') {
        titlePath += "/";
    }
}
