#ifndef TOLVANE_BLINKCONTROLLER_H
#define TOLVANE_BLINKCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>

#include <cstdint>

namespace Tolvane {

class BlinkController;
typedef boost::shared_ptr<BlinkController> BlinkControllerPtr;

// Switches the spatial it is attached to between shown and hidden every interval of
// application time.  stop() leaves it as stopMode says.
class BlinkController : public Controller {
    TOLVANE_RTTI(BlinkController, Controller)
public:
    explicit BlinkController(uint32_t interval);
    ~BlinkController() override;

    bool update(uint32_t now) override;
    void stop() override;

    enum StopMode : int32_t {
        STOP_SHOWN = 1, // the default
        STOP_HIDDEN = 2 // any other value leaves the cull mode alone
    };

    uint32_t interval;
    uint32_t lastToggleTime; // application time of the last toggle; never cleared
    int32_t stopMode;
};

} // namespace Tolvane

#endif
