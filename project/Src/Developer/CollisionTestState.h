#ifndef SNORVEL_COLLISIONTESTSTATE_H
#define SNORVEL_COLLISIONTESTSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Mathematics/Vector3.h>

#include <boost/shared_ptr.hpp>

#include <tFixed.h>

#include <vector>

namespace Tolvane {

class Puppy;
class PuppyGod;

// Developer state: the inside of the puppy house with the player's puppies and a
// "water" obstacle.  0x10 sends the second puppy running past the obstacle and the
// first puppy; the direction buttons move the camera's eye by 15; 0x100 leaves.
class CollisionTestState : public SnorvelGameState {
public:
    CollisionTestState();
    ~CollisionTestState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Queues a run of the puppy at `index` to `to` through two points 60 beyond it.
    void resetNav(Vector3<tFixed> from, Vector3<tFixed> to, int index);

    static const Vector3<tFixed> PUPPY_START_POS[3];
    static const Vector3<tFixed> PUPPY_DEST_POS[3];

    boost::shared_ptr<PuppyGod> puppyGod;
    std::vector<boost::shared_ptr<Puppy>> puppies;
};

} // namespace Tolvane

#endif
