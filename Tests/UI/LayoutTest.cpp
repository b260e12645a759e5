// The UI manager's description of a 2D scene for layout checks: shown widgets as the
// union of their shown pictures, texts with the room their lines take, other
// pictures on their own, a tiled image by its extent, hidden subtrees left out.
#include "UITestKit.h"

#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/Scene/TiledBillboard.h>

#include <gtest/gtest.h>

using namespace UITest;

namespace {

Vector3<tFixed> position(int x, int y)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0));
}

SpritePtr named(int w, int h, int x, int y, const std::string& name)
{
    SpritePtr s = sprite(w, h);
    s->spriteName = name;
    s->setPosition(position(x, y));
    return s;
}

const tLayoutItem* find(const std::vector<tLayoutItem>& items, const std::string& name)
{
    for (const tLayoutItem& item : items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

void expectRect(const tLayoutItem* item, int left, int bottom, int right, int top)
{
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(left, item->left) << item->name;
    EXPECT_EQ(bottom, item->bottom) << item->name;
    EXPECT_EQ(right, item->right) << item->name;
    EXPECT_EQ(top, item->top) << item->name;
}

} // namespace

TEST(UILayout, WidgetsTextsPicturesAndHiddenSubtrees)
{
    NodePtr root(new Node());
    root->addChild(named(320, 240, 160, 120, "base.png"));

    // A button moved to (200, 50): its released picture 40 x 20 round it, the
    // pressed one (hidden) larger, and a label text that is reported on its own.
    ButtonPtr button(new Button(named(40, 20, 0, 0, "ok_up.png"), named(60, 40, 0, 0, "ok_down.png"), SpatialPtr()));
    button->setPosition(position(200, 50));
    FontPtr font(new Font(12, 10, 4));
    TextPtr label(new Text(font, 100, 30, ColorRGBA<unsigned char>(255, 255, 255, 255)));
    label->text = "A VERY LONG WORD";
    label->lines = {Text::TextLine{0, 1, 130}, Text::TextLine{1, 2, 40}, Text::TextLine{2, 3, 60}};
    label->setPosition(position(0, 40));
    button->addChild(label);
    root->addChild(button);

    // A hidden window with a widget: none of it is reported.
    NodePtr window(new Node());
    window->cullMode = CullingMode::ALWAYS;
    window->addChild(ButtonPtr(new Button(named(10, 10, 5, 5, "hidden_up.png"), SpatialPtr(), SpatialPtr())));
    root->addChild(window);

    // A 300 x 100 image in 256-pixel tiles, centred at (100, -50): reported by its
    // own extent, not its tiles'.
    TexturePtr image(new Texture(300, 100, PixelFormat::RGBA8888, true, 0));
    TiledBillboardPtr tiled(new TiledBillboard(image, 256));
    tiled->setPosition(position(100, -50));
    root->addChild(tiled);

    root->update(0);
    std::vector<tLayoutItem> items;
    UIManager().describeLayout(*root, items);

    ASSERT_EQ(4u, items.size());
    expectRect(find(items, "base.png"), 0, 0, 320, 240);
    EXPECT_EQ("image", find(items, "base.png")->kind);
    expectRect(find(items, "ok_up.png"), 180, 40, 220, 60);
    EXPECT_EQ("widget", find(items, "ok_up.png")->kind);
    const tLayoutItem* text = find(items, "A VERY LONG WORD");
    expectRect(text, 150, 75, 250, 105);
    EXPECT_EQ("text", text->kind);
    EXPECT_EQ(100, text->boxWidth);
    EXPECT_EQ(30, text->boxHeight);
    EXPECT_EQ(130, text->contentWidth) << "its widest line";
    EXPECT_EQ(36, text->contentHeight) << "three lines of 12";
    expectRect(find(items, "Tolvane.TiledBillboard"), -50, -100, 250, 0);
    EXPECT_EQ(nullptr, find(items, "hidden_up.png"));
}
