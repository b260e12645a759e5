#ifndef SNORVEL_PUPPYPOINTSPOPUPCONTROLLER_H
#define SNORVEL_PUPPYPOINTSPOPUPCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Tolvane {

// The timed slide of the puppy-points title window: the spatial it is attached
// to moves from startPosition to endPosition in the first 500 ms after play() and
// rests there; when the control time reaches maxTime (2000 ms) popUpEvent is raised
// with type 0 and the controller then stops itself, so a restart made by a handler
// of the event is undone (start a new motion after the event has returned).
class PuppyPointsPopUpController : public Controller {
    TOLVANE_RTTI(PuppyPointsPopUpController, Controller)
public:
    struct PuppyPointsPopUpEventArgs {
        int32_t type = 0; // 0: the time has run out
    };
    typedef Event<void, const PuppyPointsPopUpEventArgs&> PopUpEvent;

    static const uint32_t MOVE_TIME = 500;

    PuppyPointsPopUpController();
    ~PuppyPointsPopUpController() override;

    // True when it placed the spatial.
    bool update(uint32_t now) override;

    PopUpEvent popUpEvent;
    Vector3<tFixed> startPosition;
    Vector3<tFixed> endPosition;
};

typedef boost::shared_ptr<PuppyPointsPopUpController> PuppyPointsPopUpControllerPtr;

} // namespace Tolvane

#endif
