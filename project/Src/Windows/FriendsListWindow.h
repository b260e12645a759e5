#ifndef SNORVEL_FRIENDSLISTWINDOW_H
#define SNORVEL_FRIENDSLISTWINDOW_H

#include "Shell/ProgressBar.h"

#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/InstructionsEventArgs.h>
#include <Tolvane/UI/Slider.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Tolvane {

class AudioPlayer;
class SceneManager;
class SnorvelPlayer;
class UIManager;

// The house's list of the ten friend puppies: three rows at a time (portrait, or a
// question mark before the friendship starts; name; paw meter), scrolled by two
// arrows, a vertical slider or up and down; a row's name is spoken on touch or
// select, a help line on hint; exit or 0x120 closes.  The first opening of a profile
// speaks an introduction.
//
// The pop-up pattern: load() on the owner's loading thread builds the window hidden
// under its own UI scene; open() makes that scene the UI manager's active one (the
// owner's is hidden) and close() gives the previous one back; hardware buttons are
// ignored while hidden; a window destroyed while shown closes first.  Everything but
// load() runs on the main thread.  Widget tags (UIBase::userData): 0 top arrow,
// 1 bottom arrow, 2-4 the rows.
class FriendsListWindow : public Node {
public:
    struct FriendsListItem {
        ProgressBarPtr meter;
        NodePtr portrait;
        ButtonPtr button;
        TextPtr nameText;
    };

    static constexpr int FRIEND_COUNT = 10;
    static constexpr int VISIBLE_ROWS = 3;
    static constexpr int MAX_TOP_INDEX = FRIEND_COUNT - VISIBLE_ROWS;

    // By friend (NPC) index: portrait name, displayed name, spoken name.
    static const char* const npcFilenames[FRIEND_COUNT];
    static const char* const npcNamesToDisplay[FRIEND_COUNT];
    static const char* const FriendsCalloutAudioFilenames[FRIEND_COUNT];

    FriendsListWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer, UIManager& uiManager);
    ~FriendsListWindow() override;

    FriendsListWindow(const FriendsListWindow&) = delete;
    FriendsListWindow& operator=(const FriendsListWindow&) = delete;

    // Adds the "housepopups" sprite scene and builds the window, hidden.
    void load();
    void open();
    void close();
    bool isVisible() const;
    void update(unsigned int now);
    void processButtonEvent(const Quendral::Kavo::tButtonData2& data);

    void LoadMenu();
    void UpdateFriendsItems();
    void UpdateHighlight();
    void ScrollUp();
    void ScrollDown();
    void SliderMovedCallback(float ratio);
    void ButtonReleasedCallback(const UIEventArgs& args);
    void ClosePopupCallback(const UIEventArgs& args);
    void PlayIntroAudio();
    void PlayAudioCallout(int row);
    // Not attached to anything.
    void KeyboardButtonReleaseCallback(const UIEventArgs& args);
    void InstructionsCallback(const InstructionsEventArgs& args);

    SceneManager& sceneManager;
    AudioPlayer& audioPlayer;
    UIManager& uiManager;
    SnorvelPlayer* playerData; // not owned
    NodePtr previousUIScene;
    NodePtr uiScene;
    SliderPtr slider;
    std::vector<FriendsListItem> friendsItems;
    int topIndex;
    int highlightIndex;

private:
    // Scrolls by `step` rows (clamped), with the select sound and the knob following.
    void scrollBy(int step);
};

typedef boost::shared_ptr<FriendsListWindow> FriendsListWindowPtr;

} // namespace Tolvane

#endif
