#ifndef PLATFORM_CAPPMANAGER_H
#define PLATFORM_CAPPMANAGER_H

#include <glibmm/ustring.h>

#include <mutex>
#include <string>
#include <vector>

// The host's application manager, one per process.  The game asks it to end the
// run (PopApp), to run another application (PushApp) and to switch the inactivity
// timer; the host reads what was asked.  Safe from any thread.
//
// PushApp only records the request (path and arguments, never run through a shell)
// and returns at once, as if the other application ended immediately.
class CAppManager {
public:
    struct PushedApp {
        std::string path;
        std::string arguments;
        bool hasArguments;
    };

    static CAppManager* Instance();

    void PopApp();
    // arguments may be null (no arguments).
    void PushApp(const Glib::ustring& path, const char* arguments);
    void EnableInactivity(bool on);

    // For the host and tests.
    int GetPopRequests() const;
    bool IsInactivityEnabled() const;
    std::vector<PushedApp> GetPushedApps() const;
    void Reset();

private:
    CAppManager() {}

    mutable std::mutex lock;
    int popRequests = 0;
    bool inactivityEnabled = true;
    std::vector<PushedApp> pushed;
};

#endif
