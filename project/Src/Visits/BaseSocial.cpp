/*
 * Loads a friend visit's two puppies and handles leaving the visit. loadPuppies places the
 * player's puppy, idling, on the left, and places the friend puppy built from `look` on the right
 * with its controllers removed. Both puppies are added to the scene root. exit and the destructor
 * release the shared scene members.
 */
#include "Visits/BaseSocial.h"

#include "Behaviour/PuppyAIController.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/PuppyData.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Mathematics/Quaternion.h>

namespace Tolvane {

const PuppyAnimSeqType BaseSocial::IDLE_LIST[7] = {static_cast<PuppyAnimSeqType>(34), static_cast<PuppyAnimSeqType>(38),
                                                   static_cast<PuppyAnimSeqType>(40), static_cast<PuppyAnimSeqType>(52),
                                                   static_cast<PuppyAnimSeqType>(55), static_cast<PuppyAnimSeqType>(2),
                                                   static_cast<PuppyAnimSeqType>(1)};

BaseSocial::BaseSocial() : kind(MOOD), sceneManager(nullptr), uiManager(nullptr), audioPlayer(nullptr) {}

BaseSocial::~BaseSocial()
{
    playerPuppy.reset();
    friendPuppy.reset();
    camera.reset();
    uiRoot.reset();
    sceneRoot.reset();
}

// Releases in the reverse order of the destructor. A later destructor call finds the pointers
// already empty.
void BaseSocial::exit()
{
    sceneRoot.reset();
    uiRoot.reset();
    camera.reset();
    friendPuppy.reset();
    playerPuppy.reset();
}

void BaseSocial::leave()
{
    if (leaveHook) {
        leaveHook();
    } else {
        Application::PopGameState();
    }
}

void BaseSocial::loadPuppies(const PuppyData& look)
{
    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    std::vector<PuppyAnimSeqType> idles(std::begin(IDLE_LIST), std::end(IDLE_LIST));

    // If the active slot yields no puppy, slot 0 is tried next.
    playerPuppy = player->getPlayerPuppy(audioPlayer, *sceneManager, camera, player->activeSlot, true, false, &idles);
    if (!playerPuppy) {
        playerPuppy = player->getPlayerPuppy(audioPlayer, *sceneManager, camera, 0, true, false, &idles);
    }
    playerPuppy->setPosition(tFixed(-100), tFixed(20), tFixed(0));
    playerPuppy->setEyeMood(PuppyEyeEmotions::NORMAL);
    playerPuppy->addAnimation("idle2");
    playerPuppy->addAnimation("walk");
    // Starts "idle2" on layer 0 with zero blend.
    playerPuppy->pushAnimation("idle2", 0, tFixed(0), 1.0f);
    sceneRoot->addChild(playerPuppy);

    friendPuppy.reset(new Puppy(audioPlayer, *sceneManager, camera, look, false, nullptr));
    friendPuppy->setPosition(tFixed(30), tFixed(20), tFixed(0));
    // -30 degrees about z: (cos 15, 0, 0, -sin 15).
    friendPuppy->setRotation(Quaternion<tFixed>(tFixed::fromRaw(63302), tFixed(0), tFixed(0), tFixed::fromRaw(-16961)));
    friendPuppy->setEyeMood(PuppyEyeEmotions::NORMAL);
    sceneRoot->addChild(friendPuppy);
    // No brain: only the activity moves the friend.
    friendPuppy->removeAllControllers();
}

} // namespace Tolvane
