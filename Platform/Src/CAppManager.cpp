/*
 * Records application-switch requests rather than carrying them out: PopApp counts pops, PushApp
 * queues a path with optional arguments, and EnableInactivity stores a flag. The getters report
 * what was asked, and Reset returns to zero pops, no pushed apps and inactivity on. One mutex
 * guards all of this state across threads.
 */
#include "CAppManager.h"

#include <cstdio>

CAppManager* CAppManager::Instance()
{
    static CAppManager instance;
    return &instance;
}

void CAppManager::PopApp()
{
    std::fprintf(stderr, "PopApp\n");
    std::lock_guard<std::mutex> guard(lock);
    ++popRequests;
}

void CAppManager::PushApp(const Glib::ustring& path, const char* arguments)
{
    PushedApp app;
    app.path = path.raw();
    // hasArguments keeps a null pointer apart from an empty string, since both leave arguments
    // empty.
    app.hasArguments = arguments != nullptr;
    if (arguments != nullptr) {
        app.arguments = arguments;
    }
    std::fprintf(stderr, "PushApp: \"%s\"%s%s%s\n", app.path.c_str(), app.hasArguments ? " \"" : "",
                 app.arguments.c_str(), app.hasArguments ? "\"" : "");
    std::lock_guard<std::mutex> guard(lock);
    pushed.push_back(app);
}

void CAppManager::EnableInactivity(bool on)
{
    std::lock_guard<std::mutex> guard(lock);
    inactivityEnabled = on;
}

int CAppManager::GetPopRequests() const
{
    std::lock_guard<std::mutex> guard(lock);
    return popRequests;
}

bool CAppManager::IsInactivityEnabled() const
{
    std::lock_guard<std::mutex> guard(lock);
    return inactivityEnabled;
}

std::vector<CAppManager::PushedApp> CAppManager::GetPushedApps() const
{
    std::lock_guard<std::mutex> guard(lock);
    // Returns a copy, so callers can read it without holding the lock.
    return pushed;
}

void CAppManager::Reset()
{
    std::lock_guard<std::mutex> guard(lock);
    popRequests = 0;
    inactivityEnabled = true;
    pushed.clear();
}
