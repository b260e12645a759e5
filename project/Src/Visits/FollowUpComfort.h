#ifndef SNORVEL_FOLLOWUPCOMFORT_H
#define SNORVEL_FOLLOWUPCOMFORT_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The player walks up to 35 units from the friend and nuzzles it twice.
class FollowUpComfort : public SocialMoodFollowUp {
public:
    ~FollowUpComfort() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    // Pops the walk, then counts.
    void moveArrivalCallback(const ObjectPtr node);
    void puppyAniCallback(const AnimationArgs& args);

    // The walk target: 35 units from the friend on the player's side (the
    // friend's own place when the two coincide), in 16.16 as the game does it.
    static Vector3<tFixed> comfortPoint(Vector3<tFixed> player, Vector3<tFixed> friendPlace);
};

} // namespace Tolvane

#endif
