#ifndef TOLVANE_LICENSORLOGOSTATE_H
#define TOLVANE_LICENSORLOGOSTATE_H

#include <Tolvane/Framework/TimedGameState.h>

namespace Tolvane {

// A still licensor logo ("licensor/logo.png") for 2000 ms, then the studio logo.
class LicensorLogoState : public TimedGameState {
public:
    static const uint32_t DURATION = 2000;

    LicensorLogoState();
    ~LicensorLogoState() override;

    void load() override;
    void pushGameState() override;
};

} // namespace Tolvane

#endif
