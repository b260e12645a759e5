/*
 * A Button with a check-mark child whose visibility follows checked: culling NEVER shows the mark
 * and ALWAYS hides it. Each release runs the Button release first, then flips the state and raises
 * checkEvent with the new value. create always loads the up, down, highlight and check images as
 * RGBA4444.
 */
#include <Tolvane/UI/Checkbox.h>

#include <Tolvane/Scene/Sprite.h>

namespace Tolvane {

Checkbox::Checkbox(SpatialPtr released, SpatialPtr pressedImage, SpatialPtr highlight, SpatialPtr check, bool isChecked)
    : Button(released, pressedImage, highlight), checkGeo(check), checked(isChecked)
{
    if (checkGeo) {
        checkGeo->cullMode = checked ? CullingMode::NEVER : CullingMode::ALWAYS;
        // The mark is shifted along x by a fixed offset from the button.
        checkGeo->movePosition(Vector3<tFixed>(tFixed::fromRaw(6553), tFixed(0), tFixed(0)));
        addChild(checkGeo);
    }
}

Checkbox::~Checkbox()
{
    checkGeo.reset();
}

void Checkbox::onRelease(int x, int y)
{
    Button::onRelease(x, y);
    checked = !checked;
    if (checkGeo) {
        checkGeo->cullMode = checked ? CullingMode::NEVER : CullingMode::ALWAYS;
    }
    checkEvent(checked);
}

CheckboxPtr Checkbox::create(SpriteManager& manager, const std::string& name, bool checked)
{
    SpatialPtr up = manager.getSprite(name + "_up.png", PixelFormat::RGBA4444);
    SpatialPtr down = manager.getSprite(name + "_down.png", PixelFormat::RGBA4444);
    SpatialPtr highlight = manager.getSprite(name + "_hi.png", PixelFormat::RGBA4444);
    SpatialPtr check = manager.getSprite(name + "_check.png", PixelFormat::RGBA4444);
    return CheckboxPtr(new Checkbox(up, down, highlight, check, checked));
}

} // namespace Tolvane
