/*
 * Turns face culling off for NO_CULLING, and otherwise on, with the winding that counts as front.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

void GLES1Renderer::setPolygonState(boost::shared_ptr<PolygonState> state)
{
    if (state->cullingMode == FaceCulling::NO_CULLING) {
        gles1.Disable(GL_CULL_FACE);
        return;
    }
    gles1.Enable(GL_CULL_FACE);
    // Any mode other than CLOCKWISE_FRONT, including COUNTER_CLOCKWISE_FRONT, gives GL_CCW.
    gles1.FrontFace(state->cullingMode == FaceCulling::CLOCKWISE_FRONT ? GL_CW : GL_CCW);
}

} // namespace Tolvane
