/*
 * Declares a developer state whose lifecycle overrides only forward to the base class and whose
 * helper and callback methods have empty bodies. None of its methods fills the vectors or the slot
 * array, so they stay empty for the state's whole life.
 */
#ifndef SNORVEL_SANDBOXSTATE_H
#define SNORVEL_SANDBOXSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Scene/DeformMeshController.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Tolvane {

// Forward declarations are enough because the members hold these types only through shared
// pointers and references.
class Object;
class Puppy;

// Developer state that builds nothing and cannot be left by any button.
class SandboxState : public SnorvelGameState {
public:
    SandboxState();
    ~SandboxState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Empty operations.
    void incrementLookAtTarget(int step);
    void updateLookAtPolar();
    void incrementPuppies();
    void decrementPuppies();
    void nextShirt();
    void prevShirt();
    void puppyAnimationCallback(const DeformMeshController::DeformMeshEventArgs& args);
    void puppyMoveCallback(boost::shared_ptr<Object> node);

    std::vector<int> values;
    std::vector<boost::shared_ptr<Puppy>> puppies;
    std::vector<boost::shared_ptr<Node>> nodes;
    // Eight node slots, each an empty shared pointer at construction.
    boost::shared_ptr<Node> slots[8];
};

} // namespace Tolvane

#endif
