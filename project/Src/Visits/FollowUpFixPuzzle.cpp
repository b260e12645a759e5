/*
 * Both puppies walk to 20 units from the prop "broken", each from its own side. Both then play
 * "fixtoy" while "broken" is swapped for "fixed" under a sparkle. Only the player's mover and the
 * player's clip are tracked, so the friend's arrival and pop never advance the step. update
 * returns finished(4) once the player's clip pops.
 */
#include "Visits/FollowUpFixPuzzle.h"

namespace Tolvane {

FollowUpFixPuzzle::~FollowUpFixPuzzle()
{
    sparklesController.reset();
    sparkles.reset();
}

void FollowUpFixPuzzle::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("fixtoy");
    playerPuppy->addAnimation("walk");
    friendPuppy->addAnimation("fixtoy");
    friendPuppy->addAnimation("walk");
    makeSparkles(sparkles, sparklesController);
    setCull(getItem("broken"), CullingMode::NEVER);
    setCull(getItem("fixed"), CullingMode::ALWAYS);
}

bool FollowUpFixPuzzle::update(unsigned)
{
    switch (step) {
    case 0: {
        SpatialPtr broken = getItem("broken");
        // With no prop neither puppy walks, and step 2 starts the mend on the spot.
        if (!broken) {
            step = 2;
            return false;
        }
        const Vector3<tFixed> place = worldPlace(broken);
        push(playerPuppy, "walk", 0);
        push(friendPuppy, "walk", 0);
        // Each target lies 20 units from the prop toward that puppy; e.g. prop at the origin and
        // player at (0,-40,0) give (0,-20,0).
        MoveControllerPtr mover = newMover(
            playerPuppy, place + scaled(unit(worldPlace(playerPuppy) - place), tFixed(20)), false);
        onArrival(mover, &FollowUpFixPuzzle::puppyMoveCallback);
        mover->play();
        MoveControllerPtr other = newMover(
            friendPuppy, place + scaled(unit(worldPlace(friendPuppy) - place), tFixed(20)), false);
        other->play();
        step = 1;
        return false;
    }
    // Reached as soon as the player arrives, even if the friend is still walking; the friend's
    // walk is popped here too.
    case 2:
        pop(playerPuppy);
        push(playerPuppy, "fixtoy", 1);
        subscribe(playerPuppy, &FollowUpFixPuzzle::puppyAniCallback);
        if (sparklesController) {
            sparklesController->pushAnimation("sparkles");
        }
        setCull(getItem("broken"), CullingMode::ALWAYS);
        setCull(getItem("fixed"), CullingMode::NEVER);
        pop(friendPuppy);
        push(friendPuppy, "fixtoy", 1);
        step = 3;
        return false;
    default:
        return finished(4);
    }
}

void FollowUpFixPuzzle::puppyMoveCallback(const ObjectPtr)
{
    ++step;
}

void FollowUpFixPuzzle::puppyAniCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
