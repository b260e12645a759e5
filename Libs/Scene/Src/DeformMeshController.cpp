/*
 * Plays skeletal clips on a DeformingMesh from a stack of requests, cross-fading between two
 * playback controls. pushAnimation records a request and marks it pending. update starts the top
 * entry through playAnimation, which creates incomingControl. transitionControls then either makes
 * that control current or arms a cross-fade, and swaps the two once the fade ends. A current
 * control whose loops have run out is popped, which makes the entry below pending again. Each
 * frame, update sets the model clock, poses the mesh, refreshes attachments and raises events
 * through fireEvent.
 */
#include <Tolvane/Scene/DeformMeshController.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Scene/DeformingMesh.h>

namespace Tolvane {

namespace {

// File section freed after loading unless it holds the file info or the clip kept.
const int32_t DISCARDABLE_SECTION = 6;

// Turns a 16.16 blend time into a float: raw 98304 gives 1.5.
inline float seconds(tFixed blend)
{
    return static_cast<float>(blend.raw()) / 65536.0f;
}

} // namespace

DeformMeshController::DeformMeshController(unsigned int)
    : currentControl(nullptr), incomingControl(nullptr), blendTime(0), lastLoopIndex(0), crossFadeArmed(false),
      pending(false), eventDepth(0)
{
}

DeformMeshController::~DeformMeshController()
{
    animationEvent.clear();
}

DeformingMesh* DeformMeshController::getMesh() const
{
    return typeCast<DeformingMesh>(object);
}

// Returns -1 for a name already added, and otherwise the count of clips after the call. The clip
// kept is the first non-null one in the file, stored under the caller's name. A file without one
// adds nothing.
int DeformMeshController::addAnimation(boost::shared_ptr<varrow_file> file, const std::string& animationName)
{
    if (animations.find(animationName) != animations.end()) {
        return -1;
    }
    varrow_file_info* info = varrow_helper::getFileInfo(file);
    if (info == nullptr) {
        Debug::assertion(false, "Info is NULL!");
        return static_cast<int>(animations.size());
    }
    if (getMesh() == nullptr) {
        Debug::assertion(false, "No mesh attached to this controller!");
    }
    const varrow_animation* animation = nullptr;
    if (info->Animations != nullptr) {
        for (int32_t i = 0; i < info->AnimationCount && animation == nullptr; ++i) {
            animation = info->Animations[i];
        }
    }
    // The discardable section is freed unless what is kept lies in it.
    const bool rootDiscardable = VarrowGetFileSectionOfLoadedObject(file.get(), info) == DISCARDABLE_SECTION;
    const bool animationDiscardable =
        animation != nullptr && VarrowGetFileSectionOfLoadedObject(file.get(), animation) == DISCARDABLE_SECTION;
    if (!rootDiscardable && !animationDiscardable) {
        VarrowFreeFileSection(file.get(), DISCARDABLE_SECTION);
    }
    if (animation != nullptr) {
        // A reference to the file is held alongside the clip pointer taken from it.
        files.push_back(file);
        animations[animationName] = animation;
    }
    return static_cast<int>(animations.size());
}

bool DeformMeshController::isAnimationAdded(const std::string& animationName) const
{
    return animations.find(animationName) != animations.end();
}

void DeformMeshController::removeAllAnimations()
{
    animations.clear();
}

void DeformMeshController::pushAnimation(std::string animationName, int loops, tFixed blend, float speed)
{
    // The newest request is on top and is the one update starts.
    stack.push_back(AniStruct{std::move(animationName), blend, loops, speed});
    pending = true;
}

void DeformMeshController::popAnimation()
{
    if (!stack.empty()) {
        // Raised while the entry is on top; the removal takes whatever is on top then.
        fireEvent(ANIMATION_POPPED);
        if (!stack.empty()) {
            stack.pop_back();
        }
    }
    // The entry now on top is started again by the next update.
    if (!stack.empty()) {
        pending = true;
    }
}

void DeformMeshController::playAnimation(const std::string& animationName, int loops, tFixed blend, float speed)
{
    // Only one control can be incoming at a time; a call while one exists does nothing.
    if (incomingControl != nullptr) {
        return;
    }
    DeformingMesh* mesh = getMesh();
    auto found = animations.find(animationName);
    if (found == animations.end() || mesh == nullptr || !mesh->model) {
        return;
    }
    incomingControl = VarrowPlayControlledAnimation(getModelClock(), found->second, mesh->model->instance);
    if (incomingControl == nullptr) {
        return;
    }
    VarrowSetControlSpeed(incomingControl, speed);
    blendTime = blend;
    VarrowSetControlLoopCount(incomingControl, loops);
    VarrowFreeControlOnceUnused(incomingControl);
    // The new control's loops count from zero, and ANIMATION_LOOPED is raised when its loop index
    // passes this.
    lastLoopIndex = 0;
    // STARTED describes incomingControl, so it is raised only once that exists. crossFadeArmed is
    // set afterwards, so the next transitionControls call starts the fade.
    fireEvent(ANIMATION_STARTED);
    crossFadeArmed = true;
}

void DeformMeshController::transitionControls(unsigned int)
{
    // With nothing playing, the new control takes over at full weight right away, easing in over
    // the blend time.
    if (currentControl == nullptr) {
        if (incomingControl == nullptr) {
            return;
        }
        currentControl = incomingControl;
        incomingControl = nullptr;
        VarrowSetControlEaseIn(currentControl, 1);
        VarrowSetControlWeight(currentControl, 1.0f);
        VarrowEaseControlIn(currentControl, seconds(blendTime), 0);
        VarrowSetControlActive(currentControl, 1);
        return;
    }
    if (incomingControl == nullptr) {
        return;
    }
    // The first call after playAnimation starts both fades; later calls only wait for them to end.
    if (crossFadeArmed) {
        if (!VarrowControlIsActive(incomingControl)) {
            VarrowSetControlActive(incomingControl, 1);
        }
        VarrowSetControlEaseIn(incomingControl, 1);
        VarrowEaseControlIn(incomingControl, seconds(blendTime), 0);
        VarrowSetControlEaseOut(currentControl, 1);
        VarrowEaseControlOut(currentControl, seconds(blendTime));
        crossFadeArmed = false;
        return;
    }
    // The swap happens only when the fade has fully ended, with the incoming control at weight 1
    // and the old one at 0.
    if (VarrowGetControlEffectiveWeight(incomingControl) == 1.0f &&
        VarrowGetControlEffectiveWeight(currentControl) == 0.0f) {
        VarrowSetControlActive(currentControl, 0);
        // The replaced control is freed now, so the instance's control list does not grow.
        varrow_control* replaced = currentControl;
        currentControl = incomingControl;
        incomingControl = nullptr;
        VarrowFreeControl(replaced);
        fireEvent(CROSSFADE_FINISHED);
    }
}

void DeformMeshController::fireEvent(DeformMeshEventType type)
{
    // Each nesting level of events, such as a handler that fires another, gets its own args slot,
    // which later calls reuse.
    if (eventDepth == eventArgs.size()) {
        eventArgs.emplace_back();
    }
    DeformMeshEventArgs& args = eventArgs[eventDepth];
    args.type = type;
    if (stack.empty()) {
        args.name.clear();
    } else {
        args.name.assign(stack.back().name);
    }
    args.controller = this;
    args.mesh = getMesh();
    // STARTED describes the new control, and every other event describes the one playing.
    varrow_control* described = type == ANIMATION_STARTED ? incomingControl : currentControl;
    if (described != nullptr) {
        args.duration = VarrowGetControlLocalDuration(described);
        args.clock = VarrowGetControlClampedLocalClock(described);
        // Example: clock 0.5 of duration 2 gives 0.25; a zero duration gives 0.
        args.progress = args.duration != 0.0f ? args.clock / args.duration : 0.0f;
        args.loopCount = VarrowGetControlLoopCount(described);
        args.loopIndex = VarrowGetControlLoopIndex(described);
    } else {
        args.duration = 0.0f;
        args.clock = 0.0f;
        args.progress = 0.0f;
        args.loopCount = 0;
        args.loopIndex = 0;
    }
    ++eventDepth;
    animationEvent(args);
    --eventDepth;
}

bool DeformMeshController::update(uint32_t now)
{
    DeformingMesh* mesh = getMesh();
    if (!Controller::update(now) || mesh == nullptr) {
        return false;
    }

    // pending is acted on only while no cross-fade runs, so a new request waits for the fade to
    // finish.
    if (pending && incomingControl == nullptr) {
        // Cleared first, so that an entry pushed by a kind-0 handler waits its turn.
        pending = false;
        if (!stack.empty()) {
            const AniStruct& entry = stack.back();
            startName.assign(entry.name);
            playAnimation(startName, entry.loops, entry.blend, entry.speed);
            if (incomingControl == nullptr) {
                // Nothing can play this entry: it counts as played out.
                popAnimation();
                return true;
            }
        }
    }

    if (incomingControl != nullptr) {
        transitionControls(now);
    } else if (currentControl != nullptr && VarrowGetControlLoopCount(currentControl) != 0 &&
               VarrowGetControlDurationLeft(currentControl) <= 0.0f) {
        // Returning skips posing for this frame; the entry below starts on the next update.
        popAnimation();
        return true;
    }

    // Set before RenderModel, which samples the instance at this clock.
    if (mesh->model) {
        VarrowSetModelClock(mesh->model->instance, getModelClock());
    }
    mesh->RenderModel(mesh->model.get());

    // Posed and looped events are raised only outside a cross-fade.
    if (currentControl != nullptr && incomingControl == nullptr) {
        fireEvent(ANIMATION_POSED);
        // Rechecked because the handler has just run.
        if (currentControl != nullptr) {
            const int32_t loopIndex = VarrowGetControlLoopIndex(currentControl);
            if (loopIndex > lastLoopIndex) {
                fireEvent(ANIMATION_LOOPED);
                lastLoopIndex = loopIndex;
            }
        }
    }

    // Comes after RenderModel because attachments read the local pose it just sampled.
    mesh->updateAttachments();
    return true;
}

} // namespace Tolvane
