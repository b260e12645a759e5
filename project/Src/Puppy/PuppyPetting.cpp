// Petting: the petting button's handlers, the hearts and the petting command.

#include "Puppy/Puppy.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Puppy/PuppyEyesController.h"

#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/UI/Button.h>

#include <algorithm>

namespace Tolvane {

namespace {

// The petting command's animation sequence, registered once in initPetting and pushed by
// puppyPressCallback.
const PuppyAnimSeqType PET_COMMAND = static_cast<PuppyAnimSeqType>(21);
// Values of the AI controller's busy field that the handlers test or set: asleep is woken by a
// press, petted is ended by a release, and other is what a woken puppy is set to.
const int32_t BUSY_ASLEEP = 8;
const int32_t BUSY_PETTED = 9;
const int32_t BUSY_OTHER = 10;

} // namespace

// Runs once per puppy. It wires the button, registers the command sequence and hangs a
// camera-facing billboard under the puppy, holding the "hearts" character when the scene has one.
// pettingEnabled is set last, and the press handler ignores presses until it is.
void Puppy::initPetting(SceneManager& scenes, boost::shared_ptr<Camera> camera)
{
    if (pettingEnabled || heartsBillboard) {
        return; // once per puppy
    }
    connectPettingButton();
    addAnimationSequence(PET_COMMAND);
    scenes.addSceneInfo("anim2d");
    CharacterPtr hearts = scenes.getCharacter("anim2d");
    heartsBillboard.reset(new Billboard(camera));
    if (hearts) {
        heartsController.reset(new CharacterController());
        hearts->addController(heartsController);
        heartsController->setIdleAnimation("hearts");
        heartsController->play();
        heartsBillboard->addChild(hearts);
    }
    heartsBillboard->setPosition(Vector3<tFixed>(tFixed(-35), tFixed(30), tFixed(45)));
    // Hearts start hidden; showHearts(true) or playPet shows them and a release hides them.
    heartsBillboard->cullMode = CullingMode::ALWAYS;
    addChild(heartsBillboard);
    pettingEnabled = true;
}

// Release and rolloff share one handler, so sliding off the button ends petting like lifting the
// finger. Each event gets its own delegate so releasePettingButton can remove each from its own
// list by pointer.
void Puppy::connectPettingButton()
{
    if (!pettingButton) {
        return;
    }
    typedef Event<void, const UIEventArgs&>::MethodDelegate<Puppy> Delegate;
    pettingDelegates[0].reset(new Delegate(this, &Puppy::puppyPressCallback));
    pettingDelegates[1].reset(new Delegate(this, &Puppy::puppyReleaseCallback));
    pettingDelegates[2].reset(new Delegate(this, &Puppy::puppyReleaseCallback));
    pettingButton->pressEvent += pettingDelegates[0];
    pettingButton->releaseEvent += pettingDelegates[1];
    pettingButton->rolloffEvent += pettingDelegates[2];
}

void Puppy::releasePettingButton()
{
    // The button may outlive the puppy (a UI manager holds it): take the handlers off.
    if (!pettingButton) {
        return;
    }
    // Same order as pettingDelegates: 0 press, 1 release, 2 rolloff.
    UIBase::UIEvent* events[3] = {&pettingButton->pressEvent, &pettingButton->releaseEvent,
                                  &pettingButton->rolloffEvent};
    for (int i = 0; i < 3; ++i) {
        if (pettingDelegates[i]) {
            auto& list = events[i]->delegates;
            list.erase(std::remove(list.begin(), list.end(), pettingDelegates[i]), list.end());
            pettingDelegates[i].reset();
        }
    }
}

bool Puppy::brainShowsBubble() const
{
    // A nonzero bubbleStamp counts as a shown bubble, and presses are ignored while it is.
    return aiController && aiController->needs && aiController->needs->bubbleStamp != 0;
}

void Puppy::puppyPressCallback(const UIEventArgs&)
{
    if (!aiController || brainShowsBubble() || !pettingEnabled) {
        return;
    }
    PuppyAIController& brain = *aiController;
    // Two press events without a release between them are needed. The first only arms petPressed;
    // the second idles the brain and pushes the command once, with petStarted keeping a third from
    // pushing it again.
    if (!brain.isBusy()) {
        if (!petPressed) {
            petPressed = true;
        } else if (!petStarted) {
            brain.idle();
            pushCommand(PET_COMMAND, nullptr);
            petStarted = true;
        }
    }
    // A press on a sleeping puppy wakes it: rest ends, the eyes open, busy moves off the asleep
    // code and the top animation is popped.
    if (brain.busy == BUSY_ASLEEP) {
        if (brain.needs) {
            brain.needs->rest(false);
        }
        closeEyes(false);
        brain.busy = BUSY_OTHER;
        popAnimation();
    }
    // Once the brain is idle again, a further press event may push the command anew.
    if (brain.isIdle()) {
        petStarted = false;
    }
}

void Puppy::puppyReleaseCallback(const UIEventArgs&)
{
    // Both flags are cleared so the next press starts from the arming step.
    petPressed = false;
    petStarted = false;
    if (heartsBillboard) {
        heartsBillboard->cullMode = CullingMode::ALWAYS;
    }
    // Only a puppy in the petted state is sent back to idle; a sleeping one is left alone.
    if (pettingEnabled && aiController && aiController->busy == BUSY_PETTED) {
        aiController->idle();
    }
}

void Puppy::showHearts(bool show)
{
    if (heartsBillboard) {
        heartsBillboard->cullMode = show ? CullingMode::NEVER : CullingMode::ALWAYS;
    }
}

void Puppy::playPet()
{
    // heartsBillboard exists only after initPetting.
    if (!heartsBillboard) {
        return; // no petting set up
    }
    heartsBillboard->cullMode = CullingMode::NEVER;
    if (aiController) {
        aiController->playPet();
    }
}

} // namespace Tolvane
