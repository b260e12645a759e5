#ifndef SNORVEL_TESTS_HOUSEPOPUPHOST_H
#define SNORVEL_TESTS_HOUSEPOPUPHOST_H

// A game state that owns the house's pop-ups the way the house does: a backdrop UI
// scene of its own, the friends list, the trophy case and a yes/no dialog, all
// under its UI root; it forwards hardware buttons to the pop-ups.

#include "Shell/SnorvelGameState.h"
#include "Windows/DialogBox.h"
#include "Windows/FriendsListWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

#include <CAudioKox.h>
#include <KavoInputTypes.h>

#include <string>

class HousePopUpHost : public Tolvane::SnorvelGameState {
public:
    void load() override
    {
        using namespace Tolvane;
        sceneManager.addSceneInfo("Splash");
        sceneManager.addSceneInfo("anim2d");
        ownScene.reset(new Node());
        ownScene->worldBound.reset(new BoundingRectangle());
        ownScene->addChild(sceneManager.getSprite("Splash/Title.png", PixelFormat::RGBA4444));
        uiRoot->addChild(ownScene);

        friends.reset(new FriendsListWindow(sceneManager, *audioPlayer, uiManager));
        friends->load();
        uiRoot->addChild(friends);
        trophies.reset(new TrophyCaseWindow(sceneManager, *audioPlayer, uiManager));
        trophies->load();
        uiRoot->addChild(trophies);
        dialog.reset(new DialogBox());
        dialog->movePosition(Vector3<tFixed>(tFixed(65), tFixed(0), tFixed(5.5f)));
        dialog->cullMode = CullingMode::ALWAYS;
        uiRoot->addChild(dialog);

        uiManager.setActiveUIScene(ownScene, true);
        SnorvelGameState::load();
    }

    // As the house leaves: its pop-ups are closed and let go before the state's
    // own clean-up.
    void exit() override
    {
        if (friends && friends->isVisible()) {
            friends->close();
        }
        if (trophies && trophies->isVisible()) {
            trophies->close();
        }
        friends.reset();
        trophies.reset();
        dialog.reset();
        ownScene.reset();
        SnorvelGameState::exit();
    }

    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override
    {
        if (friends->isVisible() || trophies->isVisible()) {
            friends->processButtonEvent(buttons);
            trophies->processButtonEvent(buttons);
        } else {
            SnorvelGameState::processButtonEvent(buttons);
        }
    }

    // The sound effect that plays, "" for none.
    std::string sfx()
    {
        Quendral::Kavo::tAudioInfo info;
        if (audioPlayer->getSfxId() == Tolvane::AudioPlayer::NO_AUDIO ||
            !Tolvane::AudioPlayer::getInstance()->GetAudioInfo(audioPlayer->getSfxId(), &info)) {
            return "";
        }
        return info.path.substr(info.path.rfind('/') + 1);
    }

    Tolvane::NodePtr ownScene;
    Tolvane::FriendsListWindowPtr friends;
    Tolvane::TrophyCaseWindowPtr trophies;
    Tolvane::DialogBoxPtr dialog;
};

inline Quendral::Kavo::tButtonData2 buttonWord(uint32_t mask)
{
    Quendral::Kavo::tButtonData2 data = {};
    data.buttonState = mask;
    data.buttonTransition = mask;
    return data;
}

#endif
