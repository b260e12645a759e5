/*
 * A visit scene that asks a yes/no question. loadData puts both puppies in idle, then builds a
 * thought bubble with an icon and two radioboxes, an OK button, and the intro audio map, and
 * activates the UI scene. start speaks the friend's intro clip, a random greeting and a
 * half-second silence. Releasing a radiobox speaks its clip; OK locks in the choice, hides the
 * bubble and speaks the choice again. On that clip's kind-2 event, "no" leaves and "yes" walks
 * both puppies to (100, 0, 0), and the player's arrival pushes DigSpotState once. Every handler is
 * bound through guard, so events that arrive after destruction call nothing.
 */
#include "Visits/SocialDigSpot.h"

#include "Behaviour/MoveController.h"
#include "Dig/DigSpotState.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Radiobox.h>
#include <Tolvane/UI/UIManager.h>

#include <CJSonFile.h>

namespace Tolvane {

namespace {

const char* const GREETINGS[3] = {"WV2_BN0624.ogg", "WV2_BN0625.ogg", "WV2_BN1387.ogg"};
const tFixed BLEND = tFixed::fromRaw(0x3333);

} // namespace

SocialDigSpot::SocialDigSpot()
{
    // Anything but the joke's 1 behaves the same.
    kind = -1;
}

SocialDigSpot::~SocialDigSpot()
{
    // Disarming at the start of the destructor body, not only when the guard member dies, means
    // events raised while the other members are torn down already call nothing.
    guard.disarm();
}

void SocialDigSpot::loadData(const Zuq::Value&)
{
    for (const PuppyPtr& p : {friendPuppy, playerPuppy}) {
        p->addAnimation("idle");
        p->addAnimation("walk");
        p->pushAnimation("idle", 0, BLEND, 1.0f);
    }

    bubble.reset(new Node());
    bubble->worldBound.reset(new BoundingRectangle());
    bubble->boundCurrent = false;
    SpritePtr icon = sceneManager->getSprite("social/thought_bubble_icon.png", PixelFormat::RGBA4444);
    // getSprite may return an empty pointer, and the bubble is then built without the icon.
    if (icon) {
        icon->setPosition(Vector3<tFixed>(tFixed(5), tFixed(105), tFixed(0)));
        bubble->addChild(icon);
    }

    choices.reset(new RadioboxContainer());
    // Slot 0 is the yes clip and slot 1 the no clip, matching the userData set on each radiobox
    // below.
    choiceClips[0] = "WV2_BN0017.ogg";
    choiceClips[1] = "WV2_BN0008.ogg";
    const char* const names[2] = {"social/yes", "social/no"};
    const int x[2] = {35, 115};
    for (int i = 0; i < 2; ++i) {
        const std::string name = names[i];
        SpatialPtr released = sceneManager->getSprite(name + ".png", PixelFormat::RGBA4444);
        SpatialPtr mark = sceneManager->getSprite(name + "_high.png", PixelFormat::RGBA4444);
        if (mark) {
            mark->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed::fromRaw(-6553)));
        }
        RadioboxPtr box(new Radiobox(released, SpatialPtr(), SpatialPtr(), mark));
        // choiceButtonCallback and OK both turn this index back into a clip slot.
        box->userData = i;
        box->releaseEvent += guard.bind(this, &SocialDigSpot::choiceButtonCallback);
        box->setPosition(Vector3<tFixed>(tFixed(x[i]), tFixed(155), tFixed(1)));
        choices->addRadiobox(box);
        bubble->addChild(box);
    }
    uiRoot->addChild(bubble);

    okButton = Button::create(*sceneManager, "social/ok", true);
    if (okButton) {
        okButton->releaseEvent += guard.bind(this, &SocialDigSpot::okButtonCallback);
        okButton->setPosition(Vector3<tFixed>(tFixed(275), tFixed(0), tFixed(0)));
        uiRoot->addChild(okButton);
    }

    Zuq::CJSonFile file(System::getPath() + "data/puppy_intro_audio_map.json", 0);
    // If the map file fails to load, start looks the friend up in an empty map.
    if (file.Load()) {
        introAudioMap.load(file.GetRoot());
    }
    if (uiManager != nullptr) {
        uiManager->setActiveUIScene(uiRoot, true);
    }
}

void SocialDigSpot::start()
{
    const std::vector<std::string> list = {introAudioMap.getKeyValue(friendPuppy ? friendPuppy->name : std::string()),
                                           GREETINGS[((Random::next() % 3) + 3) % 3], "half_second_silence.ogg"};
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(list);
    }
}

void SocialDigSpot::update(unsigned) {}

void SocialDigSpot::choiceButtonCallback(const UIEventArgs& args)
{
    // Once the choice is confirmed, releases no longer speak.
    if (args.sender == nullptr || confirmed) {
        return;
    }
    const intptr_t index = args.sender->userData;
    // Only indices 0 and 1 select a clip.
    if (index < 0 || index > 1) {
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList({choiceClips[index]});
    }
}

void SocialDigSpot::okButtonCallback(const UIEventArgs&)
{
    // With no active radiobox the index is -1 and OK does nothing.
    const int index = choices ? choices->getActiveRadioboxIndex() : -1;
    if (confirmed || index < 0 || index > 1) {
        return;
    }
    confirmed = true;
    // Hiding the bubble also hides its radioboxes and icon, because they are its children.
    bubble->cullMode = CullingMode::ALWAYS;
    choseYes = index == 0;
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList({choiceClips[index]}, guard.bind(this, &SocialDigSpot::choiceAudioCallback));
    }
}

void SocialDigSpot::choiceAudioCallback(const AudioEventArgs& args)
{
    // Every other kind of event is ignored, so only kind 2 acts on the choice.
    if (args.kind != 2) {
        return;
    }
    if (!choseYes) {
        leave();
        return;
    }
    const Vector3<tFixed> target(tFixed(100), tFixed(0), tFixed(0));
    for (const PuppyPtr& p : {playerPuppy, friendPuppy}) {
        p->pushAnimation("walk", 0, tFixed(0), 1.0f);
    }
    // Only the player's mover gets an arrival handler, so the dig waits on the player and not on
    // the friend.
    MoveControllerPtr theirs(new MoveController(friendPuppy->bezierPath, nullptr));
    friendPuppy->addController(theirs);
    theirs->setDestination(target, true);
    theirs->play();
    MoveControllerPtr mine(new MoveController(playerPuppy->bezierPath, nullptr));
    playerPuppy->addController(mine);
    mine->setDestination(target, true);
    // The explicit template arguments fix A as const ObjectPtr. Deduction would give ObjectPtr,
    // because a parameter's top-level const is not part of the method's type.
    mine->arrivalEvent += guard.bind<void, const ObjectPtr, SocialDigSpot>(this, &SocialDigSpot::moveCallback);
    mine->play();
}

void SocialDigSpot::moveCallback(const ObjectPtr)
{
    // Repeated arrival events push the dig state only once.
    if (digPushed) {
        return;
    }
    digPushed = true;
    Application::PushGameState(new DigSpotState(friendPuppy ? friendPuppy->name : std::string()));
}

void SocialDigSpot::exit()
{
    bubble.reset();
    okButton.reset();
    choices.reset();
    BaseSocial::exit();
}

} // namespace Tolvane
