#include "House/HouseMenu.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

namespace Tolvane {

HouseMenu::HouseMenu() {}

HouseMenu::~HouseMenu() {}

void HouseMenu::load()
{
    sceneManager.addSceneInfo("placeholder_house");
    SpritePtr room = sceneManager.getSprite("placeholder_house/room.png", PixelFormat::RGBA4444);
    if (room) {
        uiRoot->addChild(room);
    }
    SnorvelGameState::load();
}

void HouseMenu::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    SnorvelGameState::processButtonEvent(buttons);
    if ((buttons.buttonState & 0x120) != 0 && !popped) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(std::string("h_KROM_BackSfx_6.ogg"));
        }
        popGameState();
    }
}

} // namespace Tolvane
