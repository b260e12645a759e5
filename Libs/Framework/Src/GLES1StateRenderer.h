#ifndef TOLVANE_FRAMEWORK_GLES1STATERENDERER_H
#define TOLVANE_FRAMEWORK_GLES1STATERENDERER_H

#include <Tolvane/Framework/StateRenderer.h>

namespace Tolvane {

class GLES1Renderer;

// A game state's renderer: the OpenGL ES 1.1 back end (one per state, sharing the
// process's one context).
class GLES1StateRenderer : public StateRenderer {
public:
    GLES1StateRenderer();
    ~GLES1StateRenderer() override;

    void beginVisit() override;
    void setCamera(boost::shared_ptr<Camera> camera) override;
    void setClearColor(float red, float green, float blue, float alpha) override;
    void clearBuffers(int x, int y, int width, int height) override;
    void drawScene(GraphicsCuller& sceneCuller, GraphicsCuller& uiCuller) override;
    void swapBuffers() override;

    GLES1Renderer* getRenderer() const { return renderer; }

private:
    GLES1Renderer* renderer;
    boost::shared_ptr<Camera> camera; // the one the renderer points at
};

} // namespace Tolvane

#endif
