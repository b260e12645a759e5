#ifndef PLATFORM_CBUTTONEVENTQUEUE_H
#define PLATFORM_CBUTTONEVENTQUEUE_H

#include "CRecordQueue.h"
#include "IEventListener.h"
#include "KavoInputTypes.h"

#include <vector>

namespace Quendral {
namespace Kavo {

// Collects button records on the thread that posts them.  GetQueue() answers the
// records received since its previous call; the answer stays valid until the next
// call, and the caller may empty it.
class CButtonEventQueue : public IEventListener {
public:
    CButtonEventQueue();
    ~CButtonEventQueue() override;

    tEventStatus Notify(const CEventMessage& message) override;

    std::vector<tButtonData2>& GetQueue();

private:
    CRecordQueue<tButtonData2> records;
};

} // namespace Kavo
} // namespace Quendral

#endif
