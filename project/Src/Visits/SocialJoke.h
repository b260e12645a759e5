#ifndef SNORVEL_SOCIALJOKE_H
#define SNORVEL_SOCIALJOKE_H

#include "Progress/JSONMapData.h"
#include "Visits/BaseSocial.h"
#include "Visits/SceneGuard.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <cstdint>
#include <string>

namespace Tolvane {

// The joke: the friend tells the first half, a thought cloud with a question mark
// waits for a touch, the player's puppy looks curious, the friend delivers the punch
// line, both laugh and the visit leaves.  A step machine driven by completed sounds
// (kind 2; the prompt also takes kind 3) and the one touch.  Awards nothing and
// never raises `finished`.
class SocialJoke : public BaseSocial {
public:
    SocialJoke();
    ~SocialJoke() override;

    void loadData(const Zuq::Value& data) override;
    void start() override;
    void update(unsigned now) override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& button) override;

    void introAudioCallback(const AudioEventArgs& args);
    void stingerAudioCallback(const AudioEventArgs& args);
    void jokeAudioCallback(const AudioEventArgs& args);
    void jokeAudioCallback2(const AudioEventArgs& args);
    void promptAudioCallback(const AudioEventArgs& args);
    void questionMarkCallback(const UIEventArgs& args);
    void playerBarkCallback(const AudioEventArgs& args);
    void punchLineAudioCallback2(const AudioEventArgs& args);
    void punchLineAudioCallback(const AudioEventArgs& args);
    void laughAudioCallback(const AudioEventArgs& args);

    // The laugh clips of the two puppies for the draws r1 then r2; they always differ.
    static int playerLaughIndex(int r1, int r2);
    static int friendLaughIndex(int r1);

    // 1 until the first joke of the run has spoken its prompt.
    static uint8_t firstActivation;
    static const char* const laugh_anims[3];
    static const char* const GREETINGS[3];
    static const char* const PROMPT;

    JSONMapData introAudioMap;
    ButtonPtr questionMark;
    std::string jokeClip;
    std::string punchClip;

private:
    // One effect whose completion paces a step, played at volume 0.
    void playSilentWav(const std::string& name, void (SocialJoke::*callback)(const AudioEventArgs&));
    AudioPlayer::AudioDelegate* audio(void (SocialJoke::*callback)(const AudioEventArgs&));
    static bool completed(const AudioEventArgs& args);

    SceneGuard guard;
};

} // namespace Tolvane

#endif
