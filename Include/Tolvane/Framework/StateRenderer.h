#ifndef TOLVANE_STATERENDERER_H
#define TOLVANE_STATERENDERER_H

#include <boost/shared_ptr.hpp>

#include <functional>

namespace Tolvane {

class Camera;
class GraphicsCuller;

// What a game state needs of its renderer each visit and each frame.  The default
// implementation draws through the OpenGL ES renderer; tests install their own
// through GameState::setRendererFactory.  Main thread only.
class StateRenderer {
public:
    virtual ~StateRenderer() {}

    // Lighting and depth test on, depth function less-or-equal.
    virtual void beginVisit() = 0;
    virtual void setCamera(boost::shared_ptr<Camera> camera) = 0;
    virtual void setClearColor(float red, float green, float blue, float alpha) = 0;
    virtual void clearBuffers(int x, int y, int width, int height) = 0;
    // The perspective pass over the first list, then the orthographic pass.
    virtual void drawScene(GraphicsCuller& sceneCuller, GraphicsCuller& uiCuller) = 0;
    virtual void swapBuffers() = 0;
};

typedef std::function<StateRenderer*()> StateRendererFactory;

} // namespace Tolvane

#endif
