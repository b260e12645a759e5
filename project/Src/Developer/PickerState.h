#ifndef SNORVEL_PICKERSTATE_H
#define SNORVEL_PICKERSTATE_H

#include "Shell/SnorvelGameState.h"

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class FPSMeter;
class StoreWindow;

// Developer state: the badges catalogue window and a frames-per-second meter over
// an empty scene.  Only 0x100 acts (it leaves).
class PickerState : public SnorvelGameState {
public:
    PickerState();
    ~PickerState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    boost::shared_ptr<Node> unused1;
    boost::shared_ptr<Node> unused2;
    boost::shared_ptr<FPSMeter> meter;
    boost::shared_ptr<StoreWindow> catalogue;
};

} // namespace Tolvane

#endif
