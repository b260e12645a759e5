#ifndef TOLVANE_EVENTCONTROLLER_H
#define TOLVANE_EVENTCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>

#include <cstdint>

namespace Tolvane {

class EventController;
typedef boost::shared_ptr<EventController> EventControllerPtr;

// Raises `event` every period of control time, at most maxCount times (no limit when
// negative).  At most one firing per update: after a long frame the missed firings
// follow on the next updates.
class EventController : public Controller {
    TOLVANE_RTTI(EventController, Controller)
public:
    EventController(uint32_t period, int32_t maxCount);
    ~EventController() override;

    // True when it fired.
    bool update(uint32_t now) override;
    // Restarts the period from now; the firing count stays.
    void reset();

    Event<void, VOID> event;
    int32_t maxCount;
    int32_t count;
    uint32_t period;
    uint32_t nextTime; // control time of the next firing; maxTime follows it
};

} // namespace Tolvane

#endif
