#ifndef TOLVANE_UIBASE_H
#define TOLVANE_UIBASE_H

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <cstdint>
#include <string>

namespace Tolvane {

// Base of every touchable widget: a node holding up to three child images
// (released, pressed, highlight), shown and hidden through their cull modes, the
// widget events and the flags the UI manager reads.  The touch area is the union
// of the three images' bounds, hidden ones included.
class UIBase : public Node {
    TOLVANE_RTTI(UIBase, Node)
public:
    typedef Event<void, const UIEventArgs&> UIEvent;
    typedef Event<void, bool> BoolEvent;

    // Any image may be null.  The pressed and highlight images start hidden.
    UIBase(SpatialPtr released, SpatialPtr pressed, SpatialPtr highlight);
    ~UIBase() override;

    // The widget's own cull mode is not ALWAYS and `active` is set.
    bool isActive() const;

    // Swap the released and pressed images; nothing unless both exist.
    void showDownImage();
    void showUpImage();
    // Show / hide the highlight image (if any) and raise highlightEvent.
    void showHighlight();
    void hideHighlight();

    void setReleasedGeo(SpatialPtr geometry);
    void setPressedGeo(SpatialPtr geometry);
    void setHighlightGeo(SpatialPtr geometry);

    // Gives the world bound the kind (rectangle, sphere, box) of the released
    // image's world bound.
    void determineBoundingShape();

    // The base press sets `pressed`, the base release clears it.
    virtual void onPress(int x, int y) = 0;
    virtual void onRelease(int x, int y) = 0;
    virtual void onRolloff(int x, int y) = 0;
    virtual void onHighlight();
    virtual void onUnHighlight();
    virtual void onSelect();

    UIEvent pressEvent;
    UIEvent releaseEvent;
    UIEvent rolloffEvent;
    BoolEvent highlightEvent;
    // The owner's own value; never read by the engine.
    intptr_t userData = 0;
    SpatialPtr releasedGeo;
    SpatialPtr pressedGeo;
    SpatialPtr highlightGeo;
    // Speech clip played when the widget's turn comes in an instruction sequence.
    std::string instructionSound;
    bool pressed = false;
    bool active = true;
    // A release counts wherever the finger is lifted.
    bool releaseOutside = false;
};

typedef boost::shared_ptr<UIBase> UIBasePtr;

} // namespace Tolvane

#endif
