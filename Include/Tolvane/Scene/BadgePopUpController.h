#ifndef TOLVANE_BADGEPOPUPCONTROLLER_H
#define TOLVANE_BADGEPOPUPCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

class BadgePopUpController;
typedef boost::shared_ptr<BadgePopUpController> BadgePopUpControllerPtr;

// Slides the spatial it is attached to from startPosition to endPosition over the
// first 500 ms of mapped control time and rests at endPosition beyond.  When the
// mapped time comes back to minTime after running, it stops and raises popUpEvent.
// With OSCILLATE and the 2000 ms maxTime: in, 3000 ms at rest, out, event.
class BadgePopUpController : public Controller {
    TOLVANE_RTTI(BadgePopUpController, Controller)
public:
    struct BadgePopUpEventArgs {
        int type = 0; // 0: the motion has finished
    };
    typedef Event<void, const BadgePopUpEventArgs&> PopUpEvent;

    BadgePopUpController();
    ~BadgePopUpController() override;

    // True when it set a position.
    bool update(uint32_t now) override;

    PopUpEvent popUpEvent;
    Vector3<tFixed> startPosition;
    Vector3<tFixed> endPosition;

    static const uint32_t MOVE_TIME = 500;
};

} // namespace Tolvane

#endif
