#ifndef TOLVANE_FLASHSTATE_H
#define TOLVANE_FLASHSTATE_H

#include <Tolvane/Framework/GameState.h>

#include <string>

namespace Tolvane {

// Runs another application through the host and pops itself when it returns: the
// first update asks the host to run it, the next update is taken as its return.
class FlashState : public GameState {
public:
    FlashState(const std::string& appPath, const std::string& appArguments);
    ~FlashState() override;

    void enter() override;
    void update(unsigned int now) override;
    void exit() override;

    std::string appPath;
    std::string appArguments;
    bool launched;

private:
    void launch();
};

} // namespace Tolvane

#endif
