/*
 * Switches fixed-function lighting on or off to match the state's flag; individual light slots are
 * handled in enableLight.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

void GLES1Renderer::setLightingState(boost::shared_ptr<LightingState> state)
{
    if (state->getLightingEnabled()) {
        gles1.Enable(GL_LIGHTING);
    } else {
        gles1.Disable(GL_LIGHTING);
    }
}

} // namespace Tolvane
