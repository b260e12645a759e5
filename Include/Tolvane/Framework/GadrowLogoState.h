#ifndef TOLVANE_GADROWLOGOSTATE_H
#define TOLVANE_GADROWLOGOSTATE_H

#include <Tolvane/Framework/TimedGameState.h>
#include <Tolvane/Scene/CharacterController.h>

namespace Tolvane {

// The studio logo: the animated character "logo" of the scene "gadrow" with its
// sound for 4000 ms on a white screen; then the game's title splash
// (pushGameState, supplied by the game).
class GadrowLogoState : public TimedGameState {
public:
    static const uint32_t DURATION = 4000;

    GadrowLogoState();
    ~GadrowLogoState() override;

    void enter() override;
    void load() override;
    void begin() override;
    void exit() override;
    void pushGameState() override;

    boost::shared_ptr<CharacterController> characterController;
};

} // namespace Tolvane

#endif
