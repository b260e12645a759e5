#ifndef PLATFORM_CTOUCHEVENTQUEUE_H
#define PLATFORM_CTOUCHEVENTQUEUE_H

#include "CRecordQueue.h"
#include "IEventListener.h"
#include "KavoInputTypes.h"

#include <vector>

namespace Quendral {
namespace Kavo {

// Collects touch records on the thread that posts them.  GetQueue() answers the
// records received since its previous call; the answer stays valid until the next
// call, and the caller may empty it.
class CTouchEventQueue : public IEventListener {
public:
    CTouchEventQueue();
    ~CTouchEventQueue() override;

    tEventStatus Notify(const CEventMessage& message) override;

    std::vector<tTouchData>& GetQueue();

private:
    CRecordQueue<tTouchData> records;
};

} // namespace Kavo
} // namespace Quendral

#endif
