#ifndef SNORVEL_FOLLOWUPDIG_H
#define SNORVEL_FOLLOWUPDIG_H

#include "Dig/DigSpot.h"
#include "Visits/SocialMoodFollowUp.h"

#include <Tolvane/Scene/Billboard.h>

namespace Tolvane {

// Both puppies walk up to a mound from their own sides and dig together; the
// mound sinks, its ring rises and the picture named by "digspot_item" jumps out
// in an arc; then both react, never alike.  Nothing is awarded.
class FollowUpDig : public SocialMoodFollowUp {
public:
    ~FollowUpDig() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    void puppyMoveCallback(const ObjectPtr node);
    // The player's "to_dig" popped from its own body controller.
    void puppyAnimationCallback(const AnimationArgs& args);

    // One frame of the jump over dt ms: move, then gravity; true once the
    // picture falls at height 7 or below.
    bool rise(uint32_t dt);

    DigSpotPtr digSpot;
    BillboardPtr itemBillboard;
    Vector3<tFixed> riseVelocity;
    bool playerArrived = false;
    bool friendArrived = false;
    uint32_t digStartTime = 0;
    uint32_t lastRiseTime = 0;
    int friendReaction = 0;
    int playerReaction = 0;
};

} // namespace Tolvane

#endif
