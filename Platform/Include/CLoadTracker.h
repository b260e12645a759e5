#ifndef PLATFORM_CLOADTRACKER_H
#define PLATFORM_CLOADTRACKER_H

// Counts the content loads running on loading threads.  A host on the virtual clock
// holds the clock still until they are over, so every run of it is the same.
// Safe from any thread.
class CLoadTracker {
public:
    static void LoadStarted();
    static void LoadFinished();
    static int GetRunningLoads();

private:
    CLoadTracker() = delete;
};

#endif
