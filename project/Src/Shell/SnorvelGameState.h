#ifndef SNORVEL_SNORVELGAMESTATE_H
#define SNORVEL_SNORVELGAMESTATE_H

#include "Behaviour/PuppyPointsPopUpController.h"
#include "Progress/AchievementTitle.h"
#include "Shell/SnorvelCamera.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Scene/BadgePopUpController.h>

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <queue>
#include <string>
#include <vector>

namespace Tolvane {

class Node;
class SnorvelPlayer;

// Base of the game's screens.  On top of the engine's state it adds:
// - the player's downloaded-content folders in front of the built-in sprite-sheet,
//   image and sound folders;
// - the loading screen: "shared/loading.png" with the animated "paw" character;
// - the camera glide (cameraGlide), updated first in every update;
// - the player profile (player), saved at every exit;
// - badge pop-ups (a queue shown one after the other) and the puppy-points title
//   window, and a pop (popGameState) that waits until both are gone.
//
// Derived states call these versions of enter, load (last in their load), begin,
// update and exit, and leave through popGameState().
class SnorvelGameState : public GameState {
public:
    SnorvelGameState();
    ~SnorvelGameState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void setupLoadingScreen(boost::shared_ptr<Node> node) override;
    // Pops at once, or once the last badge pop-up and the title window are gone.
    void popGameState() override;

    // Badge pop-ups.  Queues a pop-up showing `text`, rising from the bottom edge
    // or dropping from the top; shown at once when none is queued.
    void showAchievementWindow(const std::string& text, bool atBottom);
    // A pop-up has finished: the next one shows.
    void achievementWindowCallback(const BadgePopUpController::BadgePopUpEventArgs& args);
    // True while a pop-up is shown or waiting.
    bool isAchievementWindowVisible() const;
    // Awards and announces (top path) the collection, coin and all-badges badges
    // that have just been earned.
    void queueEarnedBadges();

    // The title window for `title` (0-14; -1 and other values do nothing): the box
    // slides down, the announcement is spoken (or, while other speech plays, the box
    // waits 2000 ms), then the box slides up.
    void showNewTitleWindow(AchievementTitle::Type title);
    void newTitleAudioCallback(const AudioEventArgs& args);
    void newTitleWindowNoAudioCallback(const PuppyPointsPopUpController::PuppyPointsPopUpEventArgs& args);
    void newTitleWindowCallback(const PuppyPointsPopUpController::PuppyPointsPopUpEventArgs& args);
    // Speaks the announcement of title 0-14 (others: nothing), reporting to
    // newTitleAudioCallback unless withoutCallback.
    void playNewTitleAudio(AchievementTitle::Type title, bool withoutCallback);
    // Appends the announcement: "you have", the puppy points, "points, you are a",
    // then the title's three clips with half-second pauses.
    void fillAudioListForTitle(AchievementTitle::Type title, std::vector<std::string>& list);
    // Appends the clips that say n (n >= 0; nothing for a negative n).
    static void fillNumberAudioList(int n, std::vector<std::string>& list);

    // Sounds and pictures.
    static const char* const BADGE_SOUND;
    static const char* const BADGE_SPRITE;
    static const char* const TITLE_SPRITE;
    static const char* const TITLE_CLIPS[AchievementTitle::COUNT][3];

    SnorvelCamera cameraGlide;
    SnorvelPlayer* player;
    boost::shared_ptr<Node> badgePopUpNode;
    std::queue<boost::shared_ptr<Node>> badgePopUpQueue;
    bool popPending;
    bool titleWindowShowing;
    boost::shared_ptr<Node> titleWindowNode;
    PuppyPointsPopUpControllerPtr titleController;

protected:
    // Sends the title box up and out of sight; newTitleWindowCallback follows.
    void startTitleSlideOut();

    // Set by the silent path's time-out; the next update starts the slide-out
    // (the controller stops itself right after its event).
    bool titleSlideOutPending;
    // How many of the player's content folders this state has added.
    std::size_t contentFoldersAdded;
    std::size_t contentAudioFoldersAdded;
};

} // namespace Tolvane

#endif
