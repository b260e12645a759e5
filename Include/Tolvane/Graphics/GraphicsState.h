#ifndef TOLVANE_GRAPHICSSTATE_H
#define TOLVANE_GRAPHICSSTATE_H

#include <Tolvane/Foundation/Object.h>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class GraphicsState;
typedef boost::shared_ptr<GraphicsState> GraphicsStatePtr;

// Base of the four render states.  A state's type number indexes the propagation
// stacks, a geometry's `states` and `defaultStates`:
// 0 alpha, 1 material, 2 polygon, 3 lighting.
class GraphicsState : public Object {
    TOLVANE_RTTI(GraphicsState, Object)
public:
    enum StateType { ALPHA = 0, MATERIAL = 1, POLYGON = 2, LIGHTING = 3, MAX_STATE_TYPE = 4 };

    GraphicsState() = default;
    ~GraphicsState() override = default;

    virtual int getStateType() const = 0;

    // The state a drawable without one of its own of that type is drawn with.
    // Empty at program start; the game state fills and empties them.
    static GraphicsStatePtr defaultStates[MAX_STATE_TYPE];
};

} // namespace Tolvane

#endif
