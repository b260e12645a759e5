/*
 * Buttons swap between up and down images and raise their own events on press, release and
 * rolloff. Press and release then also run the UIBase handlers; rolloff does not. create loads
 * name_up.png, name_down.png and, when asked, name_hi.png as RGBA4444 sprites.
 */
#include <Tolvane/UI/Button.h>

#include <Tolvane/Scene/Sprite.h>

namespace Tolvane {

Button::Button(SpatialPtr released, SpatialPtr pressedImage, SpatialPtr highlight)
    : UIBase(released, pressedImage, highlight)
{
}

Button::~Button() = default;

void Button::onPress(int x, int y)
{
    showDownImage();
    pressEvent(UIEventArgs(x, y, this));
    UIBase::onPress(x, y);
}

void Button::onRelease(int x, int y)
{
    showUpImage();
    releaseEvent(UIEventArgs(x, y, this));
    UIBase::onRelease(x, y);
}

void Button::onRolloff(int x, int y)
{
    showUpImage();
    rolloffEvent(UIEventArgs(x, y, this));
}

void Button::onSelect()
{
    // Selection is treated as a release at (-1, -1).
    onRelease(-1, -1);
}

ButtonPtr Button::create(SpriteManager& manager, const std::string& name, bool withHighlight)
{
    SpatialPtr up = manager.getSprite(name + "_up.png", PixelFormat::RGBA4444);
    SpatialPtr down = manager.getSprite(name + "_down.png", PixelFormat::RGBA4444);
    SpatialPtr highlight;
    if (withHighlight) {
        highlight = manager.getSprite(name + "_hi.png", PixelFormat::RGBA4444);
    }
    return ButtonPtr(new Button(up, down, highlight));
}

} // namespace Tolvane
