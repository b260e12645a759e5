/*
 * A scene node that holds up to three child pictures for one widget (released, pressed and
 * highlight) and shows each state by switching a child's cull mode between ALWAYS and NEVER.
 * UIManager calls onPress, onRelease and the highlight hooks, which flip these pictures and raise
 * highlightEvent. The widget's own world bound copies the kind of volume the released picture
 * carries, so hit tests on the widget use the same shape. Pressed and highlight pictures start
 * hidden whenever they are set.
 */
#include <Tolvane/UI/UIBase.h>

#include <Tolvane/Scene/BoundingBox.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/BoundingSphere.h>

namespace Tolvane {

// Any of the three pictures may be null, and each non-null one becomes a child. Only the released
// picture stays visible, and the bound shape is chosen from it after it has been added.
UIBase::UIBase(SpatialPtr released, SpatialPtr pressedImage, SpatialPtr highlight)
    : releasedGeo(released), pressedGeo(pressedImage), highlightGeo(highlight)
{
    if (releasedGeo) {
        addChild(releasedGeo);
    }
    if (pressedGeo) {
        addChild(pressedGeo);
        pressedGeo->cullMode = CullingMode::ALWAYS;
    }
    if (highlightGeo) {
        addChild(highlightGeo);
        highlightGeo->cullMode = CullingMode::ALWAYS;
    }
    determineBoundingShape();
}

UIBase::~UIBase()
{
    releasedGeo.reset();
    pressedGeo.reset();
    highlightGeo.reset();
}

bool UIBase::isActive() const
{
    // A widget is active only when it is not culled and its active flag is set; UIManager's hit
    // test skips inactive widgets.
    return cullMode != CullingMode::ALWAYS && active;
}

void UIBase::showDownImage()
{
    // The swap happens only when both pictures exist, so a widget with a single picture keeps
    // showing it while pressed.
    if (pressedGeo && releasedGeo) {
        pressedGeo->cullMode = CullingMode::NEVER;
        releasedGeo->cullMode = CullingMode::ALWAYS;
    }
}

void UIBase::showUpImage()
{
    if (pressedGeo && releasedGeo) {
        pressedGeo->cullMode = CullingMode::ALWAYS;
        releasedGeo->cullMode = CullingMode::NEVER;
    }
}

void UIBase::showHighlight()
{
    if (highlightGeo) {
        highlightGeo->cullMode = CullingMode::NEVER;
    }
    // The event fires even without a highlight picture, so listeners see highlight changes on
    // every widget.
    highlightEvent(true);
}

void UIBase::hideHighlight()
{
    if (highlightGeo) {
        highlightGeo->cullMode = CullingMode::ALWAYS;
    }
    highlightEvent(false);
}

void UIBase::setReleasedGeo(SpatialPtr geometry)
{
    // Setting the same pointer again returns here, so the child is not removed and re-added. A
    // null geometry only removes the old child and leaves the world bound as it was. The bound
    // shape is picked before addChild, from the new picture's worldBound.
    if (geometry == releasedGeo) {
        return;
    }
    if (releasedGeo) {
        removeChild(releasedGeo);
    }
    releasedGeo = geometry;
    if (releasedGeo) {
        determineBoundingShape();
        addChild(releasedGeo);
    }
}

void UIBase::setPressedGeo(SpatialPtr geometry)
{
    if (geometry == pressedGeo) {
        return;
    }
    if (pressedGeo) {
        removeChild(pressedGeo);
    }
    pressedGeo = geometry;
    if (pressedGeo) {
        // The new pressed picture is hidden whatever state the widget is in, so a widget pressed
        // at that moment shows no down picture until showDownImage runs again.
        pressedGeo->cullMode = CullingMode::ALWAYS;
        addChild(pressedGeo);
    }
}

void UIBase::setHighlightGeo(SpatialPtr geometry)
{
    if (geometry == highlightGeo) {
        return;
    }
    if (highlightGeo) {
        removeChild(highlightGeo);
    }
    highlightGeo = geometry;
    if (highlightGeo) {
        highlightGeo->cullMode = CullingMode::ALWAYS;
        addChild(highlightGeo);
    }
}

// Replaces the widget's bound with an empty volume of the same kind as the released picture's
// world bound, testing rectangle, then sphere, then box. A bound of any other kind, or a missing
// picture or bound, leaves worldBound untouched.
void UIBase::determineBoundingShape()
{
    if (!releasedGeo || !releasedGeo->worldBound) {
        return;
    }
    const Rtti& type = releasedGeo->worldBound->getType();
    if (type.isDerived(BoundingRectangle::RuntimeType)) {
        worldBound.reset(new BoundingRectangle());
    } else if (type.isDerived(BoundingSphere::RuntimeType)) {
        worldBound.reset(new BoundingSphere());
    } else if (type.isDerived(BoundingBox::RuntimeType)) {
        worldBound.reset(new BoundingBox());
    }
    boundCurrent = false;
}

void UIBase::onPress(int, int)
{
    // Only records the state; the down picture is not shown here.
    pressed = true;
}

void UIBase::onRelease(int, int)
{
    pressed = false;
}

void UIBase::onHighlight()
{
    showHighlight();
}

void UIBase::onUnHighlight()
{
    hideHighlight();
}

void UIBase::onSelect() {}

} // namespace Tolvane
