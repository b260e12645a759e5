#ifndef SNORVEL_DOGSHOWSTATE_RESULTS_H
#define SNORVEL_DOGSHOWSTATE_RESULTS_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <boost/shared_ptr.hpp>

#include <tFixed.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Quendral {
namespace Kavo {
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Tolvane {

class DogShowState;
class Node;
class Puppy;
class Sprite;

// The show's last stage.  The constructor adds up the three rounds' stars and
// credits the prize (and the bonus of ten for a perfect counting round); loading
// counts a trophy of the place and stands the three puppies on the podium; the
// announcer calls third, second and first place, speaks the prize, and the
// certificate with the trophy and the amount shows for three seconds.
class DogShowState_Results : public SnorvelGameState {
public:
    enum Step : int32_t {
        INTRO = 0,
        THIRD_PLACE = 1,
        SECOND_PLACE = 2,
        FIRST_PLACE = 3,
        OUTRO = 4,
        SHOW_PRIZE = 5,
        LEAVE = 6
    };
    // Podium positions: 0 second place, 1 first place (the raised step), 2 third place.
    static const int PODIUM_SECOND = 0;
    static const int PODIUM_FIRST = 1;
    static const int PODIUM_THIRD = 2;
    static const uint32_t PRIZE_SHOW_MS = 3000;
    static const int MATH_BONUS = 10;

    static const int PRIZE_DOLLARS[10];
    static const Vector3<tFixed> PUPPY_POSITION[3];
    static const char* const PUPPY_NAMES[9];
    static const char* const FONT_NUM[10];
    static const char* const ALL_SHIRTS[30];
    static const char* const ALL_HATS[20];
    static const char* const ALL_GLASSES[12];
    static const char* const TROPHY_SPRITES[3];
    static const char* const MUSIC;

    // Adds up the results and credits prize and bonus to the profile.
    explicit DogShowState_Results(DogShowState& show);
    ~DogShowState_Results() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    // Puts the player's own outfit back before the base saves the profile.
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // 0 first (more than 6 stars), 2 third (less than 4), else 1 second.
    int calcPlayersFinish() const;
    // The amount on the certificate: one digit for 0-9, two for 10-99, none otherwise.
    void setPrizeValue(const int& amount);
    // Appends the spoken prize amount (the amounts the prize table gives; others nothing).
    static void addNumberToSpeechList(int amount, std::vector<std::string>& list);

    void updateIntro();
    void update3rdPlace();
    void update2ndPlace();
    void update1stPlace();
    void updateOutro();
    void updateShowPrize();
    void speechDoneCallback(const AudioEventArgs& args);

    // A contestant's random outfit: three draws out of 100 decide glasses, hat and
    // shirt, each chosen with a further draw.  "" for an item not worn.
    static void drawOutfit(std::string& glasses, std::string& hat, std::string& shirt);
    // The spoken name of a podium entry (-1 the player's puppy, 0-7 the file's entries).
    static std::string nameClip(int32_t podiumEntry);
    // The lists the steps speak.
    std::vector<std::string> placeSpeech(int32_t step) const;
    std::vector<std::string> prizeSpeech() const;
    static std::vector<std::string> bonusSpeech();

    DogShowState& dogShow;
    int32_t currentState;
    int32_t subStep;
    uint32_t stateTime;
    uint32_t currentTime;
    bool speechPlaying;
    std::vector<boost::shared_ptr<Puppy>> puppies;
    int32_t podium[3];
    int32_t playerPodiumPosition;
    boost::shared_ptr<Node> certificate;
    boost::shared_ptr<Sprite> prizeTensDigit;
    boost::shared_ptr<Sprite> prizeUnitsDigit;
    int32_t starTotal;
    int32_t prizeMoney;
    int32_t mathBonus;

private:
    // One speech step: play the list, then move on once it has completed.
    void speechStep(const std::vector<std::string>& list, int32_t successor);
    void setStep(int32_t step);
    void dressRandomly(const boost::shared_ptr<Puppy>& puppy);
};

} // namespace Tolvane

#endif
