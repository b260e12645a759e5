/*
 * Walks the player to 15 units from the prop "broken", on the player's own side. It then swaps
 * "broken" for "fixed" under a sparkle and a sound while the player plays "fixtoy". The arrival
 * moves step 1 to 2 and the clip's pop moves 3 to 4, after which update returns finished(4).
 */
#include "Visits/FollowUpFixItem.h"

#include <Tolvane/Framework/AudioPlayer.h>

namespace Tolvane {

FollowUpFixItem::~FollowUpFixItem()
{
    sparklesController.reset();
    sparkles.reset();
}

void FollowUpFixItem::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("fixtoy");
    playerPuppy->addAnimation("walk");
    makeSparkles(sparkles, sparklesController);
    // Starting visibility: "broken" shown and "fixed" hidden; step 2 flips both.
    setCull(getItem("broken"), CullingMode::NEVER);
    setCull(getItem("fixed"), CullingMode::ALWAYS);
}

bool FollowUpFixItem::update(unsigned)
{
    switch (step) {
    case 0: {
        SpatialPtr broken = getItem("broken");
        if (!broken) {
            // Example: "broken" at (0,0,0) and the player at (0,60,0) give a target of (0,15,0).
            step = 2; // nothing to walk up to: mend on the spot
            return false;
        }
        const Vector3<tFixed> place = worldPlace(broken);
        MoveControllerPtr mover = newMover(
            playerPuppy, place + scaled(unit(worldPlace(playerPuppy) - place), tFixed(15)), false);
        onArrival(mover, &FollowUpFixItem::puppyMoveCallback);
        mover->play();
        push(playerPuppy, "walk", 0);
        step = 1;
        return false;
    }
    case 2:
        // Removes the walk pushed at step 0 before the mend clip.
        pop(playerPuppy);
        push(playerPuppy, "fixtoy", 1);
        subscribe(playerPuppy, &FollowUpFixItem::puppyAniCallback);
        if (sparklesController) {
            sparklesController->pushAnimation("sparkles");
        }
        setCull(getItem("broken"), CullingMode::ALWAYS);
        setCull(getItem("fixed"), CullingMode::NEVER);
        // Without an audio player the mend still goes ahead, only silently.
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(std::string("Sparkle_Sfx.ogg"));
        }
        step = 3;
        return false;
    default:
        return finished(4);
    }
}

void FollowUpFixItem::puppyMoveCallback(const ObjectPtr)
{
    ++step;
}

void FollowUpFixItem::puppyAniCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
