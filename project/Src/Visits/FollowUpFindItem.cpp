/*
 * Scripts a fetch. The player sniffs, walks to (-120, 20, 0), picks up the hidden prop "item",
 * carries it back to (-30, 20, 0) and noses it down. Then the friend plays one of three reactions
 * drawn in init. update performs the even steps, and each pop or arrival seen by the callbacks
 * advances one odd waiting step. One mover is reused for both legs, and the friend's pop ends the
 * scene through finished(10).
 */
#include "Visits/FollowUpFindItem.h"

#include <Tolvane/Foundation/Random.h>

namespace Tolvane {

FollowUpFindItem::~FollowUpFindItem()
{
    playerMover.reset();
}

void FollowUpFindItem::init(const Zuq::Value&)
{
    // The residue modulo 3 of a random value, passed through reaction, picks the friend's
    // sequence.
    friendReaction = reaction(residue(Random::next(), 3));
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(friendReaction));
    playerPuppy->addAnimation("sniff");
    playerPuppy->addAnimation("walk");
    playerPuppy->addAnimation("nose_toy");
    // Hidden until step 4 hands it to the player.
    setCull(getItem("item"), CullingMode::ALWAYS);
}

bool FollowUpFindItem::update(unsigned)
{
    switch (step) {
    case 0:
        subscribe(playerPuppy, &FollowUpFindItem::puppyAnimationCallback);
        push(playerPuppy, "sniff", 1);
        step = 1;
        return false;
    case 2:
        push(playerPuppy, "walk", 0);
        playerMover = newMover(playerPuppy, Vector3<tFixed>(tFixed(-120), tFixed(20), tFixed(0)), false);
        onArrival(playerMover, &FollowUpFindItem::puppyMoveCallback);
        playerMover->play();
        step = 3;
        return false;
    case 4: {
        // Without the prop the puppy walks back empty-mouthed.
        SpatialPtr item = getItem("item");
        if (item) {
            playerPuppy->setToy(item);
            setCull(item, CullingMode::NEVER);
        }
        // The same mover is reused, so the arrival callback registered at step 2 fires again and
        // moves step 5 to 6.
        playerMover->setDestination(Vector3<tFixed>(tFixed(-30), tFixed(20), tFixed(0)), false);
        playerMover->play();
        step = 5;
        return false;
    }
    case 6:
        // Pops the walk pushed at step 2 before the nose clip.
        pop(playerPuppy);
        push(playerPuppy, "nose_toy", 1);
        step = 7;
        return false;
    case 8:
        friendPuppy->setEyeMood(static_cast<PuppyEyeEmotions::Type>(0));
        subscribe(friendPuppy, &FollowUpFindItem::npcCallback);
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(friendReaction));
        step = 9;
        return false;
    default:
        return finished(10);
    }
}

void FollowUpFindItem::puppyAnimationCallback(const AnimationArgs& args)
{
    // Either pop ends a wait: "sniff" moves 1 to 2, and "nose_toy" moves 7 to 8.
    if (popped(args, "sniff") || popped(args, "nose_toy")) {
        ++step;
    } else if (args.type == DeformMeshController::ANIMATION_POSED && args.name == "nose_toy" &&
               args.progress >= 0.6f) {
        // Called on every pose event from progress 0.6 until the pop, releasing the toy under
        // sceneRoot.
        playerPuppy->detachToy(sceneRoot);
    }
}

void FollowUpFindItem::puppyMoveCallback(const ObjectPtr)
{
    ++step;
}

void FollowUpFindItem::npcCallback(const AnimationArgs& args)
{
    if (popped(args)) {
        ++step;
    }
}

} // namespace Tolvane
