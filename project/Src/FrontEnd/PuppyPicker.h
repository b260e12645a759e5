#ifndef SNORVEL_PUPPYPICKER_H
#define SNORVEL_PUPPYPICKER_H

#include "Puppy/PuppyData.h"
#include "Shell/SnorvelGameState.h"
#include "Windows/DialogBox.h"
#include "Windows/DialogEventArgs.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class Character;
class GameAreaLogEvent;
class GameLogEvent;
class Node;
class Puppy;

// The adopt-a-puppy screen: a ring of breed puppies, one at a time on the focus spot
// in front of a fixed camera; arrows and left/right bring the next one in, a tap on
// the puppy in focus opens the adopt dialog, "yes" writes the look into the profile
// and pushes the naming keyboard (and, for a second puppy, the house below it).
class PuppyPicker : public SnorvelGameState {
public:
    PuppyPicker();
    ~PuppyPicker() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void InitArrows();
    void InitSparkles();
    void InitPuppies();
    void zoomRight();
    void zoomLeft();
    void resetOnNav(bool fromLeft);
    void resetOffNav(bool toLeft);

    void arrowLDownCallback(const UIEventArgs& args);
    void arrowRDownCallback(const UIEventArgs& args);
    void arrowUpCallback(const UIEventArgs& args);
    void exitCallback(const UIEventArgs& args);
    void puppyCallback(const UIEventArgs& args);
    void pupMoveCallback(const ObjectPtr object);

    // The adoption flow.
    void introAudioCallback(const AudioEventArgs& args);
    void playHint();
    void instrucGetAudioCallback(const AudioEventArgs& args);
    void instrucWaitAudioCallback(const AudioEventArgs& args);
    void IPAudioCallback(const AudioEventArgs& args);
    void rejectAudioCallback(const AudioEventArgs& args);
    void adoptDialogCallback(const DialogEventArgs& args);
    void acceptAudioCallback(const AudioEventArgs& args);

    // The adoption mode of a profile: 0 none named, 1 one named with the second-puppy
    // unlock, 3 one named without it, 4 two, 5 three.
    static int32_t adoptionModeFor(int namedSlots, bool secondPuppyUnlocked);
    // Named slots of the current profile ("+++" and "" are empty).
    int namedSlots() const;
    bool dialogShown() const;

    static const int32_t PLAYER_X[6];
    static const int32_t PLAYER_Y[6];
    static const float SPARKLE_POSITIONS[2][2];
    // Look fields this long or longer do not fit the profile's 128-byte fields.
    static const std::size_t FIELD_LIMIT = 128;

    boost::shared_ptr<Node> environment;
    std::vector<ButtonPtr> arrows;
    bool arrowHeld;
    Zuq::Value breedArray;
    uint32_t lastUpdateTime;
    uint32_t lastActivityTime;
    int32_t puppyCount;
    int32_t cursorIndex;
    int32_t focusIndex;
    int32_t leavingIndex;
    int32_t introCount;
    int32_t pendingMove;
    int32_t step;
    DialogBoxPtr adoptDialog;
    int32_t adoptionMode;
    std::vector<PuppyData> lookList;
    // The "description" clip of each look's breed entry ("" for downloaded breeds).
    std::vector<std::string> lookDescriptions;
    int32_t chosenLook;
    std::vector<boost::shared_ptr<Puppy>> puppyRing;
    std::vector<boost::shared_ptr<Character>> sparkles;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> areaLog;
    boost::shared_ptr<Node> exitSign;
    ButtonPtr exitButton;

private:
    void limitSound();
    void selectSound();
    void leave();
    bool takeLook(const PuppyData& look, const std::string& description);
    void showArrowsAndHideSparkles();
};

} // namespace Tolvane

#endif
