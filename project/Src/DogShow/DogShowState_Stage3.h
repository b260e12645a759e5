#ifndef SNORVEL_DOGSHOWSTATE_STAGE3_H
#define SNORVEL_DOGSHOWSTATE_STAGE3_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Quendral {
namespace Kavo {
struct tTouchData;
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Tolvane {

class ActivityLogEvent;
class BlinkController;
class DogShowState;
class GameAreaLogEvent;
class GameLogEvent;
class Node;
class Puppy;
class Sprite;
class Text;

// The dog show's third round: counting and arithmetic.  Three questions, each
// answered by touching one of three bubbles; a wrong bubble disappears and the
// question is asked again.  The level and sub-level (a grid of question kinds and
// number ranges) follow the child's results over the last rounds; the hint button
// runs a tutorial application for the current question.
class DogShowState_Stage3 : public SnorvelGameState {
public:
    enum eState { INTRO = 0, QUESTION = 1, ANSWER = 2, REPEAT_QUESTION = 3, OUTRO = 4, FINISHED = 5 };

    struct ChoiceBubble {
        ChoiceBubble();
        ~ChoiceBubble();

        bool enabled;
        boost::shared_ptr<Sprite> bubbleSprite;
        boost::shared_ptr<Sprite> highlightSprite;
        boost::shared_ptr<Sprite> contentSprite;
        std::string speechClip;
        boost::shared_ptr<BlinkController> blinkController;
        // Name of the content picture.
        std::string pictureName;
    };

    // One row of the level grid.
    struct LevelRow {
        int questionType;
        int minValue;
        int maxValue;
        int maxTotal;
    };

    enum TutorialApp { NUMBER_TUTORIAL = 0, COUNTING_OBJECTS_TUTORIAL = 1, MATH_FACTS_TUTORIAL = 2 };

    static const int LEVELS = 3;
    static const int MAX_SUB_LEVELS = 6;
    static const int SUB_LEVELS[LEVELS];
    static const LevelRow LEVEL_GRID[LEVELS][MAX_SUB_LEVELS];

    // Buttons.
    static const uint32_t SELECT_BUTTON = 0x10;
    static const uint32_t LEVELING_BUTTON = 0x20;   // developer: levelling on / off
    static const uint32_t LEVEL_DOWN_BUTTON = 0x40; // developer
    static const uint32_t LEVEL_UP_BUTTON = 0x80;   // developer
    static const uint32_t EXIT_BUTTON = 0x100;
    static const uint32_t HINT_BUTTON = 0x200;

    // Touch rectangles (left, top, width, height) in screen pixels from the top-left;
    // both ends count.
    static const int32_t choiceRect[3][4];
    // Centre of each bubble's content picture, UI pixels from the bottom-left.
    static const int choicePosition[3][2];

    // Clip tables.
    static const std::vector<std::string> phaseSpeech;   // question q, variant v: q * 3 + v
    static const std::vector<std::string> numberSpeech;  // number k: 2k first series, 2k + 1 second
    static const std::vector<std::string> objectSpeech;  // k objects of kind t: k * 5 + t (k 0 = the kind)
    static const std::vector<std::string> encouragement; // 0-4 after a wrong pick, 5-9 after a right one
    static const std::vector<std::string> SP_APPLAUSE;
    static const std::vector<std::string> SP_MAJ_ENCOURAGE;
    static const std::vector<std::string> SP_MED_ENCOURAGE;
    static const std::vector<std::string> SP_MIN_ENCOURAGE;
    static const std::vector<std::string> SP_NUM_STARS;
    // File names of the tutorial applications in the platform's tutorial folder.
    static const char* const TUTORIAL_APPS[3];

    // While set, rounds neither record nor level.  Kept for the run, never saved.
    static bool disableLeveling;

    explicit DogShowState_Stage3(DogShowState& dogShow);
    ~DogShowState_Stage3() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void setupLoadingScreen(boost::shared_ptr<Node> node) override;
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void setState(const eState& state, const int& subStep);
    // Highlights bubble 0-2 with the select sound; anything else clears the selection.
    void setCurrentChoice(const int& choice);
    void speechDoneCallback(const AudioEventArgs& args);
    void playTutorial(const int& level, const int& subLevel);
    // The tutorial application and query string for a level and sub-level.
    void tutorialFor(int level, int subLevel, std::string& application, std::string& query) const;

    void updateIntro();
    void updateQuestion();
    void updateAnswer();
    void updateRepeatQuestion();
    void updateOutro();

    // Question bank.
    void initQuestion(std::vector<std::string>& speech);
    void setupQuestion(std::vector<std::string>& speech);
    void pickQuestion();
    void setupQuestionChoices(const int& low, const int& high, const int& right);
    void setupQuestionChoices(const int& wrongLow, const int& wrongHigh, const int& rightLow, const int& rightHigh);
    void setupQuestionChoices_Sprites();
    void setupQuestionChoices_Speech();
    void initQuestionData();
    int getRandomInRange(const int& low, const int& high);
    static std::string zeroPadNumber(int number);
    // The picture of `count` things of `kind` (0-4 objects, 6 numerals).
    static std::string choicePictureName(int kind, int count);
    // The clip of `count` objects of kind 0-4 (0: the kind alone), or of a number.
    static std::string objectClip(int count, int kind);
    static std::string numberClip(int number, bool secondSeries);

    // Levelling.
    void adjustLeveling();
    void adjustLevelUp();
    void adjustLevelDown();
    // "level.subLevel", both counted from 1.
    std::string levelText() const;
    // The activity's answer value for the level: 292-305.
    int levelAnswerValue() const;

    bool activityStarted;
    DogShowState& dogShow;
    bool inTutorial;
    eState currentState;
    int subStep;
    unsigned int stateTime;
    unsigned int currentTime;
    bool speechPlaying;
    boost::shared_ptr<Puppy> puppy;
    int questionNumber;
    int questionType;
    int itemType;
    int level;
    int subLevel;
    int minValue;
    int maxValue;
    int maxTotal;
    int answer;
    int operand1;
    int operand2;
    int choices[3];
    int correctChoice;
    int selectedChoice;
    bool choiceMade;
    bool answeredCorrectly;
    bool firstTry;
    int numPerfectAnswers;
    int numWrongAnswers;
    boost::shared_ptr<Node> arenaScene;
    boost::shared_ptr<Text> questionText;
    boost::shared_ptr<Sprite> equationBox;
    ChoiceBubble bubbles[3];
    boost::shared_ptr<Node> starPanel;
    boost::shared_ptr<Sprite> starSprites[3];
    int roundStars;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> gameAreaLog;
    boost::shared_ptr<ActivityLogEvent> activityLog;

private:
    // Starts a speech list reporting to speechDoneCallback.
    void speak(const std::vector<std::string>& speech);
    bool activityOpen() const;
    // Unlocks a badge and queues its pop-up.
    void awardBadge(int badge);
    // Draws in [low, high] until the value is none of `avoid` (given that the range
    // holds a value that is none of them).
    int drawAvoiding(int low, int high, const std::vector<int>& avoid);
    void buildScene();
    void attachScene();
};

} // namespace Tolvane

#endif
