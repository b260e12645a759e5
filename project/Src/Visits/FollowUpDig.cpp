/*
 * Stages a joint dig around a DigSpot. Both puppies walk to 20 units from it, each from its own
 * side, and the dig clips start only once both have arrived. The pop of the player's "to_dig"
 * starts a one-second animation that sinks the mound and raises its ring. A billboard holding the
 * picture named by "digspot_item" is then shown and thrown upward under per-frame gravity in rise
 * until it falls back to height 7. Then each puppy plays the reaction sequence drawn for it in
 * init.
 */
#include "Visits/FollowUpDig.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/SceneManager.h>

namespace Tolvane {

namespace {

// Loaded on both puppies: "walk" drives the approach, the other three form the dig stack.
const char* const DIG_CLIPS[4] = {"walk", "to_dig", "dig_loop", "from_dig"};

// Single precision, times 65536, truncated.
tFixed fixedOf(float value)
{
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

} // namespace

FollowUpDig::~FollowUpDig()
{
    itemBillboard.reset();
    digSpot.reset();
}

void FollowUpDig::init(const Zuq::Value& extraData)
{
    if (sceneManager != nullptr) {
        sceneManager->addSceneInfo("digspot");
    }
    // Both sequences are loaded here so pushSequence at step 5 can play them.
    drawReactions(friendReaction, playerReaction);
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(playerReaction));
    friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(friendReaction));
    for (const char* clip : DIG_CLIPS) {
        playerPuppy->addAnimation(clip);
    }
    for (const char* clip : DIG_CLIPS) {
        friendPuppy->addAnimation(clip);
    }
    // The residues modulo 41 and 16 of two random values pick the DigSpot's collectible and reward
    // types.
    const int collectible = residue(Random::next(), 41);
    const int reward = residue(Random::next(), 16);
    digSpot.reset(new DigSpot(static_cast<CollectibleType::Type>(collectible), static_cast<RewardType::Type>(reward)));
    if (sceneRoot) {
        sceneRoot->addChild(digSpot);
    }
    itemBillboard.reset(new Billboard(camera));
    NodePtr holder(new Node());
    holder->setUniformScale(tFixed(0.5f));
    itemBillboard->addChild(holder);
    std::string picture;
    // A missing or non-string "digspot_item" leaves the picture empty, so no sprite is requested
    // and the holder stays empty.
    if (extraData.isObject() && extraData["digspot_item"].isString()) {
        picture = extraData["digspot_item"].asString();
    }
    if (sceneManager != nullptr && !picture.empty()) {
        SpritePtr sprite = sceneManager->getSprite(picture, PixelFormat::RGBA4444);
        if (sprite) {
            holder->addChild(sprite);
        }
    }
    // The picture's starting offset inside the DigSpot, from which rise throws it.
    itemBillboard->movePosition(Vector3<tFixed>(tFixed(-15), tFixed(-20), tFixed(-10)));
    digSpot->addChild(itemBillboard);
    // Hidden until step 3.
    itemBillboard->cullMode = CullingMode::ALWAYS;
    // Raw 8519 is about 0.13 units per ms upward, since rise scales the velocity by the frame's
    // milliseconds.
    riseVelocity = Vector3<tFixed>(tFixed(0), tFixed(0), tFixed::fromRaw(8519));
    playerArrived = false;
    friendArrived = false;
}

