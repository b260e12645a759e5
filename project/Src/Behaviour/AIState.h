#ifndef SNORVEL_AISTATE_H
#define SNORVEL_AISTATE_H

#include <Tolvane/Foundation/Object.h>

#include <cstdint>

namespace Tolvane {

class AIController;

// One state of an AIController.  States keep no per-puppy data, so one instance
// serves every controller.
class AIState : public Object {
    TOLVANE_RTTI(AIState, Object)
public:
    AIState();
    ~AIState() override;

    virtual void enter(boost::shared_ptr<AIController> controller) = 0;
    virtual void execute(boost::shared_ptr<AIController> controller, uint32_t now) = 0;
    virtual void exit(boost::shared_ptr<AIController> controller) = 0;
};

} // namespace Tolvane

#endif
