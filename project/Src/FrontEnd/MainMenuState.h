#ifndef SNORVEL_MAINMENUSTATE_H
#define SNORVEL_MAINMENUSTATE_H

#include "Behaviour/PuppyAnimSeqType.h"
#include "Shell/SnorvelGameState.h"
#include "Windows/DialogBox.h"
#include "Windows/DialogEventArgs.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/InstructionsEventArgs.h>
#include <Tolvane/UI/UIContainer.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Tolvane {

class Character;
class Node;
class Puppy;
class StoreWindow;
class TiledBillboard;
class TitleLogEvent;

// The title menu: the title scene with its puppies and sparkles behind a small stack
// of menu screens (song, main, badges, micromods, options, credits), the quit dialog
// and the play flow that pushes the game's states.  Pushed once per run by the splash;
// it stays at the bottom of the game's states, and quitting it ends the run.
class MainMenuState : public SnorvelGameState {
public:
    enum MenuScreenType : int32_t {
        SONG_SCREEN = 0,
        MAIN_SCREEN = 1,
        BADGES_SCREEN = 2,
        MICROMODS_SCREEN = 3,
        OPTIONS_SCREEN = 4,
        CREDITS_SCREEN = 5
    };

    MainMenuState();
    ~MainMenuState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;
    virtual void quitCallback(const DialogEventArgs& args);
    virtual void quitYesCallback(const AudioEventArgs& args);

    // The screen stack.
    void pushState(MenuScreenType screen);
    // Leaves the current screen; the last pop ends the title.
    void popState();
    void beginState();
    void setScreen(boost::shared_ptr<Node> screen, UIContainerPtr list);
    // Places the puppies and shows or hides the screens for the song and main screens.
    void resetPuppies(const MenuScreenType& screen);
    // The number of save slots with a name ("+++" and "" are empty).
    int namedSlots() const;

    // Handlers.
    void menuPressCallback(const UIEventArgs& args);
    void optionsPressCallback(const UIEventArgs& args);
    void playReleaseCallback(const UIEventArgs& args);
    void playRolloffCallback(const UIEventArgs& args);
    void micromodsReleaseCallback(const UIEventArgs& args);
    void micromodsRolloffCallback(const UIEventArgs& args);
    void badgesReleaseCallback(const UIEventArgs& args);
    void badgesRolloffCallback(const UIEventArgs& args);
    void optionsReleaseCallback(const UIEventArgs& args);
    void optionsRolloffCallback(const UIEventArgs& args);
    void creditsRolloffCallback(const UIEventArgs& args);
    void newGameRolloffCallback(const UIEventArgs& args);
    void playAudioCallback(const AudioEventArgs& args);
    void dialogHighlightCallback(bool highlighted);
    void instructionsCallback(const InstructionsEventArgs& args);
    void puppyCallback(const UIEventArgs& args);
    void audioIntroCallback(const AudioEventArgs& args);

    // The title's rotation about z for `degrees`, as its raw 16.16 quaternion.
    static Quaternion<tFixed> titleRotation(int degrees);

    // Developer skip on the song screen: both shoulders held.
    static const uint32_t DEVELOPER_SKIP_MASK = 0x40 | 0x80;
    static const int PUPPY_COUNT = 4;
    static const int PLAYER_INIT_X[PUPPY_COUNT];
    static const int PLAYER_INIT_Y[PUPPY_COUNT];
    static const int PLAYER_INIT_ROT[PUPPY_COUNT];
    static const int PLAYER_DEST_X[PUPPY_COUNT];
    static const int PLAYER_DEST_Y[PUPPY_COUNT];
    static const int PLAYER_MM_X = -20;
    static const int PLAYER_MM_Y = 45;
    static std::vector<PuppyAnimSeqType> mainmenu_idles;
    static const char* const tap_idles[4];
    static const float initial_x_locations[4];
    // Sprite names and instruction sounds of the five main-screen items.
    static const char* const MAIN_BUTTONS[5];
    static const char* const MAIN_INSTRUCTIONS[5];
    static const char* const SONG_CLIPS[10];

    std::vector<boost::shared_ptr<Puppy>> titlePuppies;
    uint32_t lastUpdateTime;
    bool newGameStatesPushed;
    std::deque<MenuScreenType> screenStack;
    boost::shared_ptr<Node> mainScreen;
    UIContainerPtr mainContainer;
    boost::shared_ptr<Node> badgesScreen;
    UIContainerPtr badgesContainer;
    boost::shared_ptr<Node> micromodsScreen;
    UIContainerPtr micromodsContainer;
    boost::shared_ptr<Node> optionsScreen;
    UIContainerPtr optionsContainer;
    boost::shared_ptr<Node> creditsScreen;
    boost::shared_ptr<TiledBillboard> creditsText;
    DialogBoxPtr eraseDialog;
    boost::shared_ptr<TitleLogEvent> titleLog;
    DialogBoxPtr quitDialog;
    boost::shared_ptr<StoreWindow> badgesWindow;
    boost::shared_ptr<StoreWindow> micromodsWindow;
    std::vector<boost::shared_ptr<Character>> sparkles;
    boost::shared_ptr<Node> titleScene;
    int32_t micromodsScroll;
    int32_t micromodsCount;
    std::vector<ButtonPtr> micromodOnChecks;
    std::vector<ButtonPtr> micromodOffChecks;

private:
    void buildTitleScene();
    void buildMainScreen();
    void initSparkles();
    void setLights();
    void buildPuppies();
    // Closes the quit dialog and gives the main screen back its list and masks.
    void restoreMainScreen();
    void pushGameStates(bool withAdoption);
    void limitSound();
};

} // namespace Tolvane

#endif
