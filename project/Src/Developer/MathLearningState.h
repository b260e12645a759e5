#ifndef SNORVEL_MATHLEARNINGSTATE_H
#define SNORVEL_MATHLEARNINGSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Scene/Text.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class Puppy;
class Sprite;

// Prototype of a spoken counting question screen: the player's puppy in the closet
// room, a narrator introduction, then one spoken question; 0x10 (held: every frame)
// asks a new one, 0x100 leaves.
class MathLearningState : public SnorvelGameState {
public:
    explicit MathLearningState(bool unused = false);
    ~MathLearningState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void introAudioCallback(const AudioEventArgs& args);
    // Builds and speaks one question (mode 1; any other mode repeats the last one).
    void setupQuestion(int mode, int kind);
    // Does nothing.
    void pickThreeInRange(int low, int high, int* a, int* b, int* c);

    static const char* const DatasetItemCount[5];
    static const char* const DatasetDogShowNumber_mid[21];
    static const char* const DatasetDogShowNumber_end[21];
    static const char* const INTRO[4];

    boost::shared_ptr<Puppy> puppy;
    TextPtr questionText;
    boost::shared_ptr<Sprite> equationBox;
    int32_t questionMode;
    int32_t questionKind;
    std::vector<std::string> questionSpeech;

private:
    bool exiting;
};

} // namespace Tolvane

#endif
