/*
 * A Button that shows an active mark, hidden at first, and belongs to a RadioboxContainer through
 * its group pointer. Releasing an unselected box, or calling select, asks the group to make it
 * active. The group unselects the previous box and calls activate; activate and unselect each set
 * selected, show or hide the mark and raise activeEvent. With no group, release and select change
 * nothing beyond the Button behaviour.
 */
#include <Tolvane/UI/Radiobox.h>

#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/RadioboxContainer.h>

namespace Tolvane {

Radiobox::Radiobox(SpatialPtr released, SpatialPtr pressedImage, SpatialPtr highlight, SpatialPtr active)
    : Button(released, pressedImage, highlight), activeGeo(active)
{
    if (activeGeo) {
        addChild(activeGeo);
        activeGeo->cullMode = CullingMode::ALWAYS;
    }
}

Radiobox::~Radiobox()
{
    activeGeo.reset();
}

void Radiobox::onRelease(int x, int y)
{
    Button::onRelease(x, y);
    // A box that is already selected is left alone, so activeEvent does not fire again.
    if (!selected && group != nullptr) {
        group->setActiveRadiobox(this);
    }
}

void Radiobox::select()
{
    if (group != nullptr) {
        group->setActiveRadiobox(this);
    }
}

void Radiobox::activate()
{
    selected = true;
    if (activeGeo) {
        activeGeo->cullMode = CullingMode::NEVER;
    }
    activeEvent(true);
}

void Radiobox::unselect()
{
    selected = false;
    if (activeGeo) {
        activeGeo->cullMode = CullingMode::ALWAYS;
    }
    activeEvent(false);
}

void Radiobox::setGroup(RadioboxContainer* newGroup)
{
    group = newGroup;
}

RadioboxPtr Radiobox::create(SpriteManager& manager, const std::string& name, bool withHighlight)
{
    SpatialPtr up = manager.getSprite(name + "_up.png", PixelFormat::RGBA4444);
    SpatialPtr down = manager.getSprite(name + "_down.png", PixelFormat::RGBA4444);
    SpatialPtr highlight;
    if (withHighlight) {
        highlight = manager.getSprite(name + "_hi.png", PixelFormat::RGBA4444);
    }
    SpatialPtr active = manager.getSprite(name + "_active.png", PixelFormat::RGBA4444);
    return RadioboxPtr(new Radiobox(up, down, highlight, active));
}

// Takes four full base names instead of suffixes; each gets .png added, and all four images are
// loaded.
RadioboxPtr Radiobox::create(SpriteManager& manager, const std::string& released, const std::string& pressedName,
                             const std::string& highlight, const std::string& active)
{
    SpatialPtr up = manager.getSprite(released + ".png", PixelFormat::RGBA4444);
    SpatialPtr down = manager.getSprite(pressedName + ".png", PixelFormat::RGBA4444);
    SpatialPtr hi = manager.getSprite(highlight + ".png", PixelFormat::RGBA4444);
    SpatialPtr mark = manager.getSprite(active + ".png", PixelFormat::RGBA4444);
    return RadioboxPtr(new Radiobox(up, down, hi, mark));
}

} // namespace Tolvane
