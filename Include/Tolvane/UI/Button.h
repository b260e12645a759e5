#ifndef TOLVANE_BUTTON_H
#define TOLVANE_BUTTON_H

#include <Tolvane/Scene/SpriteManager.h>
#include <Tolvane/UI/UIBase.h>

#include <string>

namespace Tolvane {

class Button;
typedef boost::shared_ptr<Button> ButtonPtr;

// A push button: shows its pressed image while pressed and raises press, release
// and roll-off events with the touch point and itself.  In each handler the images
// change first, then the event is raised, then `pressed` is updated.
class Button : public UIBase {
    TOLVANE_RTTI(Button, UIBase)
public:
    Button(SpatialPtr released, SpatialPtr pressed, SpatialPtr highlight);
    ~Button() override;

    void onPress(int x, int y) override;
    void onRelease(int x, int y) override;
    void onRolloff(int x, int y) override;
    // The release at (-1, -1), through the virtual onRelease.
    void onSelect() override;

    // From the sprites name + "_up.png", "_down.png" and (with withHighlight)
    // "_hi.png", in RGBA4444.  Takes the state's scene manager (any sprite manager).
    static ButtonPtr create(SpriteManager& manager, const std::string& name, bool withHighlight);
};

} // namespace Tolvane

#endif
