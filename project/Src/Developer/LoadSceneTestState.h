#ifndef SNORVEL_LOADSCENETESTSTATE_H
#define SNORVEL_LOADSCENETESTSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Tolvane {

class Node;
class Puppy;

// Developer state: the sidewalk scene with one husky, a frame-time readout, an
// orbiting camera on held buttons (0x8/0x4 orbit, 0x1/0x2 zoom, 0x40/0x80 slide),
// 0x10 steps how many puppies are shown, 0x20 hides the scene, 0x100 leaves.
// Touching the puppy stops or restarts its walk.
class LoadSceneTestState : public SnorvelGameState {
public:
    LoadSceneTestState();
    ~LoadSceneTestState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Puts the camera's eye on the orbit around its target, at height 50.
    void updateLookAtPolar();
    void puppyCallback(const UIEventArgs& args);
    void testCallback(const UIEventArgs& args);

    // Frames between two readout samples, shared by every instance.
    static int32_t updateFramRateCounter;

    boost::shared_ptr<Node> scene;
    std::vector<boost::shared_ptr<Puppy>> puppies;
    TextPtr frameTimeText;
    uint32_t lastSampleTime;
    uint32_t previousUpdateTime;
    float angularSpeed; // rad/s
    float radiusSpeed;  // units/s
    float strafeSpeed;  // units/s
    float orbitAngle;   // rad, not wrapped
    float orbitRadius;  // units, not bounded
    int32_t shownPuppies;
    bool countingUp;
};

} // namespace Tolvane

#endif
