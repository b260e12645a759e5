/*
 * Builds a flat list of layout items (widgets, texts and loose images) with their screen
 * rectangles by walking a scene tree depth-first and skipping anything culled ALWAYS. Rectangles
 * come from 16.16 fixed-point world transforms and vertex positions, floored at left and bottom
 * and rounded up at right and top. Pictures inside a widget merge into the widget's rectangle
 * instead of being listed, while texts are always listed on their own. Names fall back from sprite
 * names to node names, then ancestors' names, then type names.
 */
#include <Tolvane/UI/UIManager.h>

#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/Scene/TiledBillboard.h>

#include <algorithm>
#include <climits>

namespace Tolvane {

namespace {

// Starts inverted, so it is empty until a rectangle is added; adding an empty one changes nothing.
struct Rect {
    int left = INT_MAX;
    int bottom = INT_MAX;
    int right = INT_MIN;
    int top = INT_MIN;

    bool empty() const { return left > right || bottom > top; }
    void add(const Rect& other)
    {
        left = std::min(left, other.left);
        bottom = std::min(bottom, other.bottom);
        right = std::max(right, other.right);
        top = std::max(top, other.top);
    }
};

// The drawn quad's screen extent: the vertices moved by the world translation and
// scaled by the world scale, rounded outward to whole pixels.
Rect geometryRect(const Geometry& geometry)
{
    Rect rect;
    if (!geometry.vertexBuffer) {
        return rect;
    }
    const VertexBuffer& vertices = *geometry.vertexBuffer;
    const tFixed* p = vertices.getPositions(0);
    if (p == nullptr) {
        return rect;
    }
    const Transform& world = geometry.worldTransform;
    for (int i = 0; i < vertices.vertexCount; ++i) {
        // Positions hold x, y and z per vertex, and z is unused. The raw 16.16 product is shifted
        // back by 16. Rotation in the world transform is not applied.
        const int64_t x =
            world.translation.x.raw() + ((static_cast<int64_t>(p[3 * i].raw()) * world.scale.x.raw()) >> 16);
        const int64_t y =
            world.translation.y.raw() + ((static_cast<int64_t>(p[3 * i + 1].raw()) * world.scale.y.raw()) >> 16);
        // The shift floors, and adding 0xFFFF first rounds up. For a raw x of 0x18000 (1.5), left
        // is 1 and right is 2.
        rect.left = std::min(rect.left, static_cast<int>(x >> 16));
        rect.bottom = std::min(rect.bottom, static_cast<int>(y >> 16));
        rect.right = std::max(rect.right, static_cast<int>((x + 0xFFFF) >> 16));
        rect.top = std::max(rect.top, static_cast<int>((y + 0xFFFF) >> 16));
    }
    return rect;
}

// A tiled image's extent: its tiles are whole squares, the image only what it holds.
Rect imageRect(const TiledBillboard& billboard)
{
    const Transform& world = billboard.worldTransform;
    // imageWidth times a 16.16 scale gives a 16.16 width, and the shift halves it. For width 100
    // at scale 1.0 and x 200, left is 150 and right is 250.
    const int64_t halfWidth = (static_cast<int64_t>(billboard.imageWidth) * world.scale.x.raw()) >> 1;
    const int64_t halfHeight = (static_cast<int64_t>(billboard.imageHeight) * world.scale.y.raw()) >> 1;
    Rect rect;
    rect.left = static_cast<int>((world.translation.x.raw() - halfWidth) >> 16);
    rect.bottom = static_cast<int>((world.translation.y.raw() - halfHeight) >> 16);
    rect.right = static_cast<int>((world.translation.x.raw() + halfWidth + 0xFFFF) >> 16);
    rect.top = static_cast<int>((world.translation.y.raw() + halfHeight + 0xFFFF) >> 16);
    return rect;
}

bool isShown(const Spatial& spatial)
{
    return spatial.cullMode != CullingMode::ALWAYS;
}

// The union of the shown pictures under `spatial`; texts are reported on their own.
Rect shownRect(const Spatial& spatial)
{
    Rect rect;
    // Texts return empty, so a widget's rectangle covers only its pictures.
    if (!isShown(spatial) || dynamic_cast<const Text*>(&spatial) != nullptr) {
        return rect;
    }
    // A tiled image counts as one picture, and its children are not visited.
    if (const TiledBillboard* billboard = dynamic_cast<const TiledBillboard*>(&spatial)) {
        rect.add(imageRect(*billboard));
        return rect;
    }
    // A type that is both a Geometry and a Node adds its own quad and its children.
    if (const Geometry* geometry = dynamic_cast<const Geometry*>(&spatial)) {
        rect.add(geometryRect(*geometry));
    }
    if (const Node* node = dynamic_cast<const Node*>(&spatial)) {
        for (const SpatialPtr& child : node->children) {
            if (child) {
                rect.add(shownRect(*child));
            }
        }
    }
    return rect;
}

std::string ownName(const Spatial& spatial)
{
    // A sprite's non-empty spriteName wins over the node name.
    if (const Sprite* sprite = dynamic_cast<const Sprite*>(&spatial)) {
        if (!sprite->spriteName.empty()) {
            return sprite->spriteName;
        }
    }
    return spatial.name;
}

// A picture's name, or the nearest named ancestor's, or its own type.
std::string imageName(const Spatial& spatial)
{
    // Walks up the parent chain to the first non-empty name; the type name is used when no
    // ancestor has one.
    for (const Spatial* s = &spatial; s != nullptr; s = s->parent) {
        std::string name = ownName(*s);
        if (!name.empty()) {
            return name;
        }
    }
    return spatial.getType().getName();
}

std::string widgetName(const UIBase& widget)
{
    // Uses the released picture's own name, not its ancestors', before the widget's name, and the
    // type name last.
    if (widget.releasedGeo) {
        std::string name = ownName(*widget.releasedGeo);
        if (!name.empty()) {
            return name;
        }
    }
    return widget.name.empty() ? std::string(widget.getType().getName()) : widget.name;
}

tLayoutItem itemOf(const char* kind, const std::string& name, const Rect& rect)
{
    tLayoutItem item;
    item.kind = kind;
    item.name = name;
    item.left = rect.left;
    item.bottom = rect.bottom;
    item.right = rect.right;
    item.top = rect.top;
    return item;
}

// Appends in pre-order, a parent before its children. insideWidget is passed down by value, so it
// holds for the whole subtree below a widget and nowhere else.
void describe(const Spatial& spatial, bool insideWidget, std::vector<tLayoutItem>& items)
{
    if (!isShown(spatial)) {
        return;
    }
    if (const UIBase* widget = dynamic_cast<const UIBase*>(&spatial)) {
        const Rect rect = shownRect(*widget);
        // A widget whose shown pictures have no area is not listed, but its subtree is still
        // walked.
        if (!rect.empty()) {
            items.push_back(itemOf("widget", widgetName(*widget), rect));
        }
        insideWidget = true;
    } else if (const Text* text = dynamic_cast<const Text*>(&spatial)) {
        // The text's rectangle comes from its drawn quad. The box is the text's width and height,
        // the content width is the widest line, and the content height is the line count times the
        // font's line height, or 0 without a font.
        tLayoutItem item = itemOf("text", text->text, geometryRect(*text));
        item.boxWidth = text->width;
        item.boxHeight = text->height;
        for (const Text::TextLine& line : text->lines) {
            item.contentWidth = std::max(item.contentWidth, line.width);
        }
        item.contentHeight = text->font ? static_cast<int>(text->lines.size()) * text->font->lineHeight : 0;
        items.push_back(item);
    } else if (const TiledBillboard* billboard = dynamic_cast<const TiledBillboard*>(&spatial)) {
        // Listed only outside widgets and only when getQuantity is above zero; the early return
        // keeps its children out of the list.
        if (!insideWidget && billboard->getQuantity() > 0) {
            items.push_back(itemOf("image", imageName(*billboard), imageRect(*billboard)));
        }
        return;
    } else if (const Geometry* geometry = dynamic_cast<const Geometry*>(&spatial)) {
        const Rect rect = geometryRect(*geometry);
        if (!insideWidget && !rect.empty()) {
            items.push_back(itemOf("image", imageName(*geometry), rect));
        }
    }
    if (const Node* node = dynamic_cast<const Node*>(&spatial)) {
        for (const SpatialPtr& child : node->children) {
            if (child) {
                describe(*child, insideWidget, items);
            }
        }
    }
}

} // namespace

// Appends to items without clearing them first.
void UIManager::describeLayout(const Spatial& top, std::vector<tLayoutItem>& items) const
{
    describe(top, false, items);
}

} // namespace Tolvane
