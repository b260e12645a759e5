/*
 * Wraps each geometry's draw in a modelview push and pop, and multiplies in its world matrix
 * between them.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

void GLES1Renderer::pushWorldTransform()
{
    gles1.MatrixMode(GL_MODELVIEW);
    // Pushed even when there is no geometry, so popWorldTransform always has a matching push.
    gles1.PushMatrix();
    if (currentGeometry == nullptr) {
        return;
    }
    GLfixed m[16];
    const tFixed* e = currentGeometry->worldTransform.matrix.getElements();
    for (int i = 0; i < 16; ++i) {
        m[i] = e[i].raw();
    }
    gles1.MultMatrixx(m);
}

void GLES1Renderer::popWorldTransform()
{
    gles1.MatrixMode(GL_MODELVIEW);
    gles1.PopMatrix();
}

} // namespace Tolvane
