/*
 * The player walks to 10 units behind the prop "item" as seen from the friend, facing the friend,
 * and noses the prop. At 55 % of "nose_toy" the prop gets its own mover and slides to the friend's
 * place. Its arrival moves step 3 to 4, starting the friend's reaction (one of three drawn in
 * init), whose pop ends the scene through finished(6). update performs steps 0, 2 and 4, and each
 * callback moves one odd waiting step on.
 */
#include "Visits/FollowUpGiveItem.h"

#include <Tolvane/Foundation/Random.h>

namespace Tolvane {

FollowUpGiveItem::~FollowUpGiveItem() {}

void FollowUpGiveItem::init(const Zuq::Value&)
{
    playerPuppy->addAnimation("nose_toy");
    playerPuppy->addAnimation("walk");
    friendReaction = reaction(residue(Random::next(), 3));
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(friendReaction));
    // Lets the launch in playerAnimationCallback happen only once.
    launchPending = true;
}

bool FollowUpGiveItem::update(unsigned)
{
    switch (step) {
    case 0: {
        SpatialPtr item = getItem("item");
        if (!item) {
            step = 2; // nothing to walk behind
            return false;
        }
        const Vector3<tFixed> itemPlace = worldPlace(item);
        // Example: item at (0,0,0) and friend at (30,0,0) give unit (-1,0,0), so the player stands
        // at (-10,0,0) with the prop between it and the friend.
        const Vector3<tFixed> target = itemPlace + scaled(unit(itemPlace - worldPlace(friendPuppy)), tFixed(10));
        MoveControllerPtr mover = newMover(playerPuppy, target, false);
        mover->setLookAt(friendPuppy->localTransform.translation);
        onArrival(mover, &FollowUpGiveItem::playerMoveCallback);
        mover->play();
        push(playerPuppy, "walk", 0, tFixed::fromRaw(0));
        step = 1;
        return false;
    }
    case 2:
        // Ends the walk before nosing.
        pop(playerPuppy);
        push(playerPuppy, "nose_toy", 1);
        subscribe(playerPuppy, &FollowUpGiveItem::playerAnimationCallback);
        step = 3;
        return false;
    case 4:
        friendPuppy->setEyeMood(static_cast<PuppyEyeEmotions::Type>(0));
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(friendReaction));
        // The reaction sequence's pop moves step 5 to 6.
        subscribe(friendPuppy, &FollowUpGiveItem::npcAnimationCallback);
        step = 5;
        return false;
    default:
        return finished(6);
    }
}

void FollowUpGiveItem::playerMoveCallback(const ObjectPtr)
{
    ++step;
}

void FollowUpGiveItem::itemMoveCallback(const ObjectPtr)
{
    ++step;
}

void FollowUpGiveItem::playerAnimationCallback(const AnimationArgs& args)
{
    // All four conditions must hold; launchPending is cleared below, so later pose events past
    // 0.55 return early.
    if (args.type != DeformMeshController::ANIMATION_POSED || args.name != "nose_toy" || !launchPending ||
        args.progress < 0.55f) {
        return;
    }
    launchPending = false;
    SpatialPtr item = getItem("item");
    if (!item) {
        ++step; // no prop to send: as if it had arrived
        return;
    }
    MoveControllerPtr mover(new MoveController());
    item->addController(mover);
    onArrival(mover, &FollowUpGiveItem::itemMoveCallback);
    // The destination is the friend's local translation at launch time; arrival moves step 3 to 4
    // through itemMoveCallback.
    mover->setDestination(friendPuppy->localTransform.translation, false);
    mover->setTurnRate(tFixed(0));
    mover->setSpeed(tFixed(50));
    mover->play();
}

void FollowUpGiveItem::npcAnimationCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
