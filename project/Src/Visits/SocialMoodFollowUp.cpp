/*
 * Creates follow-up kinds by name and gives them shared helpers: setters for the managers, nodes,
 * camera and puppies, a named item list, guarded subscriptions, fixed-point vector math and random
 * picks of reactions, tricks and laughs. create sets only the two puppies. The caller sets the
 * rest, then calls the kind's init before driving update. The object comes from new, so the caller
 * deletes it, as SocialSharing does.
 */
#include "Visits/SocialMoodFollowUp.h"

#include "Visits/FollowUpBreath.h"
#include "Visits/FollowUpCheer.h"
#include "Visits/FollowUpChewItem.h"
#include "Visits/FollowUpComfort.h"
#include "Visits/FollowUpDig.h"
#include "Visits/FollowUpFindItem.h"
#include "Visits/FollowUpFindSmell.h"
#include "Visits/FollowUpFixItem.h"
#include "Visits/FollowUpFixPuzzle.h"
#include "Visits/FollowUpGiftItem.h"
#include "Visits/FollowUpGiveItem.h"
#include "Visits/FollowUpJoke.h"
#include "Visits/FollowUpLaugh.h"
#include "Visits/FollowUpPlay.h"
#include "Visits/FollowUpRun.h"
#include "Visits/FollowUpTalk.h"
#include "Visits/FollowUpTeachTrick.h"
#include "Visits/FollowUpTrick.h"
#include "Visits/FollowUpWalk.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/SceneManager.h>

#include <cmath>

