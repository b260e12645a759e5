/*
 * Keeps a scene object's local transform and derives its world transform from its parent's, with
 * two flags marking when the world transform and the bound need recomputing. Setters change the
 * local transform and clear this object's flags plus every ancestor's bound flag, so the next
 * update redoes the work. Render-state gathering pushes attached states and lights onto shared
 * stacks, recurses, then pops them again.
 */
#include <Tolvane/Scene/Spatial.h>

namespace Tolvane {

// Both flags start false so the first update computes the world transform; DYNAMIC is the mode
// that neither skips nor forces culling.
Spatial::Spatial()
    : parent(nullptr), worldBound(BoundingVolume::Create()), transformCurrent(false), boundCurrent(false),
      cullMode(CullingMode::DYNAMIC)
{
}

Spatial::~Spatial() = default;

void Spatial::update(unsigned int now)
{
    updateWorld(now);
    updateWorldBound();
}

void Spatial::updateWorld(unsigned int now)
{
    // Controllers run every time, so a change they make is picked up below.
    updateControllers(now);
    if (transformCurrent) {
        return;
    }
    if (parent == nullptr) {
        worldTransform = localTransform;
    } else {
        // Reads the parent's stored world transform without updating it, so parents must be
        // updated before their children or the child composes with a stale value.
        worldTransform = parent->worldTransform * localTransform;
    }
    transformCurrent = true;
}

void Spatial::setWorldCurrent(bool current)
{
    transformCurrent = current;
    boundCurrent = current;
    // Only ancestors' bound flags change: a parent's world transform does not depend on this
    // child, so its transform flag stays as it is.
    if (parent != nullptr) {
        parent->setBoundCurrent(current);
    }
}

void Spatial::setBoundCurrent(bool current)
{
    for (Spatial* s = this; s != nullptr; s = s->parent) {
        s->boundCurrent = current;
    }
}

void Spatial::updateRenderStatesRecursive(StateStacks&, LightList&) {}

void Spatial::setPosition(const Vector3<tFixed>& position)
{
    localTransform.setPosition(position);
    setWorldCurrent(false);
}

void Spatial::setRotation(const Quaternion<tFixed>& rotation)
{
    localTransform.setRotation(rotation);
    setWorldCurrent(false);
}

void Spatial::setScale(const Vector3<tFixed>& scale)
{
    localTransform.setScale(scale);
    setWorldCurrent(false);
}

void Spatial::setUniformScale(tFixed scale)
{
    localTransform.setUniformScale(scale);
    setWorldCurrent(false);
}

void Spatial::movePosition(const Vector3<tFixed>& delta)
{
    Transform step;
    step.setPosition(delta);
    // The delta is composed on the right as a translation-only transform, not added to the stored
    // position.
    localTransform = localTransform * step;
    setWorldCurrent(false);
}

void Spatial::onGetVisibleSet(GraphicsCuller& culler, bool noCull)
{
    if (cullMode == CullingMode::ALWAYS) {
        return;
    }
    // ALWAYS drops this object and whatever its getVisibleSet would reach; NEVER forces noCull to
    // true; DYNAMIC passes the caller's flag on.
    getVisibleSet(culler, cullMode == CullingMode::NEVER ? true : noCull);
}

void Spatial::onGetAudibleSet(AudioCuller& culler, bool noCull)
{
    if (cullMode == CullingMode::ALWAYS) {
        return;
    }
    getAudibleSet(culler, cullMode == CullingMode::NEVER ? true : noCull);
}

void Spatial::updateRenderStates()
{
    StateStacks stateStacks(GraphicsState::MAX_STATE_TYPE);
    LightList lightList;
    updateRenderStates(stateStacks, lightList);
}

void Spatial::updateRenderStates(StateStacks& stateStacks, LightList& lightList)
{
    // Pop mirrors push after the recursion, leaving the stacks as they were for the caller's next
    // sibling.
    pushState(stateStacks, lightList);
    updateRenderStatesRecursive(stateStacks, lightList);
    popState(stateStacks, lightList);
}

// A null entry or a state of an unknown type is passed over, in push and pop alike.
static bool stackIndex(const GraphicsStatePtr& state, const StateStacks& stacks, std::size_t& index)
{
    if (!state) {
        return false;
    }
    const int type = state->getStateType();
    if (type < 0 || static_cast<std::size_t>(type) >= stacks.size()) {
        return false;
    }
    index = static_cast<std::size_t>(type);
    return true;
}

void Spatial::pushState(StateStacks& stateStacks, LightList& lightList)
{
    for (const GraphicsStatePtr& state : attachedStates) {
        std::size_t i;
        if (stackIndex(state, stateStacks, i)) {
            stateStacks[i].push_back(state);
        }
    }
    for (const LightPtr& light : attachedLights) {
        if (light) {
            lightList.push_back(light);
        }
    }
}

void Spatial::popState(StateStacks& stateStacks, LightList& lightList)
{
    for (const GraphicsStatePtr& state : attachedStates) {
        std::size_t i;
        // stackIndex answers the same for each entry as it did in pushState, so while
        // attachedStates is unchanged between the two calls, exactly the entries pushed are
        // popped.
        if (stackIndex(state, stateStacks, i) && !stateStacks[i].empty()) {
            stateStacks[i].pop_back();
        }
    }
    for (const LightPtr& light : attachedLights) {
        if (light && !lightList.empty()) {
            lightList.pop_back();
        }
    }
}

} // namespace Tolvane
