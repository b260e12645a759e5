#ifndef TOLVANE_CHECKBOX_H
#define TOLVANE_CHECKBOX_H

#include <Tolvane/UI/Button.h>

namespace Tolvane {

class Checkbox;
typedef boost::shared_ptr<Checkbox> CheckboxPtr;

// A button with a check mark that toggles on every release (touch or selection)
// and then raises checkEvent with the new state.
class Checkbox : public Button {
    TOLVANE_RTTI(Checkbox, Button)
public:
    // `check` is the mark, shown while checked; without one the box still toggles.
    Checkbox(SpatialPtr released, SpatialPtr pressed, SpatialPtr highlight, SpatialPtr check, bool checked);
    ~Checkbox() override;

    void onRelease(int x, int y) override;

    // From name + "_up.png", "_down.png", "_hi.png" and "_check.png" in RGBA4444.
    static CheckboxPtr create(SpriteManager& manager, const std::string& name, bool checked);

    Event<void, bool> checkEvent;
    SpatialPtr checkGeo;
    bool checked;
};

} // namespace Tolvane

#endif
