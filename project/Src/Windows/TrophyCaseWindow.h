#ifndef SNORVEL_TROPHYCASEWINDOW_H
#define SNORVEL_TROPHYCASEWINDOW_H

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/InstructionsEventArgs.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace Tolvane {

class AudioPlayer;
class SceneManager;
class SnorvelPlayer;
class UIManager;

// The house's trophy case: three boxes ("Left", "Middle", "Right": first, second
// and third place) each holding its trophy ("trophy_sprite").  A held box's trophy
// sinks by 5 pixels; releasing on it speaks the sparkle sound and the trophy's line
// while the "anim2d" sparkle plays over the box.  Opening speaks a line chosen by the
// trophies won (the introduction on the first opening of a profile); hint speaks the
// later line; exit or 0x120 closes; select plays the limit sound.
//
// Follows the pop-up pattern of FriendsListWindow; the owner loads the "anim2d"
// scene into its scene manager before load().
class TrophyCaseWindow : public Node {
public:
    static constexpr int BOX_COUNT = 3;

    // By box: the trophy's spoken line.
    static const char* const trophyCalloutAudioFilenames[BOX_COUNT];

    TrophyCaseWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer, UIManager& uiManager);
    ~TrophyCaseWindow() override;

    TrophyCaseWindow(const TrophyCaseWindow&) = delete;
    TrophyCaseWindow& operator=(const TrophyCaseWindow&) = delete;

    // Adds the "housepopups" sprite scene and builds the window, hidden.
    void load();
    void open();
    void close();
    bool isVisible() const;
    void update(unsigned int now);
    void processButtonEvent(const Quendral::Kavo::tButtonData2& data);

    void LoadMenu();
    void PlayIntroAudio();
    // "Left" 0, "Middle" 1, "Right" 2, anything else -1.
    int GetButtonIndex(std::string name);
    void ButtonPressedCallback(const UIEventArgs& args);
    void ButtonRolloffCallback(const UIEventArgs& args);
    void ButtonReleasedCallback(const UIEventArgs& args);
    void ClosePopupCallback(const UIEventArgs& args);
    void TrophyCaseCalloutCallback(const AudioEventArgs& args);
    // Not attached to anything.
    void KeyboardButtonReleaseCallback(const UIEventArgs& args);
    void InstructionsCallback(const InstructionsEventArgs& args);

    SceneManager& sceneManager;
    AudioPlayer& audioPlayer;
    UIManager& uiManager;
    SnorvelPlayer* playerData; // not owned
    NodePtr previousUIScene;
    CharacterPtr sparkle;
    NodePtr uiScene;
    uint8_t buttonPressed[BOX_COUNT];

private:
    // The box index of an event's sender, -1 for none of the three boxes.
    int boxIndex(const UIEventArgs& args);
    // Moves the sender's trophy by dy pixels, when it has one.
    static void moveTrophy(const UIEventArgs& args, int dy);
};

typedef boost::shared_ptr<TrophyCaseWindow> TrophyCaseWindowPtr;

} // namespace Tolvane

#endif
