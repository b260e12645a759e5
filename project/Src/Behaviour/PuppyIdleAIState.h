#ifndef SNORVEL_PUPPYIDLEAISTATE_H
#define SNORVEL_PUPPYIDLEAISTATE_H

#include "Behaviour/AIState.h"

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

// A roaming puppy standing with its idle clip, now and then playing a little action
// (chew, sit, dance, sniff, bark, play bow, chase its tail) or leaving for a walk.
class PuppyIdleAIState : public AIState {
    TOLVANE_RTTI(PuppyIdleAIState, AIState)
public:
    // One instance for the whole process, never destroyed.
    static PuppyIdleAIState* getSingleton();

    void enter(boost::shared_ptr<AIController> controller) override;
    void execute(boost::shared_ptr<AIController> controller, uint32_t now) override;
    // Cuts an action short: pops down to "idle".
    void exit(boost::shared_ptr<AIController> controller) override;

    // Blend-in 0.2 s and speed 1.0 of every push of the roaming states.
    static const int32_t BLEND_RAW = 0x3333;
    static constexpr float SPEED = 1.0f;

private:
    PuppyIdleAIState();
    ~PuppyIdleAIState() override;
};

} // namespace Tolvane

#endif
