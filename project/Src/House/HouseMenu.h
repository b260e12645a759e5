#ifndef SNORVEL_HOUSEMENU_H
#define SNORVEL_HOUSEMENU_H

#include "Behaviour/HouseLife.h"
#include "Shell/SnorvelGameState.h"

namespace Tolvane {

// The puppy house.  For now only what the title menu needs of it: a placeholder room
// in the house's screen colour with its label, and back (0x20 or 0x100) leaving it.
// It needs no named puppy.
class HouseMenu : public SnorvelGameState, public HouseLife {
public:
    HouseMenu();
    ~HouseMenu() override;

    void load() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;
};

} // namespace Tolvane

#endif
