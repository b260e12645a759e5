#ifndef TESTS_GAME_DIG_CASEOWNERSTATE_H
#define TESTS_GAME_DIG_CASEOWNERSTATE_H

// A test-only state that owns a collectibles case the way the house does: its own
// UI scene (the title picture and a "case spot" button that opens the case), the
// case built and loaded on the loading thread and added to the UI root, the
// state's scene made active again afterwards, button events passed to the case
// while it is shown, and the case closed on exit.

#include "Dig/CollectiblesCaseWindow.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIManager.h>

#include <KavoInputTypes.h>

class CaseOwnerState : public Tolvane::SnorvelGameState {
public:
    // The case spot: the case's box picture (66x90 at (0, -50)) placed at (125, 60),
    // so it spans x 125-191, y 10-100 up from the bottom.
    static constexpr int SPOT_X = 125;
    static constexpr int SPOT_Y = 60;

    void load() override
    {
        using namespace Tolvane;
        ownScene.reset(new Node());
        ownScene->worldBound.reset(new BoundingRectangle());
        sceneManager.addSceneInfo("Splash");
        ownScene->addChild(sceneManager.getSprite("Splash/Title.png", PixelFormat::RGBA4444));
        uiRoot->addChild(ownScene);

        caseWindow.reset(new CollectiblesCaseWindow(sceneManager, *audioPlayer, uiManager));
        caseWindow->load();
        uiRoot->addChild(caseWindow);

        spot = Button::create(sceneManager, "housepopups/trophy_collectible_box", false);
        spot->movePosition(Vector3<tFixed>(tFixed(SPOT_X), tFixed(SPOT_Y), tFixed(0)));
        spot->releaseEvent += new UIBase::UIEvent::MethodDelegate<CaseOwnerState>(this, &CaseOwnerState::spotTouched);
        ownScene->addChild(spot);

        uiManager.setActiveUIScene(ownScene, false);
        SnorvelGameState::load();
    }
    void update(unsigned int now) override
    {
        caseWindow->update(now);
        SnorvelGameState::update(now);
    }
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override
    {
        if (caseWindow->isVisible()) {
            caseWindow->processButtonEvent(buttons);
            return;
        }
        SnorvelGameState::processButtonEvent(buttons);
    }
    void exit() override
    {
        if (caseWindow && caseWindow->isVisible()) {
            caseWindow->close();
        }
        caseWindow.reset();
        spot.reset();
        ownScene.reset();
        SnorvelGameState::exit();
    }
    void spotTouched(const Tolvane::UIEventArgs&)
    {
        if (caseWindow->isVisible()) {
            audioPlayer->playSfx(Tolvane::BaseAudio::LIMIT);
            return;
        }
        audioPlayer->playSfx("h_SX_SelectSfx_6.ogg");
        caseWindow->open();
    }

    Tolvane::CollectiblesCaseWindowPtr caseWindow;
    Tolvane::ButtonPtr spot;
    Tolvane::NodePtr ownScene;
};

#endif
