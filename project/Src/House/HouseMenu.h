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

    // What the puppies' behaviour asks of the house: nothing happens in this room yet.
    int32_t getHouseMode() const override { return 0; }
    tFixed getViewCentreX() const override { return tFixed(); }
    SpatialPtr getToyNode() const override { return SpatialPtr(); }
    int32_t getToyPuppy() const override { return -1; }
    void setToyPuppy(int32_t) override {}
    tFixed getSafeXLoc(int, tFixed) override { return tFixed(); }
    void resetNav(Vector3<tFixed>, Vector3<tFixed>, int) override {}
};

} // namespace Tolvane

#endif
