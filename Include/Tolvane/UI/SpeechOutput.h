#ifndef TOLVANE_SPEECHOUTPUT_H
#define TOLVANE_SPEECHOUTPUT_H

#include <string>

namespace Tolvane {

// What the UI needs to speak a widget's instruction: the audio player implements it,
// so the UI library does not depend on the framework.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;

    // Starts the named speech clip.
    virtual void speak(const std::string& name) = 0;
    virtual bool isSpeaking() = 0;
    virtual void stopSpeaking() = 0;
};

} // namespace Tolvane

#endif
