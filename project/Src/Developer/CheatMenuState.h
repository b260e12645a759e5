#ifndef SNORVEL_CHEATMENUSTATE_H
#define SNORVEL_CHEATMENUSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <ZuqValue.h>

#include <cstdint>
#include <string>

namespace Tolvane {

class Button;
class Checkbox;

// The developer menu, opened from the town map: launches any social-learning
// lesson by level, sub-level and question, launches the joke visits one after the
// other, and can freeze the social-learning levelling.  Used by touch; only the
// back button (0x100) acts.  The player's level and sub-level are remembered at
// every entry and written back at every exit.
class CheatMenuState : public SnorvelGameState {
public:
    CheatMenuState();
    ~CheatMenuState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // The selector the sending widget's userData points at, +1 / -1.
    void selUpCallback(const UIEventArgs& args);
    void selDownCallback(const UIEventArgs& args);
    void updateSELText();
    void selGoCallback(const UIEventArgs& args);
    void disableSublevelingCallback(bool checked);

    void jokeUpCallback(const UIEventArgs& args);
    void jokeDownCallback(const UIEventArgs& args);
    void updateJokeText();
    void jokeGoCallback(const UIEventArgs& args);
    void testCallback(const UIEventArgs& args);
    void houseCallback(const UIEventArgs& args);
    void pickerCallback(const UIEventArgs& args);
    void resetCallback(const UIEventArgs& args);
    void digSpotCallback(const UIEventArgs& args);

    // "data/social_learning_<major>_<minor>_<micro>".
    std::string lessonName() const;

    // While set, social-learning answers are neither recorded nor counted.
    static bool DISABLE_SUBLEVELING_CHEAT;

    static const char* const LAUNCH_LIST;
    static const char* const RESET_SOUND;

    int32_t majorSelector;
    int32_t minorSelector;
    int32_t microSelector;
    int32_t rememberedLevel;
    int32_t rememberedSubLevel;
    int32_t jokeNumber;
    int32_t jokeIndex;
    Zuq::Value learningList;
    Zuq::Value jokeList;
    TextPtr majorText;
    TextPtr minorText;
    TextPtr microText;
    TextPtr jokeText;

    // The widgets load built, in the order they were added (for tests and the host).
    boost::shared_ptr<Button> upArrows[3];
    boost::shared_ptr<Button> downArrows[3];
    boost::shared_ptr<Button> goButton;
    boost::shared_ptr<Button> jokeGoButton;
    boost::shared_ptr<Checkbox> disableBox;
};

} // namespace Tolvane

#endif
