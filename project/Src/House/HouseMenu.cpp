#include "House/HouseMenu.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/StateRenderer.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

namespace Tolvane {

const float HouseMenu::SCREEN_COLOUR[3] = {205.0f / 255.0f, 160.0f / 255.0f, 110.0f / 255.0f};

HouseMenu::HouseMenu() {}

HouseMenu::~HouseMenu() {}

void HouseMenu::enter()
{
    SnorvelGameState::enter();
    if (renderer != nullptr) {
        renderer->setClearColor(SCREEN_COLOUR[0], SCREEN_COLOUR[1], SCREEN_COLOUR[2], 1.0f);
    }
}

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
