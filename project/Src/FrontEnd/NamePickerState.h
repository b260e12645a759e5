#ifndef SNORVEL_NAMEPICKERSTATE_H
#define SNORVEL_NAMEPICKERSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class Character;
class Node;
class Text;

// The naming keyboard: 27 character keys, a name box, backspace, random name, OK and
// the space bar.  Every letter typed is spoken; OK with a name writes it into the
// newly adopted puppy's slot and pops the state.  There is no other way off.
class NamePickerState : public SnorvelGameState {
public:
    NamePickerState();
    ~NamePickerState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void LoadMenu();

    void KeyboardButtonReleaseCallback(const UIEventArgs& args);
    void BackspaceButtonReleaseCallback(const UIEventArgs& args);
    void SpacebarButtonReleaseCallback(const UIEventArgs& args);
    void RandomNameButtonReleaseCallback(const UIEventArgs& args);
    void OkButtonReleaseCallback(const UIEventArgs& args);

    void StartHintPressedAudio();
    void ContinueHintSpeech(const AudioEventArgs& args);
    void SparkleDuringHintSpeech(const AudioEventArgs& args);
    void PauseInstructionsAudio();
    void UpdateTextBox();
    void PlayLetterAudio(char c);

    static const std::size_t NAME_LIMIT = 12;
    static const char* const PRE_GENERATED_NAMES[25];
    static const char* const LETTER_SUFFIXES[26];
    static const char* const KEY_ROWS[3];

    bool hintFlag;
    int32_t hintIndex;
    boost::shared_ptr<Node> keyboardScene;
    boost::shared_ptr<Text> nameBox;
    std::string name;
    std::vector<std::string> hintSpeechList;
    std::vector<boost::shared_ptr<Character>> hintSparkles;

private:
    void hideSparkles();
    void showSparkle(int32_t index);
};

} // namespace Tolvane

#endif
