#include "GLES1StateRenderer.h"

#include <Tolvane/GLES1/GLES1Dispatch.h>
#include <Tolvane/GLES1/GLES1Renderer.h>
#include <Tolvane/Scene/Camera.h>

#include <GLES/gl.h>

namespace Tolvane {

GLES1StateRenderer::GLES1StateRenderer() : renderer(new GLES1Renderer()) {}

GLES1StateRenderer::~GLES1StateRenderer()
{
    setCamera(boost::shared_ptr<Camera>());
    delete renderer;
}

void GLES1StateRenderer::beginVisit()
{
    gles1.Enable(GL_LIGHTING);
    gles1.Enable(GL_DEPTH_TEST);
    gles1.DepthFunc(GL_LEQUAL);
}

void GLES1StateRenderer::setCamera(boost::shared_ptr<Camera> newCamera)
{
    // The renderer keeps a plain pointer: let the old camera forget the renderer
    // and the renderer the old camera before either may go.
    if (camera && camera->getRenderer() == renderer) {
        camera->setRenderer(nullptr);
    }
    camera = newCamera;
    renderer->setCamera(newCamera);
}

void GLES1StateRenderer::setClearColor(float red, float green, float blue, float alpha)
{
    gles1.ClearColor(red, green, blue, alpha);
}

void GLES1StateRenderer::clearBuffers(int x, int y, int width, int height)
{
    renderer->clearBuffers(x, y, width, height);
}

void GLES1StateRenderer::drawScene(GraphicsCuller& sceneCuller, GraphicsCuller& uiCuller)
{
    renderer->drawScene(sceneCuller, uiCuller);
}

void GLES1StateRenderer::swapBuffers()
{
    renderer->swapBuffers();
}

} // namespace Tolvane
