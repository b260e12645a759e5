#ifndef SNORVEL_FPSTESTSTATE_H
#define SNORVEL_FPSTESTSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Tolvane {

class Node;
class Puppy;

// Developer state for measuring how fast the house draws: the house room, its 23
// props, three puppies and a frame-time meter; five check boxes hide the room,
// each puppy or the props; held buttons move the camera (0x10 the target, 0x20
// both); 0x200 toggles the menu, 0x100 leaves; touching a puppy freezes or frees it.
class FPSTestState : public SnorvelGameState {
public:
    static const uint32_t REPEAT_MASK = 0xFF;
    static const int SPOT_COUNT = 23;
    static const int PROP_COUNT = 14;
    static const char* const SPOT_FILES[SPOT_COUNT];
    static const char* const TOYBOX_AQUA;
    static const char* const FOOD_BOWL_GREEN;

    FPSTestState();
    ~FPSTestState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Builds propsNode: the props and food bags with their touch buttons, and the
    // hidden water and food markers.
    void InitSpots();

    void sceneCullCallback(bool checked);
    void propsCullCallback(bool checked);
    void puppy1CullCallback(bool checked);
    void puppy2CullCallback(bool checked);
    void puppy3CullCallback(bool checked);
    void puppyCallback(const UIEventArgs& args);

    boost::shared_ptr<Node> sceneNode;
    boost::shared_ptr<Node> menuNode;
    boost::shared_ptr<Node> propsNode;
    boost::shared_ptr<Puppy> puppy1;
    boost::shared_ptr<Puppy> puppy2;
    boost::shared_ptr<Puppy> puppy3;
};

} // namespace Tolvane

#endif