bool FollowUpDig::update(unsigned now)
{
    switch (step) {
    case 0: {
        // Example: mound at (0,0,0) and player at (50,0,0) send the player to (20,0,0); the friend
        // gets its own point 20 units out on its side.
        const Vector3<tFixed> mound = digSpot->localTransform.translation;
        MoveControllerPtr movers[2];
        const PuppyPtr walkers[2] = {playerPuppy, friendPuppy};
        for (int i = 0; i < 2; ++i) {
            const PuppyPtr& p = walkers[i];
            const Vector3<tFixed> target = mound + scaled(unit(p->localTransform.translation - mound), tFixed(20));
            movers[i] = newMover(p, target, i == 1);
            push(p, "walk", 0, tFixed::fromRaw(0));
            movers[i]->play();
        }
        // Both movers share one callback, which tells the puppies apart by the arriving node.
        onArrival(movers[0], &FollowUpDig::puppyMoveCallback);
        onArrival(movers[1], &FollowUpDig::puppyMoveCallback);
        step = 1;
        return false;
    }
    case 1:
        // Re-stamped on every update while waiting, so the sink times from the last frame before
        // the player's "to_dig" pops.
        digStartTime = now;
        return false;
    case 2: {
        // t is in seconds. The mound's z = -6t goes from 0 to -6 and the ring's z = 6t - 6 goes
        // from -6 to 0; at t = 0.5 both sit at -3.
        const float t = static_cast<float>(now - digStartTime) / 1000.0f;
        const Vector3<tFixed> zero(tFixed(0), tFixed(0), tFixed(0));
        if (SpatialPtr mound = digSpot->getChild(DigSpot::MOUND_SLOT)) {
            mound->setPosition(Vector3<tFixed>(zero.x, zero.y, fixedOf(-6.0f * t)));
        }
        if (SpatialPtr ring = digSpot->getChild(DigSpot::RING_SLOT)) {
            ring->setPosition(Vector3<tFixed>(zero.x, zero.y, fixedOf(6.0f * t - 6.0f)));
        }
        // The comparison is strict, so a frame at exactly 1000 ms still animates before both
        // puppies' clips are popped.
        if (now > digStartTime + 1000) {
            pop(playerPuppy);
            pop(friendPuppy);
            step = 3;
        }
        return false;
    }
    case 3:
        itemBillboard->cullMode = CullingMode::NEVER;
        step = 4;
        // Seeds the frame clock so the first rise gets only this frame's delta.
        lastRiseTime = now;
        return false;
    case 4:
        if (rise(now - lastRiseTime)) {
            step = 5;
        }
        // Taken after rise on every frame, so each call sees only the time since the previous
        // frame.
        lastRiseTime = now;
        return false;
    case 5:
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(playerReaction));
        pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(friendReaction));
        step = 6;
        return false;
    default:
        return finished(6);
    }
}

bool FollowUpDig::rise(uint32_t dt)
{
    const float ms = static_cast<float>(dt);
    // The delta in 16.16 form, so a 16 ms frame moves the picture by 16 times the velocity.
    const tFixed step16 = fixedOf(ms);
    itemBillboard->movePosition(scaled(riseVelocity, step16));
    // Gravity is 0.0003 per ms² in truncated raw steps. At 16 ms frames that is 314 raw each, so
    // the 8519 start turns negative after about 27 frames, about 434 ms.
    riseVelocity.z = riseVelocity.z - tFixed::fromRaw(static_cast<int32_t>(ms * 0.0003f * 65536.0f));
    // Only counts on the way down, so the rising pass through height 7 is ignored. Starting at z =
    // -10, the arc ends after roughly 700 ms.
    return riseVelocity.z < tFixed(0) && itemBillboard->localTransform.translation.z <= tFixed(7);
}

void FollowUpDig::puppyMoveCallback(const ObjectPtr node)
{
    // Nodes other than the two puppies are ignored.
    if (node == playerPuppy) {
        pop(playerPuppy);
        playerArrived = true;
    } else if (node == friendPuppy) {
        pop(friendPuppy);
        friendArrived = true;
    } else {
        return;
    }
    // Each arrival pops that puppy's walk; the dig stacks are pushed only on the second arrival,
    // whichever puppy it is.
    if (!playerArrived || !friendArrived) {
        return;
    }
    // Both there: the dig starts together; "to_dig" plays first.
    for (const PuppyPtr& p : {playerPuppy, friendPuppy}) {
        push(p, "from_dig", 1, tFixed::fromRaw(0));
        push(p, "dig_loop", 0, tFixed::fromRaw(0));
        push(p, "to_dig", 1, tFixed::fromRaw(0));
    }
    // Only the player is subscribed, so step 2 follows the player's clips alone.
    subscribe(playerPuppy, &FollowUpDig::puppyAnimationCallback);
}

void FollowUpDig::puppyAnimationCallback(const AnimationArgs& args)
{
    // Restricted to the player's body controller, so a "to_dig" pop reported by another controller
    // does not move step 1 to 2.
    if (popped(args, "to_dig") && playerPuppy->bodyController && args.controller == playerPuppy->bodyController.get()) {
        ++step;
    }
}

} // namespace Tolvane
