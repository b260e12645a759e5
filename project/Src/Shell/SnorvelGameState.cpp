/*
 * Implements the shared base of the game's screens. On entry it adds the player's content folders
 * to the scene and audio search paths and points the camera glide at the state's camera. Each
 * update advances the glide, starts a deferred title slide-out and completes a deferred pop before
 * the engine's own update. exit saves the player and drops all pop-up state, and
 * setupLoadingScreen builds the loading picture with an optional animated paw.
 */
#include "Shell/SnorvelGameState.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

namespace Tolvane {

// The player pointer may be null, and every use below checks it.
SnorvelGameState::SnorvelGameState()
    : GameState(true, true), player(SnorvelPlayer::getCurrentPlayerData()), popPending(false),
      titleWindowShowing(false), titleSlideOutPending(false), contentFoldersAdded(0), contentAudioFoldersAdded(0)
{
}

SnorvelGameState::~SnorvelGameState()
{
    // Drops the title controller and nodes and empties the queue; unlike exit, it saves nothing.
    titleController.reset();
    titleWindowNode.reset();
    while (!badgePopUpQueue.empty()) {
        badgePopUpQueue.pop();
    }
    badgePopUpNode.reset();
}

void SnorvelGameState::enter()
{
    // Each folder is listed once per state: the lists live as long as the state,
    // so a later entry finds it there already.
    const std::vector<std::string> none;
    const std::vector<std::string>& folders = player != nullptr ? player->contentFolders : none;
    // Example: two folders are added at the first entry; if the player later holds three, the next
    // entry adds only the third.
    for (; contentFoldersAdded < folders.size(); ++contentFoldersAdded) {
        const std::string& folder = folders[contentFoldersAdded];
        sceneManager.addMetadataPath(folder + "metadata/");
        sceneManager.addTexturePath(folder + "images/");
    }

    GameState::enter();

    // A separate counter, so folders skipped while no audio player exists are still added at a
    // later entry.
    if (audioPlayer != nullptr) {
        for (; contentAudioFoldersAdded < folders.size(); ++contentAudioFoldersAdded) {
            audioPlayer->addAudioPath(folders[contentAudioFoldersAdded] + "audio/");
        }
    }
    cameraGlide.setCamera(camera.get());
}

void SnorvelGameState::load()
{
    GameState::load();
}

void SnorvelGameState::begin()
{
    GameState::begin();
}

void SnorvelGameState::update(unsigned int now)
{
    cameraGlide.update(now);
    if (titleSlideOutPending) {
        titleSlideOutPending = false;
        startTitleSlideOut();
    }
    // Completes a pop that popGameState put off, once no badge pop-up is queued and the title
    // window is gone.
    if (popPending && badgePopUpQueue.empty() && !titleWindowShowing) {
        GameState::popGameState();
    }
    GameState::update(now);
}

void SnorvelGameState::popGameState()
{
    if (badgePopUpQueue.empty() && !titleWindowShowing) {
        GameState::popGameState();
    } else {
        popPending = true;
    }
}

void SnorvelGameState::exit()
{
    if (player != nullptr) {
        player->save();
    }
    badgePopUpNode.reset();
    titleWindowNode.reset();
    titleController.reset();
    // A released title window no longer holds back a pop.
    titleWindowShowing = false;
    titleSlideOutPending = false;
    while (!badgePopUpQueue.empty()) {
        badgePopUpQueue.pop();
    }
    GameState::exit();
}

void SnorvelGameState::setupLoadingScreen(boost::shared_ptr<Node> node)
{
    SpritePtr picture = sceneManager.getSprite("shared/loading.png", PixelFormat::RGBA4444);
    if (picture) {
        node->addChild(picture);
    }
    // Without a "paw" character the picture shows alone.
    CharacterPtr paw = sceneManager.getCharacter("paw");
    if (!paw) {
        return;
    }
    paw->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
    boost::shared_ptr<CharacterController> controller(new CharacterController());
    paw->addController(controller);
    controller->setIdleAnimation("paw");
    node->addChild(paw);
}

} // namespace Tolvane
