#ifndef PLATFORM_CRECORDQUEUE_H
#define PLATFORM_CRECORDQUEUE_H

#include <mutex>
#include <vector>

namespace Quendral {
namespace Kavo {

// Records pushed from any thread.  Take() answers the records pushed since its
// previous call; the answer stays valid until the next call, and the caller may
// empty it.
template <typename Record>
class CRecordQueue {
public:
    void Push(const Record& record)
    {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back(record);
    }

    std::vector<Record>& Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        taken.swap(pending);
        pending.clear();
        return taken;
    }

private:
    std::mutex lock;
    std::vector<Record> pending;
    std::vector<Record> taken;
};

} // namespace Kavo
} // namespace Quendral

#endif
