/*
 * Runs the chew scene as a step counter: update handles the even steps, and the move and animation
 * callbacks advance the odd waiting steps. The player walks to 10 units beyond the prop, on the
 * side away from the friend, and noses it. At 55 % of "nose_toy" the prop gets its own mover
 * toward the friend. The friend then takes the prop when "to_chew" pops and drops it under
 * sceneRoot after "chew_loop". It squeaks once halfway through the loop, and the pop of
 * "from_chew" moves the counter to 8.
 */
#include "Visits/FollowUpChewItem.h"

#include <Tolvane/Framework/AudioPlayer.h>

#include <cstdio>

namespace Tolvane {

FollowUpChewItem::~FollowUpChewItem()
{
    sparklesController.reset();
    sparkles.reset();
}

void FollowUpChewItem::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("nose_toy");
    playerPuppy->addAnimation("walk");
    for (const char* clip : {"to_chew", "from_chew", "chew_loop", "walk"}) {
        friendPuppy->addAnimation(clip);
    }
    // Hidden until step 0 of update shows it.
    setCull(getItem("item"), CullingMode::ALWAYS);
    makeSparkles(sparkles, sparklesController);
    // Both flags are one-shot latches: the squeak in npcChewCallback and the launch in
    // playerAnimationCallback each clear theirs when they fire.
    squeakPending = true;
    launchPending = true;
}

bool FollowUpChewItem::update(unsigned)
{
    switch (step) {
    case 0: {
        if (sparklesController) {
            sparklesController->pushAnimation("sparkles");
        }
        SpatialPtr item = getItem("item");
        // Without the prop the walk is skipped and the player noses nothing at step 2.
        // playerAnimationCallback then finds no prop and moves step 3 to 4 by itself.
        if (!item) {
            step = 2;
            return false;
        }
        setCull(item, CullingMode::NEVER);
        const Vector3<tFixed> itemPlace = worldPlace(item);
        // Example: item at (0,0,0) and friend at (-20,0,0) give direction (1,0,0), so the player
        // heads to (10,0,0), behind the prop as seen from the friend.
        const Vector3<tFixed> target = itemPlace + scaled(unit(itemPlace - worldPlace(friendPuppy)), tFixed(10));
        MoveControllerPtr mover = newMover(playerPuppy, target, false);
        mover->setLookAt(friendPuppy->localTransform.translation);
        onArrival(mover, &FollowUpChewItem::playerMoveCallback);
        mover->play();
        // The walk stays pushed until step 2 pops it after playerMoveCallback moves step 1 to 2.
        push(playerPuppy, "walk", 0, tFixed::fromRaw(0));
        step = 1;
        return false;
    }
    case 2:
        pop(playerPuppy);
        push(playerPuppy, "nose_toy", 1);
        subscribe(playerPuppy, &FollowUpChewItem::playerAnimationCallback);
        step = 3;
        return false;
    // Steps 4 and 5 each just pass one update, so the chew begins on the third update after the
    // prop arrives.
    case 4:
        step = 5;
        return false;
    case 5:
        step = 6;
        return false;
    case 6:
        // Pushed last-first so "to_chew" plays first, then "chew_loop", then "from_chew".
        push(friendPuppy, "from_chew", 1, tFixed::fromRaw(0));
        push(friendPuppy, "chew_loop", 1, tFixed::fromRaw(0));
        push(friendPuppy, "to_chew", 1, tFixed::fromRaw(0));
        subscribe(friendPuppy, &FollowUpChewItem::npcChewCallback);
        step = 7;
        return false;
    default:
        return finished(8);
    }
}

void FollowUpChewItem::playerMoveCallback(const ObjectPtr)
{
    ++step;
}

void FollowUpChewItem::itemMoveCallback(const ObjectPtr)
{
    ++step;
}

void FollowUpChewItem::playerAnimationCallback(const AnimationArgs& args)
{
    // Only pose events of "nose_toy" are of interest; the launch further waits for progress 0.55
    // and the pending flag.
    if (args.type != DeformMeshController::ANIMATION_POSED || args.name != "nose_toy") {
        return;
    }
    std::printf("nose_toy progress %f\n", static_cast<double>(args.progress));
    if (!launchPending || args.progress < 0.55f) {
        return;
    }
    launchPending = false;
    SpatialPtr item = getItem("item");
    if (!item) {
        ++step;
        return;
    }
    const Vector3<tFixed> friendPlace = friendPuppy->localTransform.translation;
    // The target is 10 units from the friend toward the prop; e.g. friend at (-20,0,0) and prop at
    // (0,0,0) give (-10,0,0).
    const Vector3<tFixed> target =
        friendPlace + scaled(unit(worldPlace(item) - worldPlace(friendPuppy)), tFixed(10));
    MoveControllerPtr mover(new MoveController());
    item->addController(mover);
    // The prop's arrival moves step 3 to 4 through itemMoveCallback.
    onArrival(mover, &FollowUpChewItem::itemMoveCallback);
    mover->setDestination(target, false);
    mover->setTurnRate(tFixed(0));
    mover->setSpeed(tFixed(50));
    mover->play();
}

void FollowUpChewItem::npcChewCallback(const AnimationArgs& args)
{
    // The prop is looked up anew on each pop. If it is gone, taking and dropping are skipped, but
    // the pop of "from_chew" still advances the step.
    if (popped(args)) {
        SpatialPtr item = getItem("item");
        if (args.name == "to_chew") {
            if (item) {
                friendPuppy->setToy(item);
            }
        } else if (args.name == "chew_loop") {
            if (item) {
                friendPuppy->detachToy(sceneRoot);
            }
        } else if (args.name == "from_chew") {
            ++step;
        }
    } else if (args.type == DeformMeshController::ANIMATION_POSED && squeakPending && args.name == "chew_loop" &&
               args.progress >= 0.5f) {
        // Cleared first, so only the first pose of "chew_loop" at progress 0.5 or later can
        // squeak.
        squeakPending = false;
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(std::string("Squeaky_Toy_Sfx.ogg"));
        }
    }
}

} // namespace Tolvane
