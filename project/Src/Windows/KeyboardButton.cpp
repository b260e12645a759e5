/*
 * Builds keyboard keys whose up, down and optional highlight sprites are found by a name made from
 * a prefix and the key's character; the button keeps the character exactly as passed.
 */
#include "Windows/KeyboardButton.h"

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>

#include <cctype>

namespace Tolvane {

KeyboardButton::KeyboardButton(SpatialPtr up, SpatialPtr down, SpatialPtr highlight, char character)
    : Button(up, down, highlight), character(character)
{
}

KeyboardButton::~KeyboardButton() = default;

std::string KeyboardButton::keyName(char character)
{
    // '_' is the only character with a word for a name.
    if (character == '_') {
        return "dash";
    }
    // The cast to unsigned char keeps characters above 127 inside tolower's domain, so 'A' gives
    // "a" and '7' stays "7".
    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
}

KeyboardButtonPtr KeyboardButton::create(SceneManager& sceneManager, const std::string& prefix, bool withHighlight,
                                         char character)
{
    // With the prefix "kb/" and 'Q', the images are "kb/q_up.png", "kb/q_down.png" and
    // "kb/q_hi.png".
    const std::string name = prefix + keyName(character);
    SpatialPtr up = sceneManager.getSprite(name + "_up.png", PixelFormat::RGBA4444);
    SpatialPtr down = sceneManager.getSprite(name + "_down.png", PixelFormat::RGBA4444);
    // Without withHighlight the highlight stays empty.
    SpatialPtr highlight;
    if (withHighlight) {
        highlight = sceneManager.getSprite(name + "_hi.png", PixelFormat::RGBA4444);
    }
    return KeyboardButtonPtr(new KeyboardButton(up, down, highlight, character));
}

} // namespace Tolvane
