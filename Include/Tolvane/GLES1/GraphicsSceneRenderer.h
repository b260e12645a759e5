#ifndef TOLVANE_GRAPHICSSCENERENDERER_H
#define TOLVANE_GRAPHICSSCENERENDERER_H

#include <Tolvane/GLES1/GraphicsRenderer.h>
#include <Tolvane/Graphics/GraphicsState.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/GraphicsCuller.h>

#include <cstdint>

namespace Tolvane {

// Draws one geometry (states, lights, world transform, buffers, textures, the draw
// call) and a frame's two visible sets: the first in perspective, the second in
// the orthographic screen projection.
//
// Redundant work is skipped by identity: a render state goes to the back end only
// when it is not the object applied last for its type (compared by address and
// object id), and a texture only when the unit does not show it already.  Both
// records are dropped when another renderer has drawn in between.
class GraphicsSceneRenderer : public GraphicsRenderer {
public:
    GraphicsSceneRenderer();
    ~GraphicsSceneRenderer() override;

    virtual void drawElements() = 0;
    virtual void setupPerspective() = 0;
    virtual void setupOrthographic() = 0;
    virtual void pushWorldTransform() = 0;
    virtual void popWorldTransform() = 0;

    void draw(Geometry* geometry);
    void drawScene(GraphicsCuller& perspectiveSet, GraphicsCuller& orthographicSet);
    // state must not be null.
    void setGraphicState(boost::shared_ptr<GraphicsState> state);

    void forgetAppliedRecords() override;

    // The object last handed to the back end for each state type; never
    // dereferenced.  Empty: object null.
    struct AppliedState {
        const GraphicsState* object;
        uint32_t id;
    };
    AppliedState lastAppliedStates[GraphicsState::MAX_STATE_TYPE];
    Geometry* currentGeometry; // set during draw only
    int32_t maxLights;

private:
    void drawTextureUnit(Geometry* geometry, int unit);
};

} // namespace Tolvane

#endif
