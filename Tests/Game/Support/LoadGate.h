#ifndef SNORVEL_TESTS_LOADGATE_H
#define SNORVEL_TESTS_LOADGATE_H

#include <condition_variable>
#include <mutex>

// Holds a state's load (call wait() in load()) until the test opens it, so a test
// can look at the loading screen; run frames with GameRun::frameWhileLoading
// meanwhile.  A destroyed gate opens itself.
class LoadGate {
public:
    ~LoadGate() { open(); }
    void open()
    {
        std::lock_guard<std::mutex> guard(lock);
        opened = true;
        changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return opened; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
};

#endif
