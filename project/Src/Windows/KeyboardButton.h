#ifndef SNORVEL_KEYBOARDBUTTON_H
#define SNORVEL_KEYBOARDBUTTON_H

#include <Tolvane/UI/Button.h>

#include <boost/shared_ptr.hpp>

#include <string>

namespace Tolvane {

class SceneManager;
class KeyboardButton;
typedef boost::shared_ptr<KeyboardButton> KeyboardButtonPtr;

// One key of the naming screen's keyboard: a button whose images are chosen by its
// character and which carries that character for the one release handler of all
// keys.  The letter is part of the images; the sprite sheet places them.
class KeyboardButton : public Button {
    TOLVANE_RTTI(KeyboardButton, Button)
public:
    // highlight may be empty.
    KeyboardButton(SpatialPtr up, SpatialPtr down, SpatialPtr highlight, char character);
    ~KeyboardButton() override;

    // Images prefix + key + "_up.png", "_down.png" and (withHighlight) "_hi.png" in
    // RGBA4444, the key being the character lower-cased, or "dash" for '_'.
    // `character` is kept as passed.
    static KeyboardButtonPtr create(SceneManager& sceneManager, const std::string& prefix, bool withHighlight,
                                    char character);
    // The key part of the image names.
    static std::string keyName(char character);

    char character;
};

} // namespace Tolvane

#endif
