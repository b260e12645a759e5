#ifndef SNORVEL_HOUSELIFE_H
#define SNORVEL_HOUSELIFE_H

#include "Behaviour/PuppyNeedsNotification.h"

#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Spatial.h>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

// What the puppy behaviour needs of the house.  The house state derives from it;
// the puppy manager reaches it through PuppyGod::house while the puppies are in the
// house.
class HouseLife {
public:
    virtual ~HouseLife();

    // House modes the puppy manager tells apart.
    static constexpr int32_t MODE_TUTORIAL = 0;
    static constexpr int32_t MODE_FLOW_5 = 5;
    static constexpr int32_t MODE_PLAY = 7;
    static constexpr int32_t MODE_NOT_READY = 12;

    // 0 first-visit tutorial, 7 free play, 5 and 12 steps of the house's own flow.
    virtual int32_t getHouseMode() const = 0;
    // x of the centre of the part of the room the camera shows.
    virtual tFixed getViewCentreX() const = 0;
    // The toy from the toy box (cull mode 2 while it lies out); may be empty.
    virtual SpatialPtr getToyNode() const = 0;
    // The puppy sent to the toy, -1 for none.
    virtual int32_t getToyPuppy() const = 0;
    virtual void setToyPuppy(int32_t index) = 0;
    // A free x near the view's centre for puppy index.
    virtual tFixed getSafeXLoc(int index, tFixed range) = 0;
    // Sends puppy index running from `from` to `to` along the approach path.
    virtual void resetNav(Vector3<tFixed> from, Vector3<tFixed> to, int index) = 0;

    // One flag per need 0-10: set while the need's first-time explanation has not
    // been spoken.  The title menu sets all eleven; the brain clears a flag when it
    // speaks that explanation.  Not saved.
    static uint8_t first_act[NEED_CLOCK_COUNT];
};

} // namespace Tolvane

#endif
