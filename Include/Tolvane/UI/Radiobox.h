#ifndef TOLVANE_RADIOBOX_H
#define TOLVANE_RADIOBOX_H

#include <Tolvane/UI/Button.h>

namespace Tolvane {

class RadioboxContainer;
class Radiobox;
typedef boost::shared_ptr<Radiobox> RadioboxPtr;

// A button that, once released, stays the chosen member of its group until
// another member is chosen.  The active mark is shown while selected.
class Radiobox : public Button {
    TOLVANE_RTTI(Radiobox, Button)
public:
    Radiobox(SpatialPtr released, SpatialPtr pressed, SpatialPtr highlight, SpatialPtr activeGeo);
    ~Radiobox() override;

    // The button's release, then (when not selected and in a group) the switch.
    void onRelease(int x, int y) override;
    // Makes this box its group's active member, even when it already is.
    void select();
    void activate();
    void unselect();
    void setGroup(RadioboxContainer* group);

    // name + "_up.png", "_down.png", "_hi.png" (only withHighlight), "_active.png".
    static RadioboxPtr create(SpriteManager& manager, const std::string& name, bool withHighlight);
    // The four names, each + ".png".
    static RadioboxPtr create(SpriteManager& manager, const std::string& released, const std::string& pressed,
                              const std::string& highlight, const std::string& active);

    Event<void, bool> activeEvent;
    SpatialPtr activeGeo;
    bool selected = false;
    RadioboxContainer* group = nullptr; // not owned
};

} // namespace Tolvane

#endif
