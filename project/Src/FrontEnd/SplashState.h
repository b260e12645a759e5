#ifndef SNORVEL_SPLASHSTATE_H
#define SNORVEL_SPLASHSTATE_H

#include <Tolvane/Framework/TimedGameState.h>

namespace Tolvane {

// The title splash: the title picture, the splash jingle and the spoken title for
// 6500 ms, not skippable; then the title menu.
class SplashState : public TimedGameState {
public:
    static const uint32_t DURATION = 6500;

    SplashState();
    ~SplashState() override;

    void load() override;
    void begin() override;
    void exit() override;
    void pushGameState() override;
};

} // namespace Tolvane

#endif
