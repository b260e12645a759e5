#ifndef SNORVEL_DOGSHOWSTATE_INTRO_H
#define SNORVEL_DOGSHOWSTATE_INTRO_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <boost/shared_ptr.hpp>

#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Quendral {
namespace Kavo {
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Tolvane {

class DogShowState;
class Puppy;

// The show's first stage: the parade in the arena.  The player's puppy waits in
// front of the camera while the two contestants run in from the left during the
// opening announcement; 2000 ms after it the stage pops.  0x100 ends the show;
// the shoulder and select buttons skip the parade, except in a profile's first
// show without the developer switch.
class DogShowState_Intro : public SnorvelGameState {
public:
    enum Step : int32_t { PARADE = 0, WAIT = 1, LEAVE = 2 };
    static const uint32_t WAIT_MS = 2000;

    // Index 0 the player's puppy, 1 and 2 the contestants.
    static const Vector3<tFixed> PUPPY_START_POS[3];
    static const Vector3<tFixed> PUPPY_DEST_POS[3];
    static const char* const MUSIC;

    explicit DogShowState_Intro(DogShowState& show);
    ~DogShowState_Intro() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void updateIntro();
    // The wait step's test; update makes the same test itself.
    void updateOutro();
    void speechDoneCallback(const AudioEventArgs& args);

    // The run of contestant k (1 or 2): through (x - 10, y + 60) to its place.
    static std::vector<Vector3<tFixed>> contestantPath(int k);

    DogShowState& dogShow;
    int32_t currentState;
    int32_t subStep;
    uint32_t stateTime;
    uint32_t currentTime;
    bool speechPlaying;
    std::vector<boost::shared_ptr<Puppy>> puppies;
};

} // namespace Tolvane

#endif