namespace Tolvane {

// Used by create's assertion when no branch matches the name.
const char* const SocialMoodFollowUp::WRONG_NAME = "wrong name specified for a followup";

namespace {

const char* const LAUGH_ANIMS[3] = {"giggle", "laugh1", "laugh2"};
const int TRICKS[4] = {24, 46, 31, 36};

} // namespace

SocialMoodFollowUp::SocialMoodFollowUp() : step(0), audioPlayer(nullptr), sceneManager(nullptr) {}

SocialMoodFollowUp::~SocialMoodFollowUp()
{
    // Disarmed first, so delegates that any kind bound through guard no longer reach this object
    // once destruction starts.
    guard.disarm();
}

SocialMoodFollowUp* SocialMoodFollowUp::create(const std::string& name, PuppyPtr player, PuppyPtr friendPup)
{
    // An empty name means no follow-up and raises no assertion, unlike an unknown name.
    if (name.empty()) {
        return nullptr;
    }
    SocialMoodFollowUp* followUp = nullptr;
    if (name == "play") {
        followUp = new FollowUpPlay();
    } else if (name == "give_item") {
        followUp = new FollowUpGiveItem();
    } else if (name == "gift_item") {
        followUp = new FollowUpGiftItem();
    } else if (name == "trick") {
        followUp = new FollowUpTrick();
    } else if (name == "teach_trick") {
        followUp = new FollowUpTeachTrick();
    } else if (name == "fix_item") {
        followUp = new FollowUpFixItem();
    } else if (name == "breath") {
        followUp = new FollowUpBreath();
    } else if (name == "comfort") {
        followUp = new FollowUpComfort();
    } else if (name == "talk") {
        followUp = new FollowUpTalk();
    } else if (name == "laugh") {
        followUp = new FollowUpLaugh();
    } else if (name == "joke") {
        followUp = new FollowUpJoke();
    } else if (name == "chew_item") {
        followUp = new FollowUpChewItem();
    } else if (name == "walk") {
        followUp = new FollowUpWalk();
    } else if (name == "cheer") {
        followUp = new FollowUpCheer();
    } else if (name == "dig") {
        followUp = new FollowUpDig();
    } else if (name == "find_item") {
        followUp = new FollowUpFindItem();
    } else if (name == "find_smell") {
        followUp = new FollowUpFindSmell();
    } else if (name == "run") {
        followUp = new FollowUpRun();
    } else if (name == "fix_puzzle") {
        followUp = new FollowUpFixPuzzle();
    } else {
        Debug::assertion(false, WRONG_NAME);
        return nullptr;
    }
    // Only the puppies are set here; the audio player and scene manager stay null until
    // setManagers is called.
    followUp->playerPuppy = player;
    followUp->friendPuppy = friendPup;
    return followUp;
}

void SocialMoodFollowUp::setManagers(AudioPlayer* audio, SceneManager* scenes)
{
    audioPlayer = audio;
    sceneManager = scenes;
}

void SocialMoodFollowUp::setNodes(NodePtr ui, NodePtr scene)
{
    uiRoot = ui;
    sceneRoot = scene;
}

void SocialMoodFollowUp::setCamera(boost::shared_ptr<Camera> cam)
{
    camera = cam;
}

void SocialMoodFollowUp::setPuppies(PuppyPtr player, PuppyPtr friendPup)
{
    playerPuppy = player;
    friendPuppy = friendPup;
}

void SocialMoodFollowUp::addItem(SpatialPtr item, const std::string& itemName)
{
    // A null item is dropped before naming, so addItem never stores an empty pointer.
    if (!item) {
        return;
    }
    item->name = itemName;
    // Duplicate names are kept; getItem returns the earliest of them.
    items.push_back(item);
}

SpatialPtr SocialMoodFollowUp::getItem(const std::string& itemName) const
{
    for (const SpatialPtr& item : items) {
        if (item->name == itemName) {
            return item;
        }
    }
    return SpatialPtr();
}

void SocialMoodFollowUp::push(const PuppyPtr& puppy, const std::string& clip, int loops, tFixed blend, float speed)
{
    if (puppy) {
        puppy->pushAnimation(clip, loops, blend, speed);
    }
}

void SocialMoodFollowUp::pushSequence(const PuppyPtr& puppy, PuppyAnimSeqType sequence)
{
    if (puppy) {
        // Fixed arguments: -1 loops, blend raw -0x10000 (-1.0 in 16.16) and speed 0.
        puppy->pushAnimationSequence(sequence, -1, tFixed::fromRaw(-0x10000), 0.0f);
    }
}

MoveControllerPtr SocialMoodFollowUp::newMover(const PuppyPtr& puppy, Vector3<tFixed> to, bool flag)
{
    if (!puppy) {
        return MoveControllerPtr();
    }
    MoveControllerPtr mover(new MoveController(puppy->bezierPath, nullptr));
    puppy->addController(mover);
    mover->setDestination(to, flag);
    return mover;
}

Vector3<tFixed> SocialMoodFollowUp::unit(Vector3<tFixed> v)
{
    const int64_t x = v.x.raw(), y = v.y.raw(), z = v.z.raw();
    // The squares as 16.16 products, summed wide so that long vectors keep their length.
    const int64_t sum = ((x * x) >> 16) + ((y * y) >> 16) + ((z * z) >> 16);
    // For (3, 4, 0) the raws 196608 and 262144 square to 9.0 and 16.0 in 16.16, so sum is 1638400
    // (25.0), the root is 5.0 and length is 327680.
    const int64_t length = static_cast<int64_t>(std::sqrt(static_cast<double>(sum) / 65536.0) * 65536.0);
    // A zero vector has no direction, so it comes back unchanged rather than dividing by zero.
    if (length == 0) {
        return v;
    }
    // Continuing the example: 2^48 / 327680 = 858993459, and >> 16 gives raw 13107 (about 0.2), so
    // the result is about (0.6, 0.8, 0), slightly short from the truncations.
    const tFixed inverse = tFixed::fromRaw(static_cast<int32_t>(((static_cast<int64_t>(1) << 48) / length) >> 16));
    return scaled(v, inverse);
}

void SocialMoodFollowUp::makeSparkles(boost::shared_ptr<Character>& sparkles,
                                      boost::shared_ptr<CharacterController>& controller)
{
    // Without a scene manager both outputs are left as the caller passed them.
    if (sceneManager == nullptr) {
        return;
    }
    sceneManager->addSceneInfo("anim2d");
    sparkles = sceneManager->getCharacter("anim2d");
    // With no such character, sparkles is empty and controller is left untouched.
    if (!sparkles) {
        return;
    }
    sparkles->movePosition(Vector3<tFixed>(tFixed(15), tFixed(-20), tFixed(0)));
    controller.reset(new CharacterController());
    sparkles->addController(controller);
    // Without a UI root the sparkle is built but attached to no node.
    if (uiRoot) {
        uiRoot->addChild(sparkles);
    }
}

PuppyAnimSeqType SocialMoodFollowUp::reaction(int index)
{
    static const int REACTIONS[3] = {54, 45, 46};
    // residue wraps any index into the table: -1 gives 46, 4 gives 45.
    return static_cast<PuppyAnimSeqType>(REACTIONS[residue(index, 3)]);
}

void SocialMoodFollowUp::drawReactions(int& first, int& second)
{
    const int a = Random::next();
    first = reaction(a);
    // For example, a = 7 picks 45; a draw of 10 shares residue 1 and is redrawn, while a draw of 5
    // (residue 2) picks 46.
    int b = Random::next();
    // A scripted random that never changes residue would spin for ever: bounded.
    for (int tries = 0; residue(b, 3) == residue(a, 3) && tries < 1000; ++tries) {
        b = Random::next();
    }
    // After 1000 equal draws, a + 1 moves to the next residue, so the reactions still differ: a =
    // 7 (45) gives b = 8 (46).
    if (residue(b, 3) == residue(a, 3)) {
        b = a + 1;
    }
    second = reaction(b);
}

PuppyAnimSeqType SocialMoodFollowUp::drawTrick()
{
    // The draw takes 4 as its argument and indexes the table directly, with no residue step.
    return static_cast<PuppyAnimSeqType>(TRICKS[Random::next(4)]);
}

void SocialMoodFollowUp::drawLaughs(std::string& friendLaugh, std::string& playerLaugh)
{
    const int a = Random::next();
    const int b = Random::next();
    const int friendIndex = a % 3;
    friendLaugh = LAUGH_ANIMS[friendIndex];
    // Adding 1 or 2 before the modulo keeps the player's clip off the friend's: a = 5, b = 3 gives
    // the friend "laugh2" (index 2) and the player (2 + 1 + 1) % 3 = 1, "laugh1".
    playerLaugh = LAUGH_ANIMS[(friendIndex + b % 2 + 1) % 3];
}

} // namespace Tolvane
