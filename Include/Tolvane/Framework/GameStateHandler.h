#ifndef TOLVANE_GAMESTATEHANDLER_H
#define TOLVANE_GAMESTATEHANDLER_H

#include <Tolvane/Framework/GameState.h>

#include <boost/shared_ptr.hpp>

#include <deque>
#include <stack>

namespace Tolvane {

// The stack of game states.  A push or pop never switches at once (except the
// first push on an empty stack): the switch comes at the end of the next update,
// after the current state's frame.  Covered states are exited; uncovered states are
// entered afresh, or dropped when they are not re-enterable.  When the stack runs
// empty the host is asked once to close the application.
//
// A state whose content is still loading is not switched away from (nor exited nor
// deleted) until its load has finished.
class GameStateHandler {
public:
    GameStateHandler();
    virtual ~GameStateHandler();

    void push(GameState* state);
    void pop();
    void update(unsigned int now);
    void suspend();
    void resume();

    // True once the stack ran empty and the host was asked to close.
    bool hasEnded() const { return ended; }
    int getStackSize() const { return static_cast<int>(stateStack.size()); }
    GameStatePtr getCurrentState() const { return currentState; }
    GameStatePtr getTop() const { return stateStack.empty() ? GameStatePtr() : stateStack.top(); }

    int previousStackSize;
    std::stack<GameStatePtr, std::deque<GameStatePtr>> stateStack;
    GameStatePtr currentState;

private:
    bool ended;
};

} // namespace Tolvane

#endif
