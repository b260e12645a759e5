#ifndef SNORVEL_PUPPYWANDERAISTATE_H
#define SNORVEL_PUPPYWANDERAISTATE_H

#include "Behaviour/AIState.h"

#include <cstdint>

namespace Tolvane {

// A roaming puppy running to a random free waypoint of its controller's map; back
// to idle on arrival, or at once when no waypoint is free.
class PuppyWanderAIState : public AIState {
    TOLVANE_RTTI(PuppyWanderAIState, AIState)
public:
    // One instance for the whole process, never destroyed.
    static PuppyWanderAIState* getSingleton();

    void enter(boost::shared_ptr<AIController> controller) override;
    void execute(boost::shared_ptr<AIController> controller, uint32_t now) override;
    void exit(boost::shared_ptr<AIController> controller) override;

    // Subscribed nowhere; does nothing.
    void moveCallback(boost::shared_ptr<Object> object);

private:
    PuppyWanderAIState();
    ~PuppyWanderAIState() override;
};

} // namespace Tolvane

#endif
