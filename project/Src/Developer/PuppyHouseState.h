#ifndef SNORVEL_PUPPYHOUSESTATE_H
#define SNORVEL_PUPPYHOUSESTATE_H

#include "Developer/PuppyHousePuppyData.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Tolvane {

class MoveController;
class Puppy;

// Developer state: three copies of the player's first puppy on the sidewalk.  The
// sad one turns happy after 50 petting strokes (a release resets it), one chews a
// rope toy, one walks to (10, 0, 0) and barks on every arrival; 0x4 / 0x8 send it
// right / left, 0x100 leaves.
class PuppyHouseState : public SnorvelGameState {
public:
    PuppyHouseState();
    ~PuppyHouseState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void petPuppyPressCallback(const UIEventArgs& args);
    void petPuppyReleaseCallback(const UIEventArgs& args);
    void movePuppyCallback(boost::shared_ptr<Object> node);

    static const int32_t HAPPY_STROKES = 50;

    boost::shared_ptr<MoveController> moveController;
    std::vector<PuppyHousePuppyData> petData;
};

} // namespace Tolvane

#endif
