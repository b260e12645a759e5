#ifndef SNORVEL_SOCIALMOOD_H
#define SNORVEL_SOCIALMOOD_H

#include "Progress/ActivityLogEvent.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/JSONMapData.h"
#include "Visits/BaseSocial.h"
#include "Visits/SceneGuard.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/UI/Radiobox.h>
#include <Tolvane/UI/RadioboxContainer.h>
#include <Tolvane/UI/UIContainer.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class SocialFriendshipSequence;
class SocialMoodFollowUp;

namespace HintTypes {
enum Type { REPLAY = 0, PART1 = 1, PART2 = 2, PART3 = 3 };
}

// The mood question of a friend visit: the friend shows a feeling, a two-part question
// asks about it, the answers are read out with a sparkle, the child picks an icon; a
// right answer is followed by the follow-up scene, an encouragement and the friendship
// reward, then `finished` is raised and the answer recorded.  A step machine driven by
// completed sounds (kind 2), the icons' releases, the hint button and `update`.
class SocialMood : public BaseSocial {
public:
    SocialMood(const std::string& level, const std::string& questionId, const std::string& file);
    ~SocialMood() override;

    void loadData(const Zuq::Value& data) override;
    void start() override;
    void update(unsigned now) override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& button) override;

    void finish();
    void playPuppySpeechAudio();
    void playQuestionAudio();
    void playQuestion2Audio();
    void playStingerAudio();
    void playFollowUpAudio();
    void playEncouragement();
    void playHint(HintTypes::Type hint);

    void puppySpeechAudioCallback(const AudioEventArgs& args);
    void questionAudioCallback(const AudioEventArgs& args);
    void stingerAudioCallback(const AudioEventArgs& args);
    void question2AudioCallback(const AudioEventArgs& args);
    void sparkleCallback(const AudioEventArgs& args);
    void firstActivationInstructionsAudioCallback(const AudioEventArgs& args);
    void firstActivationInstructionsAudioCallback2(const AudioEventArgs& args);
    void moodSelectionAudioCallback(const AudioEventArgs& args);
    void answerCallback(const AudioEventArgs& args);
    void followUpAudioCallback(const AudioEventArgs& args);
    void encouragementAudioCallback(const AudioEventArgs& args);
    void moneyEarnedAudioCallback(const AudioEventArgs& args);
    void instructionsCallback(const AudioEventArgs& args);
    void moodButtonCallback(const UIEventArgs& args);
    void okButtonCallback(const UIEventArgs& args);

    // The reward sequence for the friendship values before this visit (index `friendIndex`,
    // 10 for a friend outside the ten); none for 100 or a value not in the table.
    static SocialFriendshipSequence* makeFriendshipSequence(const int32_t (&friendship)[10], int friendIndex);
    // The icon positions for `count` answers.
    static Vector3<tFixed> iconPosition(int count, int index);
    // "social/followup_highlight.png" when characters 7-10 of the icon name are "lets".
    static std::string selectionMark(const std::string& iconName);

    static uint8_t firstActivation;
    static const int MAX_ANSWERS = 6;

    SocialMoodFollowUp* followUp;
    SocialFriendshipSequence* friendshipSequence;
    std::string npcAnimation;
    std::string hintName;
    std::string loggingLevel;
    std::string loggingQuestionId;
    std::vector<std::string> questionPart1;
    std::vector<std::string> questionPart2;
    std::string questionType;
    NodePtr questionNode;
    CharacterPtr sparkle;
    CharacterControllerPtr sparkleController;
    RadioboxContainerPtr answerGroup;
    UIContainerPtr readOutList;
    std::vector<std::string> choiceSpeech;
    std::vector<std::string> followUpAudio;
    JSONMapData moodAnimMap;
    JSONMapData speakAudioMap;
    JSONMapData stingerAudioMap;
    JSONMapData moodCorrectMap;
    JSONMapData moodWrongMap;
    JSONMapData actionCorrectMap;
    JSONMapData actionWrongMap;
    Zuq::Value hintMap;
    int32_t correctIndex;
    int32_t wrongAnswerCount;
    int32_t hintStep;
    int32_t readOutChoice;
    uint32_t nextIdleTime;
    bool answeredCorrectly;
    bool firstTry;
    bool waitingForAnswer;
    bool followUpRunning;
    bool sequenceRunning;
    std::string activityFile;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> gameAreaLog;
    boost::shared_ptr<ActivityLogEvent> activityLog;
    // The answer icons in "choices" order.
    std::vector<RadioboxPtr> answers;

private:
    AudioPlayer::AudioDelegate* audio(void (SocialMood::*callback)(const AudioEventArgs&));
    static bool completed(const AudioEventArgs& args);
    void setTouch(bool enabled);
    void placeSparkle(int answer);
    void closeActivityLog(ExitReason::Type reason);
    bool activityLogOpen() const;

    SceneGuard guard;
};

} // namespace Tolvane

#endif
