#ifndef TOLVANE_SPATIAL_H
#define TOLVANE_SPATIAL_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Foundation/Transform.h>
#include <Tolvane/Graphics/GraphicsState.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/BoundingVolume.h>

#include <tFixed.h>

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class AudioCuller;
class GraphicsCuller;
class Spatial;
typedef boost::shared_ptr<Spatial> SpatialPtr;

// Visibility of a spatial and its subtree in the visible-set and audible-set walks.
// Modes 0 and 2 collect alike (there is no frustum test); any other value acts as 0.
struct CullingMode {
    enum Type : int32_t {
        DYNAMIC = 0, // visited; the no-cull flag passes on unchanged
        ALWAYS = 1,  // the spatial and its subtree are skipped
        NEVER = 2    // visited; the no-cull flag passes on as true
    };
};

// Render-state propagation: one stack per state type (indexed by getStateType()),
// and the lights attached on the path, outermost first.
typedef std::vector<std::vector<GraphicsStatePtr>> StateStacks;
typedef std::vector<LightPtr> LightList;

// Anything that stands in a scene tree: a place under a parent, local and world
// transforms, a world bound, stale flags, a cull mode and the render states and
// lights attached at this point.
//
// Stale flags: a setter marks this spatial and its subtree stale (transform and
// bound) and every ancestor's bound stale; update() recomputes transforms top-down
// and bounds bottom-up, and only where stale.
class Spatial : public Object {
    TOLVANE_RTTI(Spatial, Object)
public:
    Spatial();
    ~Spatial() override;

    Spatial(const Spatial&) = delete;
    Spatial& operator=(const Spatial&) = delete;

    // Controllers, world transform, then world bound.  `now` is the application time.
    void update(unsigned int now);

    virtual void setWorldCurrent(bool current);
    virtual void updateWorld(unsigned int now);
    virtual void updateWorldBound() = 0;
    virtual void getVisibleSet(GraphicsCuller& culler, bool noCull) = 0;
    virtual void getAudibleSet(AudioCuller& culler, bool noCull) = 0;
    // The propagation step of a subclass; nothing here.
    virtual void updateRenderStatesRecursive(StateStacks& stateStacks, LightList& lightList);

    // This spatial's and every ancestor's bound flag.
    void setBoundCurrent(bool current);
    void setTransformCurrent(bool current) { transformCurrent = current; }

    void setPosition(const Vector3<tFixed>& position);
    void setRotation(const Quaternion<tFixed>& rotation);
    void setScale(const Vector3<tFixed>& scale);
    void setUniformScale(tFixed scale);
    // Moves along the spatial's own axes.
    void movePosition(const Vector3<tFixed>& delta);

    // Cull-mode test in front of getVisibleSet / getAudibleSet.
    void onGetVisibleSet(GraphicsCuller& culler, bool noCull);
    void onGetAudibleSet(AudioCuller& culler, bool noCull);

    // Propagation of attached render states and lights (see Geometry for the leaf).
    // The argument-less form starts a pass here with nothing inherited.
    void updateRenderStates();
    void updateRenderStates(StateStacks& stateStacks, LightList& lightList);
    void pushState(StateStacks& stateStacks, LightList& lightList);
    void popState(StateStacks& stateStacks, LightList& lightList);

    Spatial* parent; // not owning; set and cleared by Node
    Transform worldTransform;
    Transform localTransform;
    boost::shared_ptr<BoundingVolume> worldBound;
    bool transformCurrent;
    bool boundCurrent;
    CullingMode::Type cullMode;
    std::vector<GraphicsStatePtr> attachedStates;
    std::vector<LightPtr> attachedLights;
};

} // namespace Tolvane

#endif
