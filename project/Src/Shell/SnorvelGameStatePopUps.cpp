// Badge pop-ups and the puppy-points title window of every game state.
#include "Shell/SnorvelGameState.h"

#include "Progress/BadgeName.h"
#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>

#include <cstdint>
#include <cstdio>

namespace Tolvane {

namespace {

// Shorthand for the positions below.
typedef Vector3<tFixed> V;

V at(double x, double y, double z)
{
    return V(tFixed(x), tFixed(y), tFixed(z));
}

// Badge paths, relative to badgePopUpNode.
const V BOTTOM_START = at(115.5, -63, 2);
// Each badge path covers 68 units: from -63 to 5 on the bottom path, and from 254 to 186 on the
// top path.
const V BOTTOM_END = at(115.5, 5, 2);
const V TOP_START = at(115.5, 254, 2);
const V TOP_END = at(115.5, 186, 2);
// Title paths, relative to titleWindowNode.
const V TITLE_DOWN = at(0, 80, 2);
// The title box slides between y 80 and y 0 of titleWindowNode.
const V TITLE_IN_PLACE = at(0, 0, 2);

// Clip names used by fillNumberAudioList and fillAudioListForTitle.
const char* const ZERO_CLIP = "WV2_BN0302.ogg";
const char* const THOUSAND_CLIP = "WV2_BN1538.ogg";
const char* const YOU_HAVE_CLIP = "WV2_BN0032.ogg";
const char* const POINTS_CLIP = "WV2_BN0505.ogg";
const char* const HALF_SECOND = "half_second_silence.ogg";

// "Q7BN_OT_" + the number (two digits at least) + "_2.ogg".
std::string numberClip(int n)
{
    char name[32];
    // %02d pads to at least two digits: 5 gives "Q7BN_OT_05_2.ogg" and 300 gives
    // "Q7BN_OT_300_2.ogg"; 32 bytes hold any int.
    std::snprintf(name, sizeof(name), "Q7BN_OT_%02d_2.ogg", n);
    return name;
}

// A white, centred text of the state's font for a pop-up.
TextPtr popUpText(GameState& state, int width, const std::string& text, const V& position)
{
    TextPtr label(new Text(state.getDefaultFont(), width, 34, ColorRGBA<unsigned char>(255, 255, 255, 0)));
    label->horizontalAlignment = 1;
    label->verticalAlignment = 1;
    label->setText(text);
    label->setPosition(position);
    return label;
}

} // namespace

const char* const SnorvelGameState::BADGE_SOUND = "h_KROM_AchievementNtfctnSfx_6.wav";
const char* const SnorvelGameState::BADGE_SPRITE = "shared/badge_pop_up.png";
const char* const SnorvelGameState::TITLE_SPRITE = "shared/dog_rank_box.png";

// One row per title, indexed by the title value; fillAudioListForTitle plays the three clips of a
// row, each after a half-second silence.
const char* const SnorvelGameState::TITLE_CLIPS[AchievementTitle::COUNT][3] = {
    {"WV2_BN0506.ogg", "WV2_BN1622.ogg", "WV2_BN1623.ogg"},
    {"WV2_BN0507.ogg", "WV2_BN1624.ogg", "WV2_BN1625.ogg"},
    {"WV2_BN0508.ogg", "WV2_BN1626.ogg", "WV2_BN1627.ogg"},
    {"WV2_BN0509.ogg", "WV2_BN1628.ogg", "WV2_BN1629.ogg"},
    {"WV2_BN0510.ogg", "WV2_BN1630.ogg", "WV2_BN1631.ogg"},
    {"WV2_BN0511.ogg", "WV2_BN1632.ogg", "WV2_BN1623.ogg"},
    {"WV2_BN0512.ogg", "WV2_BN1633.ogg", "WV2_BN1625.ogg"},
    {"WV2_BN0513.ogg", "WV2_BN1634.ogg", "WV2_BN1627.ogg"},
    {"WV2_BN0514.ogg", "WV2_BN1635.ogg", "WV2_BN1629.ogg"},
    {"WV2_BN0515.ogg", "WV2_BN1863.ogg", "quarter_second_silence.ogg"},
    {"WV2_BN0516.ogg", "WV2_BN1637.ogg", "WV2_BN1623.ogg"},
    {"WV2_BN0517.ogg", "WV2_BN1638.ogg", "WV2_BN1625.ogg"},
    {"WV2_BN0518.ogg", "WV2_BN1639.ogg", "WV2_BN1627.ogg"},
    {"WV2_BN0519.ogg", "WV2_BN1640.ogg", "WV2_BN1629.ogg"},
    {"WV2_BN0520.ogg", "WV2_BN1641.ogg", "quarter_second_silence.ogg"},
};

// Each pop-up is a node with its own controller, sprite and text, and the queue's front is the one
// on screen. A new pop-up is attached and started only when the queue is empty; otherwise it waits
// detached until achievementWindowCallback reaches it.
void SnorvelGameState::showAchievementWindow(const std::string& text, bool atBottom)
{
    // Only a state on screen shows pop-ups.
    if (!uiRoot) {
        return;
    }
    NodePtr popUp(new Node());
    BadgePopUpControllerPtr controller(new BadgePopUpController());
    // Created on the first pop-up at z 6 under uiRoot and reused; exit and the destructor release
    // it.
    if (!badgePopUpNode) {
        badgePopUpNode.reset(new Node());
        badgePopUpNode->movePosition(at(0, 0, 6));
        uiRoot->addChild(badgePopUpNode);
    }
    controller->startPosition = atBottom ? BOTTOM_START : TOP_START;
    controller->endPosition = atBottom ? BOTTOM_END : TOP_END;
    controller->repeatType = RepeatType::OSCILLATE;
    // Every pop-up's controller reports to achievementWindowCallback, which moves the queue on.
    controller->popUpEvent.add(this, &SnorvelGameState::achievementWindowCallback);
    popUp->addController(controller);

    popUp->addChild(sceneManager.getSprite(BADGE_SPRITE, PixelFormat::RGBA4444));
    popUp->addChild(popUpText(*this, 150, text, at(119, 25, 0.5)));

    if (badgePopUpQueue.empty()) {
        badgePopUpNode->addChild(popUp);
        controller->play();
        if (audioPlayer != nullptr) {
            audioPlayer->playWav(BADGE_SOUND, false);
        }
    }
    // Pushed in both cases, so the shown pop-up stays in the queue until it finishes;
    // isAchievementWindowVisible and popGameState rely on that.
    badgePopUpQueue.push(popUp);
}

void SnorvelGameState::achievementWindowCallback(const BadgePopUpController::BadgePopUpEventArgs& args)
{
    // Only an event of type 0 ends a pop-up; other types are ignored.
    if (args.type != 0 || badgePopUpQueue.empty()) {
        return;
    }
    // The finished node stays under badgePopUpNode until exit.
    badgePopUpQueue.pop();
    // A null badgePopUpNode, as after exit, leaves the rest unshown.
    if (badgePopUpQueue.empty() || !badgePopUpNode) {
        return;
    }
    NodePtr next = badgePopUpQueue.front();
    badgePopUpNode->addChild(next);
    // Controller 0 is the BadgePopUpController added in showAchievementWindow.
    if (ControllerPtr controller = next->getController(0)) {
        controller->play();
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playWav(BADGE_SOUND, false);
    }
}

bool SnorvelGameState::isAchievementWindowVisible() const
{
    return !badgePopUpQueue.empty();
}

// All five conditions are evaluated when the array is built, before any badge is unlocked. Each
// earned badge not yet held is unlocked and queued on the top path. Example: a player with neither
// coin badge who reaches 1000 coins gets both, and two pop-ups are queued in that order.
void SnorvelGameState::queueEarnedBadges()
{
    if (player == nullptr) {
        return;
    }
    const uint32_t coins = static_cast<uint32_t>(player->moneyEarned);
    struct Check {
        BadgeName::Type badge;
        bool earned;
    };
    // The collection and coin badges first; "all badges" is tested after them.
    const Check checks[] = {
        {BadgeName::PALEONTOLOGIST, player->allDinosaurBonesCollected()},
        {BadgeName::ZOOLOGIST, player->allStuffedAnimalsCollected()},
        {BadgeName::GEMOLOGIST, player->allGemsCollected()},
        {BadgeName::DOGGIE_DOLLAR_DOG, coins >= 500u},
        {BadgeName::RICH_POOCH, coins >= 1000u},
    };
    for (const Check& check : checks) {
        if (check.earned && !player->hasBadge(check.badge)) {
            player->unlockBadge(check.badge);
            showAchievementWindow(player->getBadgeName(check.badge), false);
        }
    }
    // Tested last so that badges unlocked in the loop count toward hasAllBadges.
    const BadgeName::Type all = BadgeName::PERFECT_SNORVEL;
    if (!player->hasBadge(all) && player->hasAllBadges()) {
        player->unlockBadge(all);
        showAchievementWindow(player->getBadgeName(all), false);
    }
}

void SnorvelGameState::showNewTitleWindow(AchievementTitle::Type title)
{
    Debug::assertion(title != AchievementTitle::NONE, "New Title should not be none");
    // Only -1 (no title) and the fifteen titles are passed; anything else is ignored.
    if (title < 0 || title >= AchievementTitle::COUNT || !uiRoot) {
        return;
    }
    // Holds back popGameState until newTitleWindowCallback clears it.
    titleWindowShowing = true;
    // Clears a slide-out left pending by an earlier window so it cannot cut this one short.
    titleSlideOutPending = false;
    NodePtr box(new Node());
    // One controller serves every title window and both slides; it is stopped and re-aimed here
    // each time.
    if (!titleController) {
        titleController.reset(new PuppyPointsPopUpController());
    }
    if (titleWindowNode) {
        // The old box lets go of the controller before it goes.
        if (SpatialPtr old = titleWindowNode->getChild(0)) {
            old->removeAllControllers();
        }
        titleWindowNode->removeAllChildren();
    } else {
        titleWindowNode.reset(new Node());
        titleWindowNode->movePosition(at(0, 0, 2));
        uiRoot->addChild(titleWindowNode);
    }
    titleController->stop();
    titleController->startPosition = TITLE_DOWN;
    titleController->endPosition = TITLE_IN_PLACE;
    titleController->repeatType = RepeatType::CLAMP;

    box->addController(titleController);
    box->addChild(sceneManager.getSprite(TITLE_SPRITE, PixelFormat::RGBA4444));
    box->addChild(popUpText(*this, 120, player != nullptr ? player->getPuppyPointTitle(title) : std::string(),
                            at(178, 200, 0.5)));
    titleWindowNode->addChild(box);

    // Drops the handlers of an earlier run, such as newTitleWindowCallback, before choosing this
    // one's.
    titleController->popUpEvent.clear();
    // While other speech plays, the announcement is skipped and the end of the slide-in starts the
    // slide-out through newTitleWindowNoAudioCallback. Otherwise the box slides in with no
    // handler, and the end of the announcement starts the slide-out through newTitleAudioCallback.
    if (audioPlayer != nullptr && audioPlayer->isSpeechPlaying()) {
        titleController->popUpEvent.add(this, &SnorvelGameState::newTitleWindowNoAudioCallback);
        titleController->play();
    } else {
        titleController->play();
        playNewTitleAudio(title, false);
    }
}

void SnorvelGameState::startTitleSlideOut()
{
    if (!titleController) {
        return;
    }
    // Reverses the slide-in path and hands the end event to newTitleWindowCallback, which lets a
    // waiting pop proceed.
    titleController->stop();
    titleController->popUpEvent.clear();
    titleController->popUpEvent.add(this, &SnorvelGameState::newTitleWindowCallback);
    titleController->startPosition = TITLE_IN_PLACE;
    titleController->endPosition = TITLE_DOWN;
    titleController->repeatType = RepeatType::CLAMP;
    titleController->restart();
}

void SnorvelGameState::newTitleAudioCallback(const AudioEventArgs& args)
{
    // Completed and stopped speech both end the window; other kinds are ignored.
    if (args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) {
        return;
    }
    startTitleSlideOut();
}

void SnorvelGameState::newTitleWindowNoAudioCallback(const PuppyPointsPopUpController::PuppyPointsPopUpEventArgs& args)
{
    // The controller stops itself right after this event, which would undo a
    // restart made here: the next update starts the slide-out.
    if (args.type == 0) {
        titleSlideOutPending = true;
    }
}

void SnorvelGameState::newTitleWindowCallback(const PuppyPointsPopUpController::PuppyPointsPopUpEventArgs& args)
{
    if (args.type != 0) {
        return;
    }
    if (titleController) {
        titleController->popUpEvent.clear();
    }
    // With this false, update can complete a pop that popGameState deferred.
    titleWindowShowing = false;
}

void SnorvelGameState::playNewTitleAudio(AchievementTitle::Type title, bool withoutCallback)
{
    Debug::assertion(static_cast<unsigned>(title) < AchievementTitle::COUNT,
                     "New Title not handled by audio numberBase array");
    // The unsigned cast turns -1 into a huge value, so one comparison rejects negatives and values
    // past the last title.
    if (static_cast<unsigned>(title) >= static_cast<unsigned>(AchievementTitle::COUNT) || audioPlayer == nullptr) {
        return;
    }
    std::vector<std::string> list;
    fillAudioListForTitle(title, list);
    AudioPlayer::AudioDelegate* delegate = nullptr;
    // With withoutCallback the list plays with no delegate, so newTitleAudioCallback is not
    // reached and no slide-out follows from it.
    if (!withoutCallback) {
        delegate = new AudioPlayer::AudioEvent::MethodDelegate<SnorvelGameState>(
            this, &SnorvelGameState::newTitleAudioCallback);
    }
    audioPlayer->playSpeechList(list, delegate);
}

// Example: title 0 with 42 points gives the "you have" clip, the 40 and 2 clips and the points
// clip, then three pairs of silence and title clip.
void SnorvelGameState::fillAudioListForTitle(AchievementTitle::Type title, std::vector<std::string>& list)
{
    list.push_back(YOU_HAVE_CLIP);
    fillNumberAudioList(player != nullptr ? player->puppyPoints : 0, list);
    list.push_back(POINTS_CLIP);
    // An out-of-range title still gets the points part, only without title clips.
    if (static_cast<unsigned>(title) >= static_cast<unsigned>(AchievementTitle::COUNT)) {
        return;
    }
    for (const char* clip : TITLE_CLIPS[title]) {
        list.push_back(HALF_SECOND);
        list.push_back(clip);
    }
}

// Example: 1234 gives the thousand clip, then 200, 30 and 4; 115 gives 100 and 15; 7 gives
// "Q7BN_OT_07_2.ogg".
void SnorvelGameState::fillNumberAudioList(int n, std::vector<std::string>& list)
{
    Debug::assertion(n >= 0, "number should be positive");
    if (n < 0) {
        return;
    }
    if (n == 0) {
        list.push_back(ZERO_CLIP);
        return;
    }
    if (n >= 1000) {
        // One "thousand" whatever the number of thousands.
        list.push_back(THOUSAND_CLIP);
        // Example: 3500 gives one thousand clip, then 500; 2000 gives the thousand clip alone,
        // because the rest is 0.
        n %= 1000;
    }
    const int hundreds = n / 100;
    if (hundreds > 0) {
        list.push_back(numberClip(hundreds * 100));
    }
    const int r = n % 100;
    if (r == 0) {
        return;
    }
    // Numbers below 20 have a clip of their own. From 20 up, the tens and the units are separate
    // clips, and a whole ten such as 60 has no units clip.
    if (r < 20) {
        list.push_back(numberClip(r));
        return;
    }
    list.push_back(numberClip((r / 10) * 10));
    if (r % 10 > 0) {
        list.push_back(numberClip(r % 10));
    }
}

} // namespace Tolvane
